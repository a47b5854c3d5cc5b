/*
 * Plays a scenario against a plug-in library and returns a record of each frame: the calls made,
 * the log lines written, the handles returned and the panel and sound slots that changed. Run
 * first prepares the vehicle folder, the log variable and the working directory, then loads the
 * library and presents the vehicle. Each frame reports the trackside objects reached, applies the
 * driver's actions that are due, calls Elapse, and lets TrainModel move the train with the handles
 * the plug-in returned. Calls and log lines collect in two buffers that are emptied into each
 * frame; what comes after the last frame goes into the final lists.
 */
#include "host/scenario_runner.h"

#include <array>
#include <optional>

#include "host/number_text.h"
#include "host/plugin_library.h"
#include "host/train_model.h"
#include "host/vehicle_folder.h"
#include "platform/platform_environment.h"
#include "platform/platform_folder.h"

namespace {

// Carries the log path to the plug-in. Run sets it before the library is loaded, so it is already
// in place for code that runs during loading.
constexpr const char* kLogVariable = "MIRAVEL_LOG";

// Sets an environment variable for the life of the object and restores the old value.
class ScopedVariable {
  public:
    // _old is read in the initializer list, before the body overwrites the variable; reading it
    // later would save the new value.
    ScopedVariable(const std::string& name, const std::string& value)
        : _name(name), _old(PlatformEnvironment::GetVariable(name)) {
        PlatformEnvironment::SetVariable(name, value);
    }
    ~ScopedVariable() { PlatformEnvironment::SetVariable(_name, _old); }
    // A copy would restore the old value a second time, at whatever moment it was destroyed.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    std::string _name;
    std::optional<std::string> _old;
};

// Moves the process to another working directory for the life of the object. The directory belongs
// to the whole process, so relative paths in all threads are affected meanwhile.
class ScopedDirectory {
  public:
    explicit ScopedDirectory(const std::string& path) : _old(PlatformFolder::CurrentDirectory()) {
        PlatformFolder::ChangeDirectory(path);
    }
    ~ScopedDirectory() { PlatformFolder::ChangeDirectory(_old); }
    ScopedDirectory(const ScopedDirectory&) = delete;
    ScopedDirectory& operator=(const ScopedDirectory&) = delete;

  private:
    std::string _old;
};

// Reads the lines appended to the plug-in's log since the last call; a line still without its
// line end waits for the next read.
//
// The temporary folder changes from run to run and from platform to platform; in the lines it
// is written "<vehicle>", so that the same run reads the same everywhere.
class LogFollower {
  public:
    LogFollower(std::string path, std::string vehicle)
        : _path(std::move(path)), _vehicle(std::move(vehicle)) {}

    void ReadInto(std::vector<std::string>& lines) {
        std::optional<std::string> bytes = PlatformFolder::ReadFile(_path, _offset);
        // No file yet, or nothing new: offset and pending text stay as they are, and the next call
        // tries again from the same place.
        if (!bytes || bytes->empty()) return;
        // Counts the bytes read, not the lines handed out. After "ab\ncd" the offset is 5, the
        // line "ab" is delivered and "cd" waits in _pending until its line end arrives.
        _offset += bytes->size();
        _pending += *bytes;
        size_t start = 0;
        for (size_t end; (end = _pending.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = _pending.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(Neutral(line));
        }
        // start is just past the last line end found, or 0 if there was none, in which case
        // nothing is erased.
        _pending.erase(0, start);
    }

  private:
    std::string Neutral(std::string line) const {
        // With the folder "/tmp/v", "open /tmp/v\x.txt" becomes "open <vehicle>/x.txt": the
        // separator after the folder is replaced too, so both kinds of slash read the same. The
        // search starts again from the front after each replacement, so it ends only if _vehicle
        // is not empty and does not occur in "<vehicle>/".
        for (size_t at; (at = line.find(_vehicle)) != std::string::npos;) {
            size_t length = _vehicle.size();
            bool separator = at + length < line.size() &&
                             (line[at + length] == '/' || line[at + length] == '\\');
            line.replace(at, length + (separator ? 1 : 0), separator ? "<vehicle>/" : "<vehicle>");
        }
        return line;
    }

    std::string _path;
    std::string _vehicle;
    uint64_t _offset = 0;
    std::string _pending;
};

std::string BeaconText(const AtsBeaconData& b) {
    return "SetBeaconData(type " + std::to_string(b.Type) + ", signal " + std::to_string(b.Signal) +
           ", distance " + NumberText::Fixed(b.Distance, 1) + ", optional " +
           std::to_string(b.Optional) + ")";
}

std::string ActionText(const DriverAction& a) {
    // Indexed by key number, so the order matters: 0 is S and 1 is A1. The table must have at
    // least AtsKeyCount entries; a number outside that range is shown as digits.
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

}  // namespace

HOST_CALLS_PLUGIN RunRecord
ScenarioRunner::Run(const std::string& pluginPath, const Scenario& scenario,
                    const std::vector<std::pair<std::string, std::string>>& files) {
    RunRecord record;
    // Made absolute before ScopedDirectory changes the working directory, after which a relative
    // path would point elsewhere.
    std::string absolutePlugin = PlatformFolder::Absolute(pluginPath);
    VehicleFolder folder(absolutePlugin, files);
    record.PluginFileName = VehicleFolder::PluginFileName(pluginPath);
    // The order of these objects matters. They are destroyed in reverse, so the working directory
    // leaves the vehicle folder and the variable is restored before folder itself goes.
    ScopedVariable log(kLogVariable, folder.LogPath());
    ScopedDirectory directory(folder.VehiclePath());
    LogFollower follower(folder.LogPath(), folder.VehiclePath());

    // Declared outside the block below because both are still needed after the library is unloaded
    // at its end.
    std::vector<std::string> calls;
    std::vector<std::string> lines;
    {
        HostPluginLibrary plugin(folder.PluginPath());
        // To be used after the plug-in call it describes: it notes the call and then fetches the
        // log lines that call produced.
        auto called = [&](std::string text) {
            calls.push_back(std::move(text));
            follower.ReadInto(lines);
        };

        // Presenting the vehicle and starting the run.
        follower.ReadInto(lines);  // what the library wrote while it was loaded
        record.PluginVersion = plugin.GetPluginVersion();
        called("GetPluginVersion() = " + std::to_string(record.PluginVersion));
        plugin.Load();
        called("Load()");
        plugin.SetVehicleSpec(scenario.Vehicle);
        const AtsVehicleSpec& v = scenario.Vehicle;
        called("SetVehicleSpec(brake notches " + std::to_string(v.BrakeNotches) +
               ", power notches " + std::to_string(v.PowerNotches) + ", ATS notch " +
               std::to_string(v.AtsNotch) + ", B67 notch " + std::to_string(v.B67Notch) +
               ", cars " + std::to_string(v.Cars) + ")");
        // The driver's handles as last set. Actions update them along with the plug-in, and each
        // frame stores a copy beside the handles the plug-in returned.
        AtsHandles driver{scenario.StartBrake, scenario.StartPower, scenario.StartReverser, 0};
        plugin.SetReverser(driver.Reverser);
        called("SetReverser(" + std::to_string(driver.Reverser) + ")");
        plugin.SetPower(driver.Power);
        called("SetPower(" + std::to_string(driver.Power) + ")");
        plugin.SetBrake(driver.Brake);
        called("SetBrake(" + std::to_string(driver.Brake) + ")");
        plugin.Initialize(scenario.InitialHandlePosition);
        called("Initialize(" + std::to_string(scenario.InitialHandlePosition) + ")");

        // Trackside objects behind the start are never reported; the signal ahead is.
        size_t nextSignal = 0;
        // Relies on Signals being sorted by location. A signal exactly at the start counts as
        // ahead.
        while (nextSignal < scenario.Signals.size() &&
               scenario.Signals[nextSignal].Location < scenario.StartLocation) {
            ++nextSignal;
        }
        if (nextSignal < scenario.Signals.size()) {
            plugin.SetSignal(scenario.Signals[nextSignal].Aspect);
            called("SetSignal(" + std::to_string(scenario.Signals[nextSignal].Aspect) + ")");
        }
        size_t nextBeacon = 0;
        while (nextBeacon < scenario.Beacons.size() &&
               scenario.Beacons[nextBeacon].Location < scenario.StartLocation) {
            ++nextBeacon;
        }
        // Actions stay in file order and mix times with locations, so a single "next" index like
        // those above would not do. Each one is marked here once it has run.
        std::vector<bool> done(scenario.Actions.size(), false);

        std::array<int32_t, AtsHostArrayLength> panel;
        std::array<int32_t, AtsHostArrayLength> sound;
        panel.fill(HostInitialPanelValue);
        sound.fill(HostInitialSoundValue);
        // Starting equal to the initial values means the first frame lists just the slots that
        // differ from them.
        std::array<int32_t, AtsHostArrayLength> lastPanel = panel;
        std::array<int32_t, AtsHostArrayLength> lastSound = sound;

        TrainModel model(scenario);
        TrainModel::Motion motion{scenario.StartLocation, scenario.StartSpeed};
        // Keeps a train that starts at a stand from ending the run at once: a stop counts only
        // after the train has moved. stoppedAt has a meaning only while standing is true.
        bool moved = false;
        bool standing = false;
        int32_t stoppedAt = 0;
        for (int32_t time = scenario.StartTime;; time += scenario.Step) {
            // The signal passed and the beacons reached since the previous frame, in location
            // order.
            for (;;) {
                // A signal is passed when the train is beyond it (<), while a beacon is reached as
                // soon as the train is level with it (<=). With both at 700 and the train at 701,
                // the signal goes first. With the train at exactly 700, the beacon goes in this
                // frame and the signal in a later one.
                bool signalDue = nextSignal < scenario.Signals.size() &&
                                 scenario.Signals[nextSignal].Location < motion.Location;
                bool beaconDue = nextBeacon < scenario.Beacons.size() &&
                                 scenario.Beacons[nextBeacon].Location <= motion.Location;
                if (signalDue && (!beaconDue || scenario.Signals[nextSignal].Location <=
                                                    scenario.Beacons[nextBeacon].Location)) {
                    const ScenarioSignal& passed = scenario.Signals[nextSignal++];
                    record.Passed.push_back(
                        {true, time, passed.Location, "signal " + std::to_string(passed.Aspect)});
                    // The plug-in is told the aspect of the next signal, not of the one just
                    // passed. With signals at 700 (aspect 3) and 1200 (aspect 0), passing 700
                    // records "signal 3" and sends SetSignal(0). After the last signal nothing is
                    // sent.
                    if (nextSignal < scenario.Signals.size()) {
                        int32_t aspect = scenario.Signals[nextSignal].Aspect;
                        plugin.SetSignal(aspect);
                        called("SetSignal(" + std::to_string(aspect) + ") passing the signal at " +
                               NumberText::Fixed(passed.Location, 1) + " m");
                    }
                } else if (beaconDue) {
                    const ScenarioBeacon& beacon = scenario.Beacons[nextBeacon++];
                    plugin.SetBeaconData(beacon.Data);
                    called(BeaconText(beacon.Data) + " at " +
                           NumberText::Fixed(beacon.Location, 1) + " m");
                    record.Passed.push_back({false, time, beacon.Location,
                                             "beacon " + std::to_string(beacon.Data.Type)});
                } else {
                    break;
                }
            }
            // The driver's actions that fell due, in file order.
            for (size_t i = 0; i < scenario.Actions.size(); ++i) {
                const DriverAction& a = scenario.Actions[i];
                // An action runs in the first frame at or past its point. With frames every 20 ms
                // from 0, one set for 3010 runs at 3020, and one set before the start runs in the
                // first frame.
                if (done[i] || (a.AtLocation ? motion.Location < a.At : time < a.At)) continue;
                done[i] = true;
                switch (a.Kind) {
                    case DriverActionKind::Power:
                        driver.Power = a.Value;
                        plugin.SetPower(a.Value);
                        break;
                    case DriverActionKind::Brake:
                        driver.Brake = a.Value;
                        plugin.SetBrake(a.Value);
                        break;
                    case DriverActionKind::Reverser:
                        driver.Reverser = a.Value;
                        plugin.SetReverser(a.Value);
                        break;
                    case DriverActionKind::KeyDown:
                        plugin.KeyDown(a.Value);
                        break;
                    case DriverActionKind::KeyUp:
                        plugin.KeyUp(a.Value);
                        break;
                    case DriverActionKind::Horn:
                        plugin.HornBlow(a.Value);
                        break;
                    case DriverActionKind::DoorOpen:
                        plugin.DoorOpen();
                        break;
                    case DriverActionKind::DoorClose:
                        plugin.DoorClose();
                        break;
                }
                called(ActionText(a));
            }
            // Written again before each Elapse, so a held slot has its value on entry even if the
            // plug-in changed it in the frame before. Index must lie within the array.
            for (const HeldPanelSlot& held : scenario.HeldPanel) panel[held.Index] = held.Value;

            AtsVehicleState state{};
            state.Location = motion.Location;
            state.Speed = static_cast<float>(motion.Speed);
            state.Time = time;
            FrameRecord frame;
            frame.Time = time;
            frame.Location = motion.Location;
            frame.Speed = state.Speed;
            frame.Driver = driver;
            frame.Returned = plugin.Elapse(state, panel.data(), sound.data());
            follower.ReadInto(lines);
            // Compares the slots after this Elapse with those after the previous one, so a held
            // value shows as a change in the first frame if it differs from the initial one.
            for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
                if (panel[i] != lastPanel[i]) frame.PanelChanges.push_back({i, panel[i]});
                if (sound[i] != lastSound[i]) frame.SoundChanges.push_back({i, sound[i]});
            }
            lastPanel = panel;
            lastSound = sound;
            // Swapping with the new frame's empty vectors moves the entries over and leaves both
            // buffers empty for the next frame.
            frame.Calls.swap(calls);
            frame.Log.swap(lines);
            // Copied out before frame is moved away, as Advance needs it below.
            AtsHandles returned = frame.Returned;
            record.Frames.push_back(std::move(frame));

            // The end: the time limit, or the wait after the train came to a stand.
            if (motion.Speed > 0) {
                moved = true;
                standing = false;
            } else if (moved && !standing) {
                standing = true;
                stoppedAt = time;
            }
            // Checked after the frame is recorded, so the last frame may lie past the limit. From
            // 5000 in steps of 16, a limit of 90000 ends with the frame at 90008.
            if (time >= scenario.EndTime) break;
            if (scenario.EndWhenStopped && standing && time - stoppedAt >= scenario.EndAfterStop) {
                break;
            }
            // The train follows the handles the plug-in returned, not the driver's, so a brake the
            // plug-in applies really slows it.
            motion = model.Advance(motion, returned, scenario.Step);
        }
        plugin.Dispose();
        called("Dispose()");
    }
    follower.ReadInto(lines);  // what the library wrote while it was unloaded
    record.FinalCalls.swap(calls);
    record.FinalLog.swap(lines);
    return record;
}
