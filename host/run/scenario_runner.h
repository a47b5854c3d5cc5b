// ScenarioRunner: drives one plug-in through one scenario, as the simulator drives it.
//
// It assembles a vehicle folder (VehicleFolder) holding a copy of the plug-in and the settings
// files, points MIRAVEL_LOG at a log file beside it, makes the vehicle folder the working
// directory, loads the plug-in from there (HostPluginLibrary) and calls its exports in the
// host's order:
//   GetPluginVersion, Load, SetVehicleSpec, SetReverser, SetPower, SetBrake, Initialize,
//   then for every frame: SetSignal and SetBeaconData for what the train passed, the driver's
//   actions that fell due, the held panel slots, Elapse; finally Dispose.
// The train moves by the handles Elapse returned, from the next frame on (TrainModel). After
// every call the new lines of the plug-in's log are read, so each line is kept with the frame it
// was written in. Environment, working directory and folder are restored or removed afterwards.
//
// Each frame goes to a RunObserver as it passes (RunObserver for the order of calls), so that the
// summary, the verdict and the outputs fold it at once and a run of any length takes the same
// memory.
//
// A run polls PlatformInterrupt between frames: when the caller holds a PlatformInterrupt::Scope
// and a request came, the run stops after the current frame, disposes of the plug-in, unloads
// it, tells the observer the run finished (with the frames so far), removes the vehicle folder
// and throws HostRunInterrupted.
//
// Host thread; one run at a time per process (it changes the working directory and the
// environment while it runs).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/run/plugin_call_watch.h"
#include "host/run/recorder_in_copy.h"
#include "host/run/run_observer.h"
#include "host/run/run_record.h"
#include "host/run/vehicle_folder.h"
#include "host/scenario/scenario.h"

// A run stopped at a request from outside (Ctrl-C); everything it made is removed.
class HostRunInterrupted : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a run does besides driving the plug-in.
struct RunOptions {
    // Natively: points PlatformAudioCapture's variable at a file beside the vehicle folder before
    // Load, so that what the plug-in plays through the software audio device lands in
    // RunRecord::Audio.
    bool CaptureAudio = false;
    // Where the traces of a Recorder in the vehicle folder are copied after the run (absolute);
    // empty: they go with the folder.
    std::string TracesFolder;
    // Called after every frame with the frame's time (ms), for progress.
    std::function<void(int32_t)> FrameDone;
    // Told about each call into the plug-in; null: nobody watches. Borrowed for the run.
    PluginCallWatch* Watch = nullptr;
};

// Where a run drives its plug-in: a vehicle folder made already, and the files beside it.
struct RunPlace {
    std::string PluginCopy;   // the plug-in's copy in the vehicle folder
    std::string GivenPath;    // the plug-in as the user gave it, for messages
    std::string VehiclePath;  // the run's working directory
    std::string LogPath;      // the plug-in's log (MIRAVEL_LOG)
    std::string CapturePath;  // the audio capture, or empty for none
    // The Recorder in the copy, whose traces the run copies out before Finished; null: none,
    // or the traces are the caller's to copy (an isolated run's child). Borrowed.
    const RecorderInCopy* Recorder = nullptr;
};

class ScenarioRunner {
  public:
    // Runs `scenario` with the plug-in at `pluginPath`, in a copy of its folder; `files` are the
    // scenario's settings files and the built-in samples that fill in (VehicleFolder). A plug-in
    // that cannot be loaded or is no file (HostPluginLoadError) and a folder that cannot be made
    // (AtsIoError) fail before any export is called. Calls the plug-in does not export are
    // skipped and noted so in the record. Every frame goes to `observer`; the result is the
    // record's head (no frames; RunObserver::Finished's).
    static RunRecord Run(const std::string& pluginPath, const Scenario& scenario,
                         const std::vector<VehicleFile>& files, RunObserver& observer,
                         const RunOptions& options = RunOptions());

    // The same, keeping every frame (RunRecorder): for tests and short runs.
    static RunRecord Run(const std::string& pluginPath, const Scenario& scenario,
                         const std::vector<VehicleFile>& files,
                         const RunOptions& options = RunOptions());

    // The steps of Run, for a run split between two processes (the isolated run): the parent
    // makes the folder and fills the record's head; the child drives.
    static RunPlace PlaceIn(const VehicleFolder& folder, const std::string& pluginPath,
                            bool captureAudio);
    // Head also readies a Recorder in the copy and returns it (RecorderInCopy).
    static std::optional<RecorderInCopy> Head(const VehicleFolder& folder,
                                              const std::string& pluginPath, RunRecord& record);
    // Drives the plug-in at `place`, whose folder is the caller's: sets the log and capture
    // variables and the working directory, loads the library, makes every call, unloads it and
    // restores them; the observer sees Started, every frame and Finished. Returns false when an
    // interrupt stopped it between frames. Throws what Run throws.
    static bool Drive(const RunPlace& place, const Scenario& scenario, RunRecord& record,
                      RunObserver& observer, const RunOptions& options);
    // The words of an interrupted run: the folder removed, or why it was left.
    static std::string InterruptedText(const RunRecord& record);
    // Every whole line of the plug-in's log at `place` so far, as a run keeps them.
    static std::vector<std::string> LogLines(const RunPlace& place);

    ScenarioRunner() = delete;
};
