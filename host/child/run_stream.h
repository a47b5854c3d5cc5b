// RunStream: the messages an isolated run's child sends its parent while it runs, and the
// parent's reading of them back into the run's record:
//   head     once, before the first frame (RunObserver::Started): the plug-in's version and the
//            exports it lacks;
//   frame    after each frame (RunObserver::Frame), with what the train passed before it;
//   repeat   a frame in short form: its time, location and speed only, when its handles are the
//            previous frame's and it has no changes, calls, log lines or passed objects (most
//            frames of a long run), so that such a frame costs a third of the bytes;
//   end      after Dispose and the unloading (RunObserver::Finished): the calls and log lines
//            after the last frame, and whether audio was captured;
//   failure  instead of the rest when the run could not start (the plug-in cannot be loaded,
//            the log cannot be read): the kind and the message.
// Each message is a kind byte and a 32-bit length before its body (ByteWriter's form), so the
// reader takes whole messages from a stream cut anywhere and leaves a cut one for later.
//
// The writer's functions are plain. The reader is fed bytes as they come, on the parent's
// thread: it fills the head of the record it was given and hands each frame to the observer as
// it is read (both borrowed for its life); Started and Finished are the parent's to call.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "host/child/byte_text.h"
#include "host/run/run_observer.h"
#include "host/run/run_record.h"

class RunStream {
  public:
    // PluginNotForThisHost: a library of the other width or without Elapse
    // (HostPluginLoadError::NotForThisHost).
    enum class FailureKind : uint8_t {
        PluginLoad = 1,
        Io = 2,
        Other = 3,
        PluginNotForThisHost = 4
    };

    static std::string Head(const RunRecord& head);
    static std::string Frame(const FrameRecord& frame);
    // The same into `message`, emptied first and kept from frame to frame, so that a frame costs
    // no allocation.
    static void Frame(const FrameRecord& frame, ByteWriter& message);
    // What a writer of frames remembers of the frame it wrote last.
    struct LastFrame {
        bool Written = false;
        AtsHandles Driver{};
        AtsHandles Returned{};
    };
    // The frame into `message` in the short form where `last` allows it, else in full; `last`
    // becomes this frame.
    static void Frame(const FrameRecord& frame, ByteWriter& message, LastFrame& last);
    // The two halves of that, for a writer that puts the short form straight where it goes:
    // whether `frame` may go in the short form after `last` (which becomes `frame`), and the
    // short form's kShortFrame bytes written at `out`.
    // Both inline: they are the cost of nearly every frame of a long run.
    static bool Repeats(const FrameRecord& frame, LastFrame& last) {
        const bool repeats = last.Written && Same(frame.Driver, last.Driver) &&
                             Same(frame.Returned, last.Returned) && frame.PanelChanges.empty() &&
                             frame.SoundChanges.empty() && frame.Calls.empty() &&
                             frame.Log.empty() && frame.Passed.empty();
        if (!repeats) last = {true, frame.Driver, frame.Returned};
        return repeats;
    }
    static constexpr size_t kShortFrame = 1 + 4 + 4 + 8 + 4;
    static void ShortFrame(const FrameRecord& frame, char* out) {
        // The message's form (kind, length, body) written field by field at fixed places.
        static_assert(sizeof frame.Time == 4 && sizeof frame.Location == 8 &&
                      sizeof frame.Speed == 4);
        const uint32_t length = kShortFrame - 5;
        out[0] = 'R';
        std::memcpy(out + 1, &length, 4);
        std::memcpy(out + 5, &frame.Time, 4);
        std::memcpy(out + 9, &frame.Location, 8);
        std::memcpy(out + 17, &frame.Speed, 4);
    }
    static std::string End(const RunRecord& head);
    static std::string Failure(FailureKind kind, const std::string& message);

  private:
    // The four handles alike (the struct holds four 32-bit fields and no padding).
    static bool Same(const AtsHandles& a, const AtsHandles& b) {
        static_assert(sizeof(AtsHandles) == 16);
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

  public:
    class Reader {
      public:
        Reader(RunRecord& head, RunObserver& observer) : _record(head), _observer(observer) {}

        // Takes every whole message in `bytes` (appended to what was left of the last call).
        // Returns false when a message is damaged; nothing after it is read then. Whole messages
        // are read where they lie; only a message cut at the end is kept for the next call.
        bool Feed(const std::string& bytes) { return Feed(bytes.data(), bytes.size()); }
        bool Feed(const char* bytes, size_t size);

        bool Started() const { return _started; }
        bool Ended() const { return _ended; }
        // Frames and log lines read so far.
        size_t Frames() const { return _frames; }
        size_t LogLines() const { return _logLines; }
        bool Failed() const { return _failed; }
        FailureKind Failure() const { return _failureKind; }
        const std::string& FailureMessage() const { return _failureMessage; }
        // Called when the head has been read, before the first frame goes to the observer.
        void OnStart(std::function<void()> started) { _onStart = std::move(started); }
        // Called for each frame as it is read, with its time (the run's progress).
        void OnFrame(std::function<void(int32_t)> frameRead) { _frameRead = std::move(frameRead); }

      private:
        bool Take(char kind, const char* body, size_t size);
        // A frame in the short form (kShortFrame - 5 bytes of body), read field by field.
        bool TakeShort(const char* body);
        // Takes the whole messages at the start of `bytes`: the bytes they take.
        size_t TakeWhole(const char* bytes, size_t size);
        // The bytes the kept message still lacks: its head first, then its body.
        size_t Lacking();

        RunRecord& _record;
        RunObserver& _observer;
        FrameRecord _frame;       // reused from frame to frame
        bool _listsEmpty = true;  // _frame's changes, calls, log lines and passed objects
        size_t _frames = 0;
        size_t _logLines = 0;
        bool _started = false;
        std::function<void()> _onStart;
        std::string _buffer;  // the start of a message cut at the end of a Feed
        bool _damaged = false;
        bool _ended = false;
        bool _failed = false;
        FailureKind _failureKind = FailureKind::Other;
        std::string _failureMessage;
        std::function<void(int32_t)> _frameRead;
    };

    RunStream() = delete;
};
