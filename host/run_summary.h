// RunSummary: what a run came to, read from its record: when the bell first rang, the red lamp
// first lit and the emergency brake was first demanded, the intervals of each (for the chart),
// and where the train came to a stand relative to the first stop signal ahead of the start.
//
// Computed once after the run by the command-line host and the tests; plain data afterwards.
// The bell and the red lamp are the slots the scenario watches (sound 0 and panel 1 unless it
// says otherwise). A sound slot counts as sounding from any value but Stop until Stop, Continue
// keeping the state; a panel slot as lit while non-zero. The emergency brake counts as demanded
// while the returned brake notch is above the last service notch and the driver's is not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/run_record.h"
#include "host/scenario.h"

class RunSummary {
  public:
    // Frames [First, Last] in which a state held.
    struct Interval {
        size_t First = 0;
        size_t Last = 0;
    };

    RunSummary(const Scenario& scenario, const RunRecord& record);

    std::vector<Interval> Bell;
    std::vector<Interval> RedLamp;
    std::vector<Interval> EmergencyBrake;

    // The frame of the first stand after the train had moved, if it stood still at the end.
    std::optional<size_t> StoppedFrame;
    // The first signal showing 0 at or ahead of the start, if any.
    std::optional<double> StopSignalLocation;

    // Per frame: bell, red lamp, emergency brake.
    std::vector<bool> BellOn;
    std::vector<bool> RedLampOn;
    std::vector<bool> EmergencyOn;

    // The summary lines the host prints after the timeline.
    std::vector<std::string> Lines(const Scenario& scenario, const RunRecord& record) const;
};
