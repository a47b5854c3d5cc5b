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
// The lines of the onset frame are read first, then those of the frame before (a line written by
// the previous frame's Elapse); failing both, an error line written earlier: the failed state
// holds the brake from then on, and an onset seen only later (the driver's own emergency brake hid
// the demand until then) is still its doing. It follows the run frame by frame and keeps only the
// two frames' lines, the first error line and what started the last warning. Fed every frame by
// RunSummary, which asks it at each onset (for Miravel only).
#pragma once

#include <string>
#include <vector>

#include "host/run/run_record.h"

class BrakeCause {
  public:
    struct Found {
        std::string Text;     // "warning not confirmed within 5 s (the long beacon at 600.0 m)"
        std::string LogLine;  // the line it comes from; empty when the log does not say
    };

    // The next frame of the run (every frame, in order).
    void Frame(const FrameRecord& frame);

    // The cause of an onset in the frame given last.
    Found OfLastFrame() const;

  private:
    struct Lines {
        std::vector<std::string> Log;
        std::vector<std::string> Calls;
        std::string WarningStart;  // as of this frame: what started the last warning
    };
    static Found In(const Lines& frame);
    Lines _now;
    Lines _before;
    bool _quiet = false;  // both frames kept logged and called nothing, with one warning start
    std::string _firstError;
};
