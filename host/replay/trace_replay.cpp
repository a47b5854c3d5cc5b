/*
 * Reads a trace once and turns its records into calls on a library loaded from a copied folder.
 * The header and settings records come off first, and the record that ends that loop is carried
 * into the replay loop, so the reader is not rewound. Calls between frames leave their text and
 * log lines in pending lists; a frame runs Elapse, compares the outputs, then hands those lists to
 * the observer. What is pending after the last frame becomes the final calls and log. The observer
 * is finished after the library is gone.
 */
#include "host/replay/trace_replay.h"

#include <array>
#include <cstring>

#include "host/messages/messages.h"
#include "host/replay/replay_differences.h"
#include "host/run/log_follower.h"
#include "host/run/plugin_library.h"
#include "host/run/run_scopes.h"
#include "host/run/vehicle_folder.h"
#include "host/text/number_text.h"
#include "platform/platform_folder.h"
#include "trace/trace_error.h"
#include "trace/trace_reader.h"

namespace {

// Either slash counts on any platform. A bare name gives ".", and "/a.dll" gives an empty string,
// to which callers add the separator again.
std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

// The text of a call as the observer receives it. Frame finds beacon calls by the prefix
// "SetBeaconData(", so that spelling must stay the same in both places.
std::string CallText(const TraceRecord& r) {
    static const char* keys[] = {"S", "A1", "A2", "B1", "B2", "C1", "C2", "D",
                                 "E", "F",  "G",  "H",  "I",  "J",  "K",  "L"};
    const std::string value = std::to_string(r.Value);
    // Worked out before the kind is known, so Value may be anything here and the range test guards
    // the table: 4 gives "B2", 16 stays "16".
    const std::string key = r.Value >= 0 && r.Value < 16 ? keys[r.Value] : value;
    switch (r.Kind) {
        case TraceKind::Load:
            return "Load()";
        case TraceKind::Dispose:
            return "Dispose()";
        case TraceKind::DoorOpen:
            return "DoorOpen()";
        case TraceKind::DoorClose:
            return "DoorClose()";
        case TraceKind::GetPluginVersion:
            return "GetPluginVersion()";
        case TraceKind::KeyDown:
            return "KeyDown(" + key + ")";
        case TraceKind::KeyUp:
            return "KeyUp(" + key + ")";
        case TraceKind::SetVehicleSpec:
            return "SetVehicleSpec(brake notches " + std::to_string(r.Vehicle.BrakeNotches) +
                   ", power notches " + std::to_string(r.Vehicle.PowerNotches) + ", ATS notch " +
                   std::to_string(r.Vehicle.AtsNotch) + ", B67 notch " +
                   std::to_string(r.Vehicle.B67Notch) + ", cars " + std::to_string(r.Vehicle.Cars) +
                   ")";
        case TraceKind::SetBeaconData:
            return "SetBeaconData(type " + std::to_string(r.Beacon.Type) + ", signal " +
                   std::to_string(r.Beacon.Signal) + ", distance " +
                   NumberText::Fixed(r.Beacon.Distance, 1) + ", optional " +
                   std::to_string(r.Beacon.Optional) + ")";
        default:
            break;
    }
    // Indexed by the number of the TraceKind, for the calls that carry one plain value: entry 9 is
    // SetPower. Renumbering the enum means moving these entries too.
    static const char* names[] = {"", "", "",           "",         "",         "",
                                  "", "", "Initialize", "SetPower", "SetBrake", "SetReverser",
                                  "", "", "HornBlow",   "",         "",         "SetSignal"};
    const auto kind = static_cast<size_t>(r.Kind);
    return std::string(kind < 18 ? names[kind] : "") + "(" + value + ")";
}

// The replay in progress: the plug-in, the arrays it left, the driver's handles, the frame being
// gathered and the comparison so far.
class ReplayDrive {
  public:
    // Holds references to all but the vehicle path, so the library, follower, head and outcome
    // must outlive the drive. Run declares them before it for that reason.
    ReplayDrive(HostPluginLibrary& plugin, LogFollower& follower, RunObserver& observer,
                RunRecord& head, ReplayOutcome& outcome, std::string vehicle)
        : _plugin(plugin),
          _follower(follower),
          _observer(observer),
          _head(head),
          _outcome(outcome),
          _vehicle(std::move(vehicle)) {}

    // One recorded call (a frame included).
    HOST_CALLS_PLUGIN void Call(const TraceRecord& r);
    // The end of the trace: Dispose when the trace did not hold it.
    HOST_CALLS_PLUGIN void Finish();
    bool Started() const { return _started; }

  private:
    HOST_CALLS_PLUGIN void Frame(const TraceFrame& f);
    void Compare(const TraceFrame& f, const AtsHandles& now, size_t index);
    // Reads the log straight after the call, so that its lines land with the frame that the call
    // belongs to. `made` is false when the library lacks the export.
    void Noted(std::string text, bool made) {
        if (!made) text += " (not exported: skipped)";
        _calls.push_back(std::move(text));
        _follower.ReadInto(_lines);
    }

    HostPluginLibrary& _plugin;
    LogFollower& _follower;
    RunObserver& _observer;
    RunRecord& _head;
    ReplayOutcome& _outcome;
    std::string _vehicle;
    // Elapse reads and writes the first two; the last two keep the previous frame's exit, against
    // which changes are found.
    std::array<int32_t, 256> _panel{}, _sound{}, _lastPanel{}, _lastSound{};
    AtsHandles _driver{};
    // Gathered since the last frame and emptied by the next one, or by Finish.
    std::vector<std::string> _calls, _lines;
    bool _started = false;
    bool _disposed = false;
    // Reused from frame to frame. Passed is filled by beacon calls ahead of the frame that reports
    // it.
    FrameRecord _frame;
};

void ReplayDrive::Call(const TraceRecord& r) {
    // Fits any export's signature; a null pointer is skipped but still noted. A returned value is
    // dropped, and the note comes after the call so that the log already holds what the call
    // wrote.
    auto call = [this, &r](auto function, auto... arguments) {
        if (function) function(arguments...);
        Noted(CallText(r), function != nullptr);
    };
    switch (r.Kind) {
        case TraceKind::Load:
            return call(_plugin.Load);
        case TraceKind::Dispose:
            // Set even if the export is missing, so that Finish neither disposes a second time nor
            // reports a trace without Dispose.
            _disposed = true;
            return call(_plugin.Dispose);
        case TraceKind::GetPluginVersion:
            return call(_plugin.GetPluginVersion);
        case TraceKind::SetVehicleSpec:
            _outcome.Vehicle = r.Vehicle;
            return call(_plugin.SetVehicleSpec, r.Vehicle);
        case TraceKind::Initialize:
            return call(_plugin.Initialize, r.Value);
        case TraceKind::SetPower:
            // The driver's handle follows the recording whether or not the library takes the call,
            // because the frame reports it as the driver's position.
            _driver.Power = r.Value;
            return call(_plugin.SetPower, r.Value);
        case TraceKind::SetBrake:
            _driver.Brake = r.Value;
            return call(_plugin.SetBrake, r.Value);
        case TraceKind::SetReverser:
            _driver.Reverser = r.Value;
            return call(_plugin.SetReverser, r.Value);
        case TraceKind::KeyDown:
            return call(_plugin.KeyDown, r.Value);
        case TraceKind::KeyUp:
            return call(_plugin.KeyUp, r.Value);
        case TraceKind::HornBlow:
            return call(_plugin.HornBlow, r.Value);
        case TraceKind::DoorOpen:
            return call(_plugin.DoorOpen);
        case TraceKind::DoorClose:
            return call(_plugin.DoorClose);
        case TraceKind::SetSignal:
            return call(_plugin.SetSignal, r.Value);
        case TraceKind::SetBeaconData:
            // Placed at the location of the frame that follows, as the train passed it then.
            _frame.Passed.push_back(
                {false, 0, 0,
                 Messages::Text("chart.passed_beacon", {{"type", std::to_string(r.Beacon.Type)}}),
                 r.Beacon.Type});
            return call(_plugin.SetBeaconData, r.Beacon);
        case TraceKind::FirstElapse:
        case TraceKind::Elapse:
            return Frame(*r.Frame);
        // Leaves the loop in Run going. The text set here keeps Finish from replacing it with the
        // one for a missing Dispose, though Finish still disposes of the plug-in.
        case TraceKind::Stopped:
            _outcome.Ending =
                Messages::Text(r.Stop == TraceStopReason::SizeLimit ? "replay.stopped_size"
                                                                    : "replay.stopped_behind");
            return;
        // Header and settings records met after the first call end up here and change nothing.
        default:
            return;
    }
}

void ReplayDrive::Frame(const TraceFrame& f) {
    if (!_started) {
        // What the slots mean, by the settings in the copy once the plug-in has read them.
        _head.Names = SlotNames::Read(_vehicle, _head.PluginFileName);
        // The head must carry its slot names by now, as the observer gets it ahead of any frame.
        _observer.Started(_head);
        _started = true;
        _outcome.FirstTime = f.State.Time;
    }
    // The recorded entry arrays are taken whole, and the last arrays match them, so a slot that
    // enters as 7 and leaves as 7 is not listed as a change.
    if (f.First) {
        _panel = f.EntryPanel;
        _sound = f.EntrySound;
        _lastPanel = _panel;
        _lastSound = _sound;
    } else {
        // The arrays as the plug-in left them, with what the host changed since.
        for (uint16_t i = 0; i < f.HostPanel.Count; ++i) {
            // The last arrays are left alone here, so a host change counts as a change of the
            // frame: a slot left at 1, set to 0 by the host and kept at 0 is listed with 0.
            _panel[f.HostPanel.Items[i].Index] = f.HostPanel.Items[i].Value;
        }
        for (uint16_t i = 0; i < f.HostSound.Count; ++i) {
            _sound[f.HostSound.Items[i].Index] = f.HostSound.Items[i].Value;
        }
    }
    const AtsHandles now = _plugin.Elapse(f.State, _panel.data(), _sound.data());
    _follower.ReadInto(_lines);
    // The index is the count before this frame, so numbering starts at 0.
    const size_t index = _outcome.Frames++;
    // Taken from the second frame alone: times 1000 and 1016 give a step of 16. A trace with one
    // frame keeps 0.
    if (index == 1) _outcome.Step = f.State.Time - _outcome.FirstTime;
    _outcome.LastTime = f.State.Time;
    Compare(f, now, index);
    _frame.Time = f.State.Time;
    _frame.Location = f.State.Location;
    _frame.Speed = f.State.Speed;
    _frame.Driver = _driver;
    _frame.Returned = now;
    // The record still holds the previous frame's changes. Passed is not cleared with them, since
    // it already holds this frame's beacons.
    _frame.PanelChanges.clear();
    _frame.SoundChanges.clear();
    for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
        if (_panel[i] != _lastPanel[i]) _frame.PanelChanges.push_back({i, _panel[i]});
        if (_sound[i] != _lastSound[i]) _frame.SoundChanges.push_back({i, _sound[i]});
    }
    _lastPanel = _panel;
    _lastSound = _sound;
    // The beacons were stored with time and location 0, as their records carry neither.
    for (PassedObject& passed : _frame.Passed) {
        passed.Time = f.State.Time;
        passed.Location = f.State.Location;
    }
    // A beacon is written with where the train passed it, as a run writes it (the summary's
    // brake causes read the location from there).
    for (std::string& call : _calls) {
        if (call.rfind("SetBeaconData(", 0) == 0 && call.back() == ')') {
            call += " at " + NumberText::Fixed(f.State.Location, 1) + " m";
        }
    }
    // Swapping hands the lists over without copying and brings back the previous frame's, which is
    // why both are cleared after the observer has run.
    _frame.Calls.swap(_calls);
    _frame.Log.swap(_lines);
    _observer.Frame(index, _frame);
    _calls.clear();
    _lines.clear();
    _frame.Passed.clear();
}

// Counts a frame once however many outputs differ. The first difference is sought in a fixed
// order: the four handles, then panel slots, then sound slots, from the lowest index up.
void ReplayDrive::Compare(const TraceFrame& f, const AtsHandles& now, size_t index) {
    struct Difference {
        std::string Output;
        int32_t Recorded, Now;
    };
    std::optional<Difference> first;
    // A handle by its field's name, the same in every language; a slot by its catalogue text.
    auto check = [&first](const char* what, int index, int32_t recorded, int32_t value) {
        // Once a difference is held, later ones in the same frame are ignored.
        if (first || recorded == value) return;
        // An index of -1 marks a handle, whose name is used as it is rather than looked up.
        first = Difference{index < 0 ? std::string(what)
                                     : Messages::Text(what, {{"index", std::to_string(index)}}),
                           recorded, value};
    };
    check("Brake", -1, f.Result.Brake, now.Brake);
    check("Power", -1, f.Result.Power, now.Power);
    check("Reverser", -1, f.Result.Reverser, now.Reverser);
    check("ConstantSpeed", -1, f.Result.ConstantSpeed, now.ConstantSpeed);
    // Compares all 1024 bytes at once, so the slot by slot search runs just when a slot is known
    // to differ.
    if (!first && std::memcmp(f.ExitPanel.data(), _panel.data(), sizeof(_panel)) != 0) {
        for (int i = 0; i < 256; ++i) check("replay.output.panel", i, f.ExitPanel[i], _panel[i]);
    }
    if (!first && std::memcmp(f.ExitSound.data(), _sound.data(), sizeof(_sound)) != 0) {
        for (int i = 0; i < 256; ++i) check("replay.output.sound", i, f.ExitSound[i], _sound[i]);
    }
    if (!first) return;
    ++_outcome.DivergedFrames;
    // Written once for the whole replay; later diverging frames raise the count and leave this as
    // it is.
    if (!_outcome.First) {
        _outcome.First = ReplayDivergence{index,         f.State.Time,    f.State.Location,
                                          first->Output, first->Recorded, first->Now};
    }
}

// Must run after Run has stored a cut-short reason, because an ending already set is kept. The
// disposal comes next, so its text and log lines join those left since the last frame.
void ReplayDrive::Finish() {
    if (!_disposed && _outcome.Ending.empty()) {
        // Whole blocks to the end, but no Dispose: the process ended without closing the run.
        _outcome.Ending = Messages::Text("replay.no_dispose");
    }
    if (!_disposed) {
        if (_plugin.Dispose) _plugin.Dispose();
        Noted(Messages::Text("replay.replay_disposes"), _plugin.Dispose != nullptr);
    }
    _head.FinalCalls.swap(_calls);
    _head.FinalLog.swap(_lines);
}

}  // namespace

// Tries each name in both folders before the next name. For /p/traces/a.trace and Ats.dll the
// order is /p/traces/Ats.dll, /p/Ats.dll, then, outside Windows, the same two with Ats.so.
std::string TraceReplay::RecordedPlugin(const std::string& tracePath, const TraceHeader& header) {
    // Made absolute first, as a bare trace name would give "." and the folder above could not be
    // reached by cutting the text.
    const std::string folder = FolderOf(PlatformFolder::Absolute(tracePath));
    std::vector<std::string> names = {header.PluginName};
#if !defined(_WIN32)
    // Natively the built library is a .so that the Recorder loaded under the DLL's name.
    const size_t dot = header.PluginName.find_last_of('.');
    if (dot != std::string::npos) names.push_back(header.PluginName.substr(0, dot) + ".so");
#endif
    for (const std::string& name : names) {
        for (const std::string& candidate :
             {folder + PlatformFolder::Separator() + name,
              FolderOf(folder) + PlatformFolder::Separator() + name}) {
            if (PlatformFolder::IsFile(candidate)) return candidate;
        }
    }
    return std::string();
}

ReplayOutcome TraceReplay::Run(const std::string& tracePath, const Options& options,
                               RunObserver& observer) {
    std::string error;
    TraceFileSource source(tracePath, error);
    if (!source.IsOpen()) {
        throw HostTraceError(Messages::Text("replay.error.trace_unreadable", {{"reason", error}}));
    }
    ReplayOutcome outcome;
    try {
        TraceReader reader(source);
        TraceRecord record;
        TraceReader::Step step = reader.Next(record);
        bool haveHeader = false;
        // Stops at the first record of another kind and leaves it in `record`, where the replay
        // loop below picks it up.
        for (; step == TraceReader::Step::Record; step = reader.Next(record)) {
            if (record.Kind == TraceKind::Header) {
                outcome.Header = record.Header;
                haveHeader = true;
            } else if (record.Kind == TraceKind::SettingsFile ||
                       record.Kind == TraceKind::SettingsOmitted) {
                // Omitted files are kept too, so that they are compared, but they are not written
                // into the copy further down.
                outcome.RecordedSettings.push_back(record.Settings);
            } else {
                break;
            }
        }
        // Without its header record a trace names no plug-in and holds no call: nothing to replay.
        if (!haveHeader) {
            const std::string ending = step == TraceReader::Step::CutShort
                                           ? " (" + reader.CutShortReason() + ")"
                                           : std::string();
            throw HostTraceError(
                Messages::Text("replay.error.no_header", {{"path", tracePath},
                                                          {"size", std::to_string(source.Size())},
                                                          {"ending", ending}}));
        }
        std::string plugin =
            options.Plugin.empty() ? RecordedPlugin(tracePath, outcome.Header) : options.Plugin;
        if (plugin.empty()) {
            throw HostPluginLoadError(
                Messages::Text("replay.error.no_plugin",
                               {{"plugin", outcome.Header.PluginName}, {"trace", tracePath}}));
        }
        // Needed before the working directory changes below, after which a relative path would
        // lead elsewhere.
        plugin = PlatformFolder::Absolute(plugin);
        outcome.Differences =
            ReplayDifferences::Find(outcome.Header, outcome.RecordedSettings, plugin,
                                    FolderOf(plugin), options.SettingsFromTrace);
        std::vector<VehicleFile> files;
        if (options.SettingsFromTrace) {
            for (const TraceSettingsFile& f : outcome.RecordedSettings) {
                if (!f.Omitted) {
                    files.push_back(VehicleFile{f.Name, f.Bytes, VehicleFileOrigin::Scenario,
                                                Messages::Text("replay.settings_note")});
                }
            }
        }
        VehicleFolder folder(plugin, files);
        RunRecord head;
        head.PluginFileName = VehicleFolder::PluginFileName(plugin);
        head.PluginShownName = VehicleFolder::PluginOwnName(plugin);
        head.PluginPath = plugin;
        head.PluginFolder = folder.SourcePath();
        head.Settings = folder.Settings();
        head.OtherFileCount = folder.OtherFileCount();
        // The variable and the directory are set before the library loads, so its start-up code
        // already sees them. Declared after the folder, both are put back before the folder object
        // is destroyed.
        ScopedVariable log("MIRAVEL_LOG", folder.LogPath());
        ScopedDirectory directory(folder.VehiclePath());
        LogFollower follower(folder.LogPath(), folder.VehiclePath());
        {
            // The block ends the library's life before the last log read, so lines written while
            // it goes away are still caught.
            HostPluginLibrary library(folder.PluginPath(), plugin);
            head.MissingExports = library.Missing();
            // A library without the export is shown with version 0x20000.
            head.PluginVersion = library.GetPluginVersion ? library.GetPluginVersion() : 0x20000;
            ReplayDrive drive(library, follower, observer, head, outcome, folder.VehiclePath());
            for (; step == TraceReader::Step::Record; step = reader.Next(record))
                drive.Call(record);
            // Replaces an ending left by a Stopped record, and comes before Finish so that the
            // reason is not taken for a missing Dispose.
            if (step == TraceReader::Step::CutShort) outcome.Ending = reader.CutShortReason();
            drive.Finish();
            // Without a frame nothing has started the observer yet, and Finished must not come
            // first.
            if (!drive.Started()) observer.Started(head);
        }
        follower.ReadInto(head.FinalLog);
        observer.Finished(head);
    } catch (const TraceError& e) {
        // Damage may be met in mid-replay: the observer then has had frames but gets no Finished,
        // and no outcome is returned.
        throw HostTraceError(
            Messages::Text("replay.error.damaged", {{"path", tracePath}, {"reason", e.what()}}));
    }
    return outcome;
}
