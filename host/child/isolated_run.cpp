#include "host/child/isolated_run.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include "host/child/child_input.h"
#include "host/child/child_shared.h"
#include "host/child/run_stream.h"
#include "host/messages/messages.h"
#include "host/run/plugin_identity.h"
#include "host/run/plugin_library.h"
#include "host/run/plugin_settings_files.h"
#include "host/settings/korvane_settings_check.h"
#include "host/settings/miravel_settings_check.h"
#include "host/text/number_text.h"
#include "platform/platform_child_process.h"
#include "platform/platform_environment.h"
#include "platform/platform_folder.h"
#include "platform/platform_interrupt.h"
#include "runtime/ats_errors.h"

namespace {

// The ring of the run's stream: a power of two. At 21 bytes for most frames it holds some
// 50,000 frames; the child wakes the parent at each half of it.
constexpr uint32_t kRingCapacity = 1u << 20;
constexpr int kPollMs = 50;
constexpr const char* kChildMark = "ATSHOST_CHILD";

// The call and its time as the report names them: "Elapse at 24.680 s".
// The call the child is in, or was last in, as the report names it.
std::string CallName(const ChildShared& shared) {
    const int32_t call = ChildShared::Load(shared.Call);
    if (call < 0) return Messages::Text("run.call.starting");
    if (call == static_cast<int32_t>(HostCall::LoadLibrary)) {
        return Messages::Text("run.call.load_library");
    }
    if (call == static_cast<int32_t>(HostCall::UnloadLibrary)) {
        return Messages::Text("run.call.unload_library");
    }
    return Messages::Text("run.call.export", {{"name", HostCallName(static_cast<HostCall>(call))}});
}

// Watches the child's progress. A call that has not returned after the timeout is hung. Out of
// a call the child only runs atshost's own short steps between calls, so a child that has gone
// no further for as long (stopped from outside, or a plug-in that cleared the in-call mark and
// hangs) is stalled; while the child starts and after its last message it is not timed, as its
// process start and end take the system's time, not the plug-in's.
class CallTimer {
  public:
    explicit CallTimer(int timeoutMs) : _timeoutMs(timeoutMs) {}

    enum class Verdict { Going, Hung, Stalled };

    // `taken`: the bytes the parent has read so far (a child waiting for room goes on when they
    // grow); `ended`: the child has sent its last message.
    Verdict Check(const ChildShared& shared, uint64_t taken, bool ended) {
        if (_timeoutMs <= 0) return Verdict::Going;
        auto now = std::chrono::steady_clock::now();
        const uint32_t entered = ChildShared::Load(shared.Entered);
        const bool inCall = ChildShared::Load(shared.InCall) != 0;
        const uint64_t written = ChildShared::Load(shared.Written);
        const bool timed = inCall || (entered != 0 && !ended);
        const bool moved =
            entered != _entered || (!inCall && (written != _written || taken != _taken));
        if (!timed || moved || !_timing) {
            _entered = entered;
            _written = written;
            _taken = taken;
            _since = now;
            _timing = timed;
            return Verdict::Going;
        }
        if (now - _since < std::chrono::milliseconds(_timeoutMs)) return Verdict::Going;
        return inCall ? Verdict::Hung : Verdict::Stalled;
    }

  private:
    int _timeoutMs;
    uint32_t _entered = 0;
    uint64_t _written = 0;
    uint64_t _taken = 0;
    bool _timing = false;
    std::chrono::steady_clock::time_point _since;
};

// What the head holds once the plug-in has started, read in the folder as an in-process run
// reads it: the slot names and the settings mistakes by the settings the plug-in uses.
void StartedHead(const RunPlace& place, RunRecord& record) {
    record.Names = SlotNames::Read(place.VehiclePath, record.PluginFileName);
    record.MiravelSettings = MiravelSettingsCheck::Check(place.VehiclePath, record.PluginFileName);
    record.KorvaneSettings = KorvaneSettingsCheck::Check(place.VehiclePath, record.PluginFileName);
    PluginSettingsFiles::KeepRead(record, PluginIdentity::BeforeRun(place.PluginCopy));
}

// Starts the child with the run's input in the shared block.
std::unique_ptr<PlatformChildProcess> StartChild(const RunPlace& place, const Scenario& scenario,
                                                 const IsolationOptions& isolation) {
    const std::string input = ChildInput::Encode(place, scenario, Messages::Current());
    ChildShared head;
    head.InputLength = static_cast<uint32_t>(input.size());
    head.RingCapacity = kRingCapacity;
    std::string block(reinterpret_cast<const char*>(&head), sizeof head);
    block += input;
    // A child that is not atshost's child (a program that ignores the channel and runs as a
    // parent again) would start children of its own without end: the mark refuses that.
    if (PlatformEnvironment::GetVariable(kChildMark)) {
        throw AtsIoError("atshost's child process cannot start another one");
    }
    std::string reason;
    PlatformEnvironment::SetVariable(kChildMark, std::string("1"));
    std::unique_ptr<PlatformChildProcess> child = PlatformChildProcess::Start(
        isolation.Program, {}, block.size() + kRingCapacity, block, reason);
    PlatformEnvironment::SetVariable(kChildMark, std::nullopt);
    if (!child) {
        throw AtsIoError("atshost cannot start the process that runs the plug-in: " + reason);
    }
    return child;
}

// The parent's side of one isolated run, from the child's start to its end.
class ParentSide {
  public:
    ParentSide(PlatformChildProcess& child, const RunPlace& place, RunRecord& record,
               RunObserver& observer, const RunOptions& options,
               const std::optional<RecorderInCopy>& recorder)
        : _child(child),
          _shared(*static_cast<ChildShared*>(child.Shared())),
          _place(place),
          _record(record),
          _observer(observer),
          _options(options),
          _recorder(recorder),
          _reader(record, observer) {
        // The child has run Initialize: the settings in the folder are those the plug-in uses.
        _reader.OnStart([this] {
            StartedHead(_place, _record);
            _observer.Started(_record);
        });
        if (options.FrameDone) _reader.OnFrame(options.FrameDone);
    }

    // Damaged: the child wrote over the ring or its count (a plug-in gone wild), so the stream
    // can no longer be read and the child, which waits for room in the ring, is ended.
    enum class Ending { Closed, Hung, Stalled, Interrupted, Damaged };

    // Reads the stream until the child closes the pipe, a call hangs or a request to stop
    // comes. The pipe's bytes only wake the parent; the stream is in the ring, read at each
    // wake and at least every kPollMs.
    Ending Follow(int callTimeoutMs) {
        CallTimer timer(callTimeoutMs);
        std::string bytes;  // its room kept from read to read
        for (;;) {
            bytes.clear();
            const PlatformChildProcess::ReadResult got = _child.Read(bytes, kPollMs);
            if (got == PlatformChildProcess::ReadResult::Closed) return AfterClosing(timer);
            const std::optional<Ending> end =
                Look(timer, got == PlatformChildProcess::ReadResult::Waiting);
            if (end) return *end;
        }
    }

    // One look at the child after a wake: what the ring holds goes to the reader; then whether
    // the run ends here and how, the call timer asked only when the wake was the poll's own.
    std::optional<Ending> Look(CallTimer& timer, bool timed) {
        TakeFromRing();
        if (_damaged) return Ending::Damaged;
        // A console's Ctrl-C reaches the child too: a child ended by it was interrupted.
        if (PlatformInterrupt::Requested()) return Ending::Interrupted;
        if (!timed) return std::nullopt;
        switch (timer.Check(_shared, _taken, _reader.Ended() || _reader.Failed())) {
            case CallTimer::Verdict::Hung:
                return Ending::Hung;
            case CallTimer::Verdict::Stalled:
                return Ending::Stalled;
            case CallTimer::Verdict::Going:
                break;
        }
        return std::nullopt;
    }

    // The pipe closes when the child ends, but a plug-in may close it itself and go on: the
    // child's end is waited for as a call is, under the same timer and interrupts.
    Ending AfterClosing(CallTimer& timer) {
        while (!_child.WaitFor(kPollMs)) {
            const std::optional<Ending> end = Look(timer, true);
            if (end) return *end;
        }
        const std::optional<Ending> end = Look(timer, false);
        return end ? *end : Ending::Closed;
    }

    // After the child's end: what the ring still holds; a run that could not start throws its
    // error.
    void TakeTheRest() {
        TakeFromRing();
        if (!_reader.Failed()) return;
        if (_reader.Failure() == RunStream::FailureKind::PluginLoad ||
            _reader.Failure() == RunStream::FailureKind::PluginNotForThisHost) {
            throw HostPluginLoadError(
                _reader.FailureMessage(),
                _reader.Failure() == RunStream::FailureKind::PluginNotForThisHost);
        }
        throw AtsIoError(_reader.FailureMessage());
    }

    bool EndedWell(const PlatformChildProcess::Ending& end) const {
        return !_damaged && _reader.Ended() && end.Exited && end.Code == 0;
    }

    // The end for the observer, however the run ended; the capture is read during the call.
    void Finish() {
        if (!_reader.Started()) {
            StartedHead(_place, _record);
            _observer.Started(_record);
        }
        if (_record.AudioCaptured) _record.AudioPath = _place.CapturePath;
        // The traces a Recorder wrote, even those of a run whose plug-in crashed.
        if (_recorder && !_options.TracesFolder.empty()) {
            _record.Traces = _recorder->CopyTracesOut(_options.TracesFolder, _record.TracesProblem);
        }
        _observer.Finished(_record);
        _record.AudioPath.clear();
    }

    // The report's line for a child that died or hung, with the log lines of the call that
    // failed, which the child had no time to read.
    std::string Failure(Ending ending, const PlatformChildProcess::Ending& end, int callTimeoutMs) {
        std::vector<std::string> all = ScenarioRunner::LogLines(_place);
        for (size_t i = _reader.LogLines(); i < all.size(); ++i) _record.FinalLog.push_back(all[i]);
        _record.AudioCaptured = false;
        const std::string call = CallName(_shared);
        const std::string time = NumberText::Seconds(ChildShared::Load(_shared.Time));
        if (_damaged) return Messages::Text("run.damaged", {{"call", call}, {"time", time}});
        if (ending == Ending::Hung || ending == Ending::Stalled) {
            return Messages::Text(
                ending == Ending::Hung ? "run.hung" : "run.stalled",
                {{"call", call}, {"time", time}, {"limit", NumberText::Seconds(callTimeoutMs)}});
        }
        const bool inCall = ChildShared::Load(_shared.InCall) != 0;
        return Messages::Text(inCall ? "run.crashed_in" : "run.crashed_after",
                              {{"cause", end.Cause}, {"call", call}, {"time", time}});
    }

  private:
    PlatformChildProcess& _child;
    ChildShared& _shared;
    const RunPlace& _place;
    RunRecord& _record;
    RunObserver& _observer;
    const RunOptions& _options;
    const std::optional<RecorderInCopy>& _recorder;
    // Hands what the child has written since the last time to the reader, and gives the room
    // back to the child. A count in the head that the child cannot have reached (a plug-in that
    // wrote over the block) ends the reading: the run then did not end well.
    void TakeFromRing() {
        if (_damaged) return;
        const ChildShared::Readable r =
            ChildShared::ReadableAfter(_child.Shared(), _child.SharedSize(), kRingCapacity, _taken);
        _damaged =
            r.Damaged || !_reader.Feed(r.Data[0], r.Size[0]) || !_reader.Feed(r.Data[1], r.Size[1]);
        _taken = r.Written;
        ChildShared::Store(_shared.Taken, _taken);
    }

    RunStream::Reader _reader;
    uint64_t _taken = 0;  // bytes of the stream read out of the ring
    bool _damaged = false;
};

}  // namespace

RunRecord IsolatedRun::Run(const std::string& pluginPath, const Scenario& scenario,
                           const std::vector<VehicleFile>& files, RunObserver& observer,
                           const RunOptions& options, const IsolationOptions& isolation) {
    RunRecord record;
    VehicleFolder folder(PlatformFolder::Absolute(pluginPath), files);
    const std::optional<RecorderInCopy> recorder = ScenarioRunner::Head(folder, pluginPath, record);
    const RunPlace place = ScenarioRunner::PlaceIn(folder, pluginPath, options.CaptureAudio);
    std::unique_ptr<PlatformChildProcess> child = StartChild(place, scenario, isolation);
    ParentSide parent(*child, place, record, observer, options, recorder);
    const ParentSide::Ending ending = parent.Follow(isolation.CallTimeoutMs);
    if (ending != ParentSide::Ending::Closed) child->Kill();
    const PlatformChildProcess::Ending end = child->Wait();
    if (ending == ParentSide::Ending::Interrupted) {
        parent.Finish();
        folder.Remove(record.FolderLeft);
        throw HostRunInterrupted(ScenarioRunner::InterruptedText(record));
    }
    parent.TakeTheRest();
    if (ending == ParentSide::Ending::Closed && parent.EndedWell(end)) {
        parent.Finish();
        folder.Remove(record.FolderLeft);
        return record;
    }
    // The crash's line is the run's verdict: in the record before the observer's Finished.
    record.Crash = parent.Failure(ending, end, isolation.CallTimeoutMs);
    parent.Finish();
    folder.Remove(record.FolderLeft);
    return record;
}
