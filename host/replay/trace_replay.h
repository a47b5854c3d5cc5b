// TraceReplay: `atshost replay`: hands a plug-in exactly the calls a Recorder recorded, in their
// order, in a copy of the plug-in's folder as `run` does, and compares what it returns with what
// was recorded, frame by frame. Each frame starts from the arrays the replayed plug-in left plus
// the host's recorded changes; the result and every slot of both arrays are compared with the
// recorded exit. Before it starts, every difference between the recorded library and settings
// and those in use is named (ReplayDifferences).
//
// The frames go to a RunObserver as in a run, so the timeline, summary, CSV and chart follow a
// replay as they follow a run. A trace cut short replays up to its last whole record; the
// plug-in is then disposed of by the replay, and the outcome says where the trace ended.
//
// Host thread; one replay at a time per process (it changes the working directory and the
// environment while it runs, as a run does).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/run/run_observer.h"
#include "runtime/ats_errors.h"
#include "trace/trace_record.h"

// A trace that cannot be read (damaged, no trace, not found): the message names the file, the
// byte offset and what was expected there.
class HostTraceError : public AtsError {
  public:
    using AtsError::AtsError;
};

// The first output that differs from the recording.
struct ReplayDivergence {
    size_t Frame = 0;  // numbered from 0
    int32_t Time = 0;
    double Location = 0;
    std::string Output;  // "Brake", "panel slot 0", ...
    int32_t Recorded = 0;
    int32_t Now = 0;
};

struct ReplayOutcome {
    TraceHeader Header;
    std::vector<TraceSettingsFile> RecordedSettings;
    std::vector<std::string> Differences;  // named before the replay started
    AtsVehicleSpec Vehicle{};              // as the trace presented it
    size_t Frames = 0;
    size_t DivergedFrames = 0;
    std::optional<ReplayDivergence> First;
    int32_t FirstTime = 0;
    int32_t LastTime = 0;
    int32_t Step = 0;    // the first frame step, ms
    std::string Ending;  // how the trace ended when not with Dispose
};

class TraceReplay {
  public:
    struct Options {
        std::string Plugin;  // empty: the recorded library, found beside the trace
        bool SettingsFromTrace = false;
    };

    // Throws HostTraceError for a trace that cannot be read, HostPluginLoadError for a plug-in
    // that is not found or does not load, AtsIoError when the folder cannot be made.
    static ReplayOutcome Run(const std::string& tracePath, const Options& options,
                             RunObserver& observer);

    // The recorded library beside the trace, or in the folder above (a trace in the Recorder's
    // traces folder); empty when neither holds it.
    static std::string RecordedPlugin(const std::string& tracePath, const TraceHeader& header);

    TraceReplay() = delete;
};
