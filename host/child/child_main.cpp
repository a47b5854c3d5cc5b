/*
 * Runs one scenario in the child process and reports it through shared memory. Run refuses a block
 * whose head or input does not hold together, then lets ScenarioRunner::Drive call a local
 * observer, which turns the start, the frames and the end into messages for the sender. An
 * exception from the drive becomes a failure message.
 */
#include "host/child/child_main.h"

#include "host/child/child_input.h"
#include "host/child/child_sender.h"
#include "host/child/child_shared.h"
#include "host/child/run_stream.h"
#include "host/messages/messages.h"
#include "host/run/plugin_library.h"
#include "host/run/scenario_runner.h"
#include "runtime/ats_errors.h"

bool ChildMain::IsChild(const std::vector<std::string>& arguments) {
    return !arguments.empty() && PlatformChildChannel::Names(arguments[0]);
}

int ChildMain::Run(const std::vector<std::string>& arguments) {
    std::string reason;
    std::unique_ptr<PlatformChildChannel> channel =
        IsChild(arguments) ? PlatformChildChannel::Open(arguments[0], reason) : nullptr;
    // Checked before the head is read; the subtraction below also relies on it not to wrap.
    if (!channel || channel->SharedSize() < sizeof(ChildShared)) return 2;
    ChildShared& shared = *static_cast<ChildShared*>(channel->Shared());
    const uint32_t capacity = shared.RingCapacity;
    // Ring positions come from masking with capacity - 1, which needs a power of two: 128 & 127 is
    // 0 and passes, 192 & 191 is 128 and fails.
    if (shared.Magic != ChildShared::kMagic || capacity < 2 * ChildSender::kMostInPlace ||
        (capacity & (capacity - 1)) != 0 ||
        channel->SharedSize() - sizeof(ChildShared) <
            static_cast<uint64_t>(shared.InputLength) + capacity) {
        return 2;
    }
    RunPlace place;
    Scenario scenario;
    MessageLanguage language = MessageLanguage::English;
    if (!ChildInput::Decode(shared.Input(), shared.InputLength, place, scenario, language)) {
        return 2;
    }
    Messages::Scope speaking(language);

    ChildCallRecorder recorder(shared);
    ChildSender sender(*channel, shared);
    // Hands the run's parts to the parent as they come.
    class Streaming : public RunObserver {
      public:
        explicit Streaming(ChildSender& sender) : _sender(sender) {}
        void Started(const RunRecord& head) override { _sender.Send(RunStream::Head(head)); }
        void Frame(size_t, const FrameRecord& frame) override {
            if (RunStream::Repeats(frame, _last)) {
                // Room and Sent must get the same size with nothing sent between them: Sent works
                // out from it again whether the bytes were written aside and still need copying
                // into the ring.
                RunStream::ShortFrame(frame, _sender.Room(RunStream::kShortFrame));
                _sender.Sent(RunStream::kShortFrame);
                return;
            }
            RunStream::Frame(frame, _frame);
            _sender.Send(_frame.Data(), _frame.Size());
        }
        void Finished(const RunRecord& head) override { _sender.Send(RunStream::End(head)); }

      private:
        ChildSender& _sender;
        ByteWriter _frame;  // each frame's message, its room kept
        RunStream::LastFrame _last;
    } streaming(sender);
    RunRecord record;
    RunOptions options;
    options.Watch = &recorder;
    options.CaptureAudio = !place.CapturePath.empty();
    try {
        ScenarioRunner::Drive(place, scenario, record, streaming, options);
    } catch (const HostPluginLoadError& e) {
        // The parent throws both plug-in kinds as HostPluginLoadError, the other kinds as
        // AtsIoError.
        sender.Send(RunStream::Failure(e.NotForThisHost
                                           ? RunStream::FailureKind::PluginNotForThisHost
                                           : RunStream::FailureKind::PluginLoad,
                                       e.what()));
    } catch (const AtsError& e) {
        sender.Send(RunStream::Failure(RunStream::FailureKind::Io, e.what()));
    } catch (const std::exception& e) {
        sender.Send(RunStream::Failure(RunStream::FailureKind::Other, e.what()));
    }
    sender.Flush();
    // Also reached after a failure message: that message, not the status, carries the error.
    return 0;
}
