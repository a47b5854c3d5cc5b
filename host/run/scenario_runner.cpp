#include "host/run/scenario_runner.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>

#include "host/messages/messages.h"
#include "host/run/log_follower.h"
#include "host/run/plugin_call_watch.h"
#include "host/run/plugin_identity.h"
#include "host/run/plugin_library.h"
#include "host/run/plugin_settings_files.h"
#include "host/run/recorder_in_copy.h"
#include "host/run/run_recorder.h"
#include "host/run/run_scopes.h"
#include "host/run/train_model.h"
#include "host/run/vehicle_folder.h"
#include "host/settings/korvane_settings_check.h"
#include "host/settings/miravel_settings_check.h"
#include "host/text/number_text.h"
#include "host/text/shift_jis_text.h"
#include "platform/platform_audio_capture.h"
#include "platform/platform_environment.h"
#include "platform/platform_folder.h"
#include "platform/platform_interrupt.h"

namespace {

constexpr const char* kLogVariable = "MIRAVEL_LOG";

std::string BeaconText(const AtsBeaconData& b) {
    return "SetBeaconData(type " + std::to_string(b.Type) + ", signal " + std::to_string(b.Signal) +
           ", distance " + NumberText::Fixed(b.Distance, 1) + ", optional " +
           std::to_string(b.Optional) + ")";
}

std::string ActionText(const DriverAction& a) {
    static const char* keys[] = {"S", "A1", "A2", "B1", "B2", "C1", "C2", "D",
                                 "E", "F",  "G",  "H",  "I",  "J",  "K",  "L"};
    auto key = [](int32_t k) {
        return k >= 0 && k < AtsKeyCount ? std::string(keys[k]) : std::to_string(k);
    };
    switch (a.Kind) {
        case DriverActionKind::Power:
            return "SetPower(" + std::to_string(a.Value) + ")";
        case DriverActionKind::Brake:
            return "SetBrake(" + std::to_string(a.Value) + ")";
        case DriverActionKind::Reverser:
            return "SetReverser(" + std::to_string(a.Value) + ")";
        case DriverActionKind::KeyDown:
            return "KeyDown(" + key(a.Value) + ")";
        case DriverActionKind::KeyUp:
            return "KeyUp(" + key(a.Value) + ")";
        case DriverActionKind::Horn:
            return "HornBlow(" + std::to_string(a.Value) + ")";
        case DriverActionKind::DoorOpen:
            return "DoorOpen()";
        case DriverActionKind::DoorClose:
            return "DoorClose()";
    }
    return std::string();
}

// Tells the watch, if any, about one call into the plug-in for as long as the object lives.
class WatchedCall {
  public:
    WatchedCall(PluginCallWatch* watch, HostCall call, int32_t time) : _watch(watch) {
        if (_watch) _watch->Entering(call, time);
    }
    ~WatchedCall() {
        if (_watch) _watch->Left();
    }
    WatchedCall(const WatchedCall&) = delete;
    WatchedCall& operator=(const WatchedCall&) = delete;

  private:
    PluginCallWatch* _watch;
};

// One run in progress: the plug-in, the driver's handles, the train, the arrays and what is
// still ahead on the line. The steps follow the host's order of calls; each call is noted with
// the log lines it produced, and both go into the record of the frame they belong to.
class Drive {
  public:
    Drive(const Scenario& scenario, HostPluginLibrary& plugin, LogFollower& follower,
          RunRecord& record, RunObserver& observer, PluginCallWatch* watch)
        : _s(scenario),
          _watch(watch),
          _now(scenario.StartTime),
          _plugin(plugin),
          _follower(follower),
          _record(record),
          _observer(observer),
          _model(scenario),
          _motion{scenario.StartLocation, scenario.StartSpeed},
          _driver{scenario.StartBrake, scenario.StartPower, scenario.StartReverser, 0},
          _byTime(Order(scenario, false)),
          _byLocation(Order(scenario, true)) {
        _panel.fill(HostInitialPanelValue);
        _sound.fill(HostInitialSoundValue);
        _lastPanel = _panel;
        _lastSound = _sound;
        // Trackside objects behind the start are never reported.
        while (_nextSignal < _s.Signals.size() &&
               _s.Signals[_nextSignal].Location < _motion.Location) {
            ++_nextSignal;
        }
        while (_nextBeacon < _s.Beacons.size() &&
               _s.Beacons[_nextBeacon].Location < _motion.Location) {
            ++_nextBeacon;
        }
    }

    // Presents the vehicle, the driver's handles and the signal ahead, and starts the run.
    HOST_CALLS_PLUGIN void Start() {
        _follower.ReadInto(_lines);  // what the library wrote while it was loaded
        if (_plugin.GetPluginVersion) {
            WatchedCall watched(_watch, HostCall::GetPluginVersion, _now);
            _record.PluginVersion = _plugin.GetPluginVersion();
            Called("GetPluginVersion() = " + std::to_string(_record.PluginVersion));
        }
        if (_plugin.Load) {
            WatchedCall watched(_watch, HostCall::Load, _now);
            _plugin.Load();
        }
        Called("Load()", _plugin.Load != nullptr);
        if (_plugin.SetVehicleSpec) {
            WatchedCall watched(_watch, HostCall::SetVehicleSpec, _now);
            _plugin.SetVehicleSpec(_s.Vehicle);
        }
        const AtsVehicleSpec& v = _s.Vehicle;
        Called("SetVehicleSpec(brake notches " + std::to_string(v.BrakeNotches) +
                   ", power notches " + std::to_string(v.PowerNotches) + ", ATS notch " +
                   std::to_string(v.AtsNotch) + ", B67 notch " + std::to_string(v.B67Notch) +
                   ", cars " + std::to_string(v.Cars) + ")",
               _plugin.SetVehicleSpec != nullptr);
        Watched(HostCall::SetReverser, _plugin.SetReverser, _driver.Reverser);
        Called("SetReverser(" + std::to_string(_driver.Reverser) + ")",
               _plugin.SetReverser != nullptr);
        Watched(HostCall::SetPower, _plugin.SetPower, _driver.Power);
        Called("SetPower(" + std::to_string(_driver.Power) + ")", _plugin.SetPower != nullptr);
        Watched(HostCall::SetBrake, _plugin.SetBrake, _driver.Brake);
        Called("SetBrake(" + std::to_string(_driver.Brake) + ")", _plugin.SetBrake != nullptr);
        Watched(HostCall::Initialize, _plugin.Initialize, _s.InitialHandlePosition);
        Called("Initialize(" + std::to_string(_s.InitialHandlePosition) + ")",
               _plugin.Initialize != nullptr);
        if (_nextSignal < _s.Signals.size()) {
            Watched(HostCall::SetSignal, _plugin.SetSignal, _s.Signals[_nextSignal].Aspect);
            Called("SetSignal(" + std::to_string(_s.Signals[_nextSignal].Aspect) + ")",
                   _plugin.SetSignal != nullptr);
        }
    }

    // One frame at `time`: what the train passed, what the driver did, the held slots, Elapse,
    // and the frame handed to the observer. Returns false when the run ends with this frame;
    // otherwise the train moves on. The frame's record is reused from frame to frame, so that a
    // frame without events allocates nothing.
    HOST_CALLS_PLUGIN bool Frame(int32_t time) {
        _now = time;
        ReportTrackside(time);
        DoActions(time);
        for (const HeldPanelSlot& held : _s.HeldPanel) _panel[held.Index] = held.Value;

        AtsVehicleState state{};
        state.Location = _motion.Location;
        state.Speed = static_cast<float>(_motion.Speed);
        state.Time = time;
        FrameRecord& frame = _frame;
        frame.Time = time;
        frame.Location = _motion.Location;
        frame.Speed = state.Speed;
        frame.Driver = _driver;
        {
            WatchedCall watched(_watch, HostCall::Elapse, time);
            frame.Returned = _plugin.Elapse(state, _panel.data(), _sound.data());
        }
        _follower.ReadInto(_lines);
        Compare(_panel, _lastPanel, frame.PanelChanges);
        Compare(_sound, _lastSound, frame.SoundChanges);
        frame.Calls.swap(_calls);
        frame.Log.swap(_lines);
        frame.Passed.swap(_passed);
        _observer.Frame(_index++, frame);
        frame.PanelChanges.clear();
        frame.SoundChanges.clear();
        frame.Calls.clear();
        frame.Log.clear();
        frame.Passed.clear();

        if (IsLastFrame(time)) return false;
        _motion = _model.Advance(_motion, frame.Returned, _s.Step);
        return true;
    }

    HOST_CALLS_PLUGIN void Finish() {
        if (_plugin.Dispose) {
            WatchedCall watched(_watch, HostCall::Dispose, _now);
            _plugin.Dispose();
        }
        Called("Dispose()", _plugin.Dispose != nullptr);
    }

    // After the library is unloaded (touches neither the plug-in nor its entry points): what it
    // wrote meanwhile, and the calls after the last frame.
    void Close() {
        _follower.ReadInto(_lines);
        _record.FinalCalls.swap(_calls);
        _record.FinalLog.swap(_lines);
    }

  private:
    using HostArray = std::array<int32_t, AtsHostArrayLength>;

    // Calls `function` with `arguments` when the plug-in exports it, with the watch told.
    template <typename Function, typename... Arguments>
    HOST_CALLS_PLUGIN void Watched(HostCall call, Function function, Arguments... arguments) {
        if (function == nullptr) return;
        WatchedCall watched(_watch, call, _now);
        function(arguments...);
    }

    // The slots of `now` that differ from `last`, into `changes`; `last` takes the new values. An
    // unchanged array costs one comparison of its bytes.
    static void Compare(const HostArray& now, HostArray& last, std::vector<SlotChange>& changes) {
        if (std::memcmp(now.data(), last.data(), sizeof(HostArray)) == 0) return;
        for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
            if (now[i] != last[i]) changes.push_back({i, now[i]});
        }
        last = now;
    }

    // Notes a call of the host; one the plug-in does not export was skipped, and says so.
    void Called(std::string text, bool made = true) {
        if (!made) text += " (not exported: skipped)";
        _calls.push_back(std::move(text));
        _follower.ReadInto(_lines);
    }

    // The signals passed and the beacons reached since the previous frame, in location order.
    HOST_CALLS_PLUGIN void ReportTrackside(int32_t time) {
        for (;;) {
            bool signalDue = _nextSignal < _s.Signals.size() &&
                             _s.Signals[_nextSignal].Location < _motion.Location;
            bool beaconDue = _nextBeacon < _s.Beacons.size() &&
                             _s.Beacons[_nextBeacon].Location <= _motion.Location;
            if (signalDue && (!beaconDue || _s.Signals[_nextSignal].Location <=
                                                _s.Beacons[_nextBeacon].Location)) {
                const ScenarioSignal& passed = _s.Signals[_nextSignal++];
                _passed.push_back({true, time, passed.Location,
                                   Messages::Text("chart.passed_signal",
                                                  {{"aspect", std::to_string(passed.Aspect)}}),
                                   passed.Aspect});
                if (_nextSignal < _s.Signals.size()) {
                    int32_t aspect = _s.Signals[_nextSignal].Aspect;
                    Watched(HostCall::SetSignal, _plugin.SetSignal, aspect);
                    Called("SetSignal(" + std::to_string(aspect) + ") passing the signal at " +
                               NumberText::Fixed(passed.Location, 1) + " m",
                           _plugin.SetSignal != nullptr);
                }
            } else if (beaconDue) {
                const ScenarioBeacon& beacon = _s.Beacons[_nextBeacon++];
                Watched(HostCall::SetBeaconData, _plugin.SetBeaconData, beacon.Data);
                Called(
                    BeaconText(beacon.Data) + " at " + NumberText::Fixed(beacon.Location, 1) + " m",
                    _plugin.SetBeaconData != nullptr);
                _passed.push_back({false, time, beacon.Location,
                                   Messages::Text("chart.passed_beacon",
                                                  {{"type", std::to_string(beacon.Data.Type)}}),
                                   beacon.Data.Type});
            } else {
                return;
            }
        }
    }

    // The actions at a time (`atLocation` false) or at a location, in the order they fall due
    // (by their point, then by file order).
    static std::vector<size_t> Order(const Scenario& s, bool atLocation) {
        std::vector<size_t> order;
        for (size_t i = 0; i < s.Actions.size(); ++i) {
            if (s.Actions[i].AtLocation == atLocation) order.push_back(i);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&s](size_t a, size_t b) { return s.Actions[a].At < s.Actions[b].At; });
        return order;
    }

    // The driver's actions that fell due, in file order, each once. Each list is looked at only up
    // to its first action not yet due, so a long list costs nothing a frame.
    HOST_CALLS_PLUGIN void DoActions(int32_t time) {
        _due.clear();
        while (_nextByTime < _byTime.size() && _s.Actions[_byTime[_nextByTime]].At <= time) {
            _due.push_back(_byTime[_nextByTime++]);
        }
        while (_nextByLocation < _byLocation.size() &&
               !(_motion.Location < _s.Actions[_byLocation[_nextByLocation]].At)) {
            _due.push_back(_byLocation[_nextByLocation++]);
        }
        std::sort(_due.begin(), _due.end());
        for (size_t i : _due) {
            const DriverAction& a = _s.Actions[i];
            bool made = true;
            // Calls `function` with `value` when the plug-in exports it.
            auto call = [&made, this](HostCall id, auto function, auto... value) {
                made = function != nullptr;
                Watched(id, function, value...);
            };
            switch (a.Kind) {
                case DriverActionKind::Power:
                    _driver.Power = a.Value;
                    call(HostCall::SetPower, _plugin.SetPower, a.Value);
                    break;
                case DriverActionKind::Brake:
                    _driver.Brake = a.Value;
                    call(HostCall::SetBrake, _plugin.SetBrake, a.Value);
                    break;
                case DriverActionKind::Reverser:
                    _driver.Reverser = a.Value;
                    call(HostCall::SetReverser, _plugin.SetReverser, a.Value);
                    break;
                case DriverActionKind::KeyDown:
                    call(HostCall::KeyDown, _plugin.KeyDown, a.Value);
                    break;
                case DriverActionKind::KeyUp:
                    call(HostCall::KeyUp, _plugin.KeyUp, a.Value);
                    break;
                case DriverActionKind::Horn:
                    call(HostCall::HornBlow, _plugin.HornBlow, a.Value);
                    break;
                case DriverActionKind::DoorOpen:
                    call(HostCall::DoorOpen, _plugin.DoorOpen);
                    break;
                case DriverActionKind::DoorClose:
                    call(HostCall::DoorClose, _plugin.DoorClose);
                    break;
            }
            Called(ActionText(a), made);
        }
    }

    // The end: the time limit, or the wait after the train, having moved, came to a stand.
    bool IsLastFrame(int32_t time) {
        if (_motion.Speed > 0) {
            _moved = true;
            _standing = false;
        } else if (_moved && !_standing) {
            _standing = true;
            _stoppedAt = time;
        }
        if (time >= _s.EndTime) return true;
        return _s.EndWhenStopped && _standing && time - _stoppedAt >= _s.EndAfterStop;
    }

    const Scenario& _s;
    PluginCallWatch* _watch;
    int32_t _now;  // the time of the current frame, for the watch
    HostPluginLibrary& _plugin;
    LogFollower& _follower;
    RunRecord& _record;
    RunObserver& _observer;
    TrainModel _model;
    TrainModel::Motion _motion;
    AtsHandles _driver;
    std::vector<size_t> _byTime;      // Order(): the actions at a time
    std::vector<size_t> _byLocation;  // and those at a location
    size_t _nextByTime = 0;           // the first of _byTime not done
    size_t _nextByLocation = 0;
    std::vector<size_t> _due;  // this frame's, reused
    size_t _nextSignal = 0;
    size_t _nextBeacon = 0;
    HostArray _panel;
    HostArray _sound;
    HostArray _lastPanel;
    HostArray _lastSound;
    FrameRecord _frame;
    size_t _index = 0;
    std::vector<std::string> _calls;
    std::vector<std::string> _lines;
    std::vector<PassedObject> _passed;
    bool _moved = false;
    bool _standing = false;
    int32_t _stoppedAt = 0;
};

}  // namespace

RunPlace ScenarioRunner::PlaceIn(const VehicleFolder& folder, const std::string& pluginPath,
                                 bool captureAudio) {
    RunPlace place;
    place.PluginCopy = folder.PluginPath();
    place.GivenPath = pluginPath;
    place.VehiclePath = folder.VehiclePath();
    place.LogPath = folder.LogPath();
    // The capture lies beside the log, outside the vehicle folder; empty: no capture.
    if (captureAudio) place.CapturePath = folder.Root() + PlatformFolder::Separator() + "audio.pcm";
    return place;
}

std::optional<RecorderInCopy> ScenarioRunner::Head(const VehicleFolder& folder,
                                                   const std::string& pluginPath,
                                                   RunRecord& record) {
    record.PluginFileName = VehicleFolder::PluginFileName(pluginPath);
    record.PluginShownName = VehicleFolder::PluginOwnName(pluginPath);
    std::optional<RecorderInCopy> recorder = RecorderInCopy::Prepare(folder);
    if (recorder) {
        // The slot names and the summary are the wrapped plug-in's.
        record.WrappedBy = record.PluginShownName;
        record.PluginFileName = recorder->WrappedName();
        record.PluginShownName = recorder->WrappedName();
    }
    record.PluginPath = pluginPath;
    record.PluginFolder = folder.SourcePath();
    record.Settings = folder.Settings();
    record.OtherFileCount = folder.OtherFileCount();
    record.FolderWarnings = folder.Warnings();
    return recorder;
}

std::vector<std::string> ScenarioRunner::LogLines(const RunPlace& place) {
    LogFollower follower(place.LogPath, place.VehiclePath);
    std::vector<std::string> lines;
    follower.ReadInto(lines);
    return lines;
}

bool ScenarioRunner::Drive(const RunPlace& place, const Scenario& scenario, RunRecord& record,
                           RunObserver& observer, const RunOptions& options) {
    ScopedVariable log(kLogVariable, place.LogPath);
    ScopedVariable capture(PlatformAudioCapture::VariableName, place.CapturePath);
    ScopedDirectory directory(place.VehiclePath);
    LogFollower follower(place.LogPath, place.VehiclePath);
    std::optional<class Drive> drive;
    bool interrupted = false;
    {
        std::optional<HostPluginLibrary> plugin;
        {
            WatchedCall watched(options.Watch, HostCall::LoadLibrary, scenario.StartTime);
            plugin.emplace(place.PluginCopy, place.GivenPath);
        }
        record.MissingExports = plugin->Missing();
        drive.emplace(scenario, *plugin, follower, record, observer, options.Watch);
        drive->Start();
        // What the slots mean, by the settings in the vehicle folder once the plug-in has read
        // them (a plug-in that writes its settings file when it is missing has done so by now).
        record.Names = SlotNames::Read(place.VehiclePath, record.PluginFileName);
        record.MiravelSettings =
            MiravelSettingsCheck::Check(place.VehiclePath, record.PluginFileName);
        record.KorvaneSettings =
            KorvaneSettingsCheck::Check(place.VehiclePath, record.PluginFileName);
        // The header lists the settings this plug-in reads (through a Recorder: the Recorder's
        // library, which atshost does not know, so all of them).
        PluginSettingsFiles::KeepRead(record, PluginIdentity::BeforeRun(place.PluginCopy));
        observer.Started(record);
        // The clock counts in 64 bits and ends before int32, the vehicle state's time, would
        // overflow, whatever the scenario's times and step.
        int32_t last = scenario.StartTime;
        for (int64_t time = scenario.StartTime;; time += std::max<int32_t>(1, scenario.Step)) {
            last = static_cast<int32_t>(time);
            bool more = drive->Frame(last);
            if (options.FrameDone) options.FrameDone(last);
            if (!more || time + std::max<int32_t>(1, scenario.Step) > INT32_MAX) break;
            if (PlatformInterrupt::Requested()) {
                interrupted = true;
                break;
            }
        }
        drive->Finish();
        WatchedCall watched(options.Watch, HostCall::UnloadLibrary, last);
        plugin.reset();
    }
    drive->Close();
    follower.Close();  // Windows removes no folder with a file held open in it
    // In-process, the traces are copied out here; an isolated run's parent copies them.
    if (place.Recorder && !options.TracesFolder.empty()) {
        record.Traces = place.Recorder->CopyTracesOut(options.TracesFolder, record.TracesProblem);
    }
    if (!place.CapturePath.empty() && PlatformFolder::IsFile(place.CapturePath)) {
        record.AudioCaptured = true;
        record.AudioPath = place.CapturePath;
    }
    observer.Finished(record);
    record.AudioPath.clear();  // removed with the folder
    return !interrupted;
}

RunRecord ScenarioRunner::Run(const std::string& pluginPath, const Scenario& scenario,
                              const std::vector<VehicleFile>& files, RunObserver& observer,
                              const RunOptions& options) {
    RunRecord record;
    VehicleFolder folder(PlatformFolder::Absolute(pluginPath), files);
    const std::optional<RecorderInCopy> recorder = Head(folder, pluginPath, record);
    RunPlace place = PlaceIn(folder, pluginPath, options.CaptureAudio);
    if (recorder) place.Recorder = &*recorder;
    const bool finished = Drive(place, scenario, record, observer, options);
    folder.Remove(record.FolderLeft);
    if (!finished) throw HostRunInterrupted(InterruptedText(record));
    return record;
}

std::string ScenarioRunner::InterruptedText(const RunRecord& record) {
    return record.FolderLeft.empty()
               ? Messages::Text("run.interrupted")
               : Messages::Text("run.interrupted_folder_left", {{"problem", record.FolderLeft}});
}

RunRecord ScenarioRunner::Run(const std::string& pluginPath, const Scenario& scenario,
                              const std::vector<VehicleFile>& files, const RunOptions& options) {
    RunRecorder recorder;
    std::string left = Run(pluginPath, scenario, files, recorder, options).FolderLeft;
    recorder.Record().FolderLeft = left;
    return std::move(recorder.Record());
}
