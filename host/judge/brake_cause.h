// BrakeCause: why Miravel demanded the emergency brake, in plain words, read from the log lines
// it wrote (the lines themselves are quoted as they are: authors and tools compare them).
//
//   "TypeSController: URTimer: 5000, EmR=true"       warning not confirmed within 5 s (and
//                                                    what started the warning: the long beacon,
//                                                    or a speed check with warning)
//   "TypeSNController: Called: ReceiveSn()"          ATS-SN short beacon
//   "TypeSNController: ReceiveSc: Limit: ..."        immediate speed check (limit, actual)
//   "TypeSTController: ReceiveScs: Limit: ..."       stop pattern (distance to the signal from
//                                                    the beacon, limit, actual)
//   "IllegalDeparturePreventSystem: Evaluate: ..."   illegal departure (time allowed, taken)
//   an error line (PluginLogLine)                    the plug-in's failed state
//
// Called by RunSummary for Miravel only; pure.
#pragma once

#include <string>

#include "host/run/run_record.h"

struct BrakeCause {
    std::string Text;     // "warning not confirmed within 5 s (the long beacon at 600.0 m)"
    std::string LogLine;  // the line it comes from; empty when the log does not say

    // The cause of the onset in frame `onset` of `record`.
    static BrakeCause Of(const RunRecord& record, size_t onset);
};
