// TimelineWriter: the readable account of a run that the host prints: one line per change, each
// led by the frame's time, location, speed and the handles the plug-in returned (brake, power,
// reverser), then what changed: a call the host made, the returned handles, the panel and sound
// slots, a line of the plug-in's log. A sound slot's return from Play to Continue is left out,
// so a one-shot sound shows once. The summary follows.
//
// Called once after a run by the command-line host; pure formatting.
#pragma once

#include <string>
#include <vector>

#include "host/run_record.h"
#include "host/run_summary.h"
#include "host/scenario.h"

class TimelineWriter {
  public:
    // The header (RunHeader), the timeline and the summary (`withTimeline` false: header and
    // summary only); `verdict` (RunVerdict) leads the summary.
    static std::string Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary, bool withTimeline,
                             const std::vector<std::string>& verdict = {});

    TimelineWriter() = delete;
};
