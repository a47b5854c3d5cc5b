#include "host/run/scenario_runner.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>

#include "host/messages/messages.h"
#include "host/run/log_follower.h"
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

// One run in progress: the plug-in, the driver's handles, the train, the arrays and what is
// still ahead on the line. The steps follow the host's order of calls; each call is noted with
// the log lines it produced, and both go into the record of the frame they belong to.
class Drive {
  public:
    Drive(const Scenario& scenario, HostPluginLibrary& plugin, LogFollower& follower,
          RunRecord& record, RunObserver& observer)
        : _s(scenario),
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
            _record.PluginVersion = _plugin.GetPluginVersion();
            Called("GetPluginVersion() = " + std::to_string(_record.PluginVersion));
        }
        if (_plugin.Load) _plugin.Load();
        Called("Load()", _plugin.Load != nullptr);
        if (_plugin.SetVehicleSpec) _plugin.SetVehicleSpec(_s.Vehicle);
        const AtsVehicleSpec& v = _s.Vehicle;
        Called("SetVehicleSpec(brake notches " + std::to_string(v.BrakeNotches) +
                   ", power notches " + std::to_string(v.PowerNotches) + ", ATS notch " +
                   std::to_string(v.AtsNotch) + ", B67 notch " + std::to_string(v.B67Notch) +
                   ", cars " + std::to_string(v.Cars) + ")",
               _plugin.SetVehicleSpec != nullptr);
        if (_plugin.SetReverser) _plugin.SetReverser(_driver.Reverser);
        Called("SetReverser(" + std::to_string(_driver.Reverser) + ")",
               _plugin.SetReverser != nullptr);
        if (_plugin.SetPower) _plugin.SetPower(_driver.Power);
        Called("SetPower(" + std::to_string(_driver.Power) + ")", _plugin.SetPower != nullptr);
        if (_plugin.SetBrake) _plugin.SetBrake(_driver.Brake);
        Called("SetBrake(" + std::to_string(_driver.Brake) + ")", _plugin.SetBrake != nullptr);
        if (_plugin.Initialize) _plugin.Initialize(_s.InitialHandlePosition);
        Called("Initialize(" + std::to_string(_s.InitialHandlePosition) + ")",
               _plugin.Initialize != nullptr);
        if (_nextSignal < _s.Signals.size()) {
            if (_plugin.SetSignal) _plugin.SetSignal(_s.Signals[_nextSignal].Aspect);
            Called("SetSignal(" + std::to_string(_s.Signals[_nextSignal].Aspect) + ")",
                   _plugin.SetSignal != nullptr);
        }
    }

    // One frame at `time`: what the train passed, what the driver did, the held slots, Elapse,
    // and the frame handed to the observer. Returns false when the run ends with this frame;
    // otherwise the train moves on. The frame's record is reused from frame to frame, so that a
    // frame without events allocates nothing.
    HOST_CALLS_PLUGIN bool Frame(int32_t time) {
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
        frame.Returned = _plugin.Elapse(state, _panel.data(), _sound.data());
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
        if (_plugin.Dispose) _plugin.Dispose();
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
                    if (_plugin.SetSignal) _plugin.SetSignal(aspect);
                    Called("SetSignal(" + std::to_string(aspect) + ") passing the signal at " +
                               NumberText::Fixed(passed.Location, 1) + " m",
                           _plugin.SetSignal != nullptr);
                }
            } else if (beaconDue) {
                const ScenarioBeacon& beacon = _s.Beacons[_nextBeacon++];
                if (_plugin.SetBeaconData) _plugin.SetBeaconData(beacon.Data);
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
            auto call = [&made](auto function, auto... value) {
                made = function != nullptr;
                if (made) function(value...);
            };
            switch (a.Kind) {
                case DriverActionKind::Power:
                    _driver.Power = a.Value;
                    call(_plugin.SetPower, a.Value);
                    break;
                case DriverActionKind::Brake:
                    _driver.Brake = a.Value;
                    call(_plugin.SetBrake, a.Value);
                    break;
                case DriverActionKind::Reverser:
                    _driver.Reverser = a.Value;
                    call(_plugin.SetReverser, a.Value);
                    break;
                case DriverActionKind::KeyDown:
                    call(_plugin.KeyDown, a.Value);
                    break;
                case DriverActionKind::KeyUp:
                    call(_plugin.KeyUp, a.Value);
                    break;
                case DriverActionKind::Horn:
                    call(_plugin.HornBlow, a.Value);
                    break;
                case DriverActionKind::DoorOpen:
                    call(_plugin.DoorOpen);
                    break;
                case DriverActionKind::DoorClose:
                    call(_plugin.DoorClose);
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

RunRecord ScenarioRunner::Run(const std::string& pluginPath, const Scenario& scenario,
                              const std::vector<VehicleFile>& files, RunObserver& observer,
                              const RunOptions& options) {
    RunRecord record;
    VehicleFolder folder(PlatformFolder::Absolute(pluginPath), files);
    record.PluginFileName = VehicleFolder::PluginFileName(pluginPath);
    const std::optional<RecorderInCopy> recorder = RecorderInCopy::Prepare(folder);
    if (recorder) {
        // The slot names and the summary are the wrapped plug-in's.
        record.WrappedBy = record.PluginFileName;
        record.PluginFileName = recorder->WrappedName();
    }
    record.PluginPath = pluginPath;
    record.PluginFolder = folder.SourcePath();
    record.Settings = folder.Settings();
    record.OtherFileCount = folder.OtherFileCount();
    record.FolderWarnings = folder.Warnings();
    ScopedVariable log(kLogVariable, folder.LogPath());
    // The capture lies beside the log, outside the vehicle folder; empty: no capture.
    const std::string capturePath =
        options.CaptureAudio ? folder.Root() + PlatformFolder::Separator() + "audio.pcm" : "";
    ScopedVariable capture(PlatformAudioCapture::VariableName, capturePath);
    std::optional<ScopedDirectory> directory(std::in_place, folder.VehiclePath());
    LogFollower follower(folder.LogPath(), folder.VehiclePath());
    std::optional<Drive> drive;
    bool interrupted = false;
    {
        HostPluginLibrary plugin(folder.PluginPath(), pluginPath);
        record.MissingExports = plugin.Missing();
        drive.emplace(scenario, plugin, follower, record, observer);
        drive->Start();
        // What the slots mean, by the settings in the vehicle folder once the plug-in has read
        // them (a plug-in that writes its settings file when it is missing has done so by now).
        record.Names = SlotNames::Read(folder.VehiclePath(), record.PluginFileName);
        record.MiravelSettings =
            MiravelSettingsCheck::Check(folder.VehiclePath(), record.PluginFileName);
        record.KorvaneSettings =
            KorvaneSettingsCheck::Check(folder.VehiclePath(), record.PluginFileName);
        // The header lists the settings this plug-in reads (through a Recorder: the Recorder's
        // library, which atshost does not know, so all of them).
        PluginSettingsFiles::KeepRead(record, PluginIdentity::BeforeRun(folder.PluginPath()));
        observer.Started(record);
        // The clock counts in 64 bits and ends before int32, the vehicle state's time, would
        // overflow, whatever the scenario's times and step.
        for (int64_t time = scenario.StartTime;; time += std::max<int32_t>(1, scenario.Step)) {
            bool more = drive->Frame(static_cast<int32_t>(time));
            if (options.FrameDone) options.FrameDone(static_cast<int32_t>(time));
            if (!more || time + std::max<int32_t>(1, scenario.Step) > INT32_MAX) break;
            if (PlatformInterrupt::Requested()) {
                interrupted = true;
                break;
            }
        }
        drive->Finish();
    }
    drive->Close();
    follower.Close();  // Windows removes no folder with a file held open in it
    if (recorder && !options.TracesFolder.empty()) {
        record.Traces = recorder->CopyTracesOut(options.TracesFolder, record.TracesProblem);
    }
    if (options.CaptureAudio && PlatformFolder::IsFile(capturePath)) {
        record.AudioCaptured = true;
        record.AudioPath = capturePath;
    }
    observer.Finished(record);
    record.AudioPath.clear();  // removed with the folder
    // Out of the folder before it goes: Windows removes no folder that is a working directory.
    directory.reset();
    folder.Remove(record.FolderLeft);
    if (interrupted) {
        throw HostRunInterrupted(
            record.FolderLeft.empty()
                ? Messages::Text("run.interrupted")
                : Messages::Text("run.interrupted_folder_left", {{"problem", record.FolderLeft}}));
    }
    return record;
}

RunRecord ScenarioRunner::Run(const std::string& pluginPath, const Scenario& scenario,
                              const std::vector<VehicleFile>& files, const RunOptions& options) {
    RunRecorder recorder;
    std::string left = Run(pluginPath, scenario, files, recorder, options).FolderLeft;
    recorder.Record().FolderLeft = left;
    return std::move(recorder.Record());
}
