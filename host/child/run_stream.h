// RunStream: the messages an isolated run's child sends its parent while it runs, and the
// parent's reading of them back into the run's record:
//   head     once, before the first frame (RunObserver::Started): the plug-in's version and the
//            exports it lacks;
//   frame    after each frame (RunObserver::Frame), with what the train passed before it;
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
    static std::string End(const RunRecord& head);
    static std::string Failure(FailureKind kind, const std::string& message);

    class Reader {
      public:
        Reader(RunRecord& head, RunObserver& observer) : _record(head), _observer(observer) {}

        // Takes every whole message in `bytes` (appended to what was left of the last call).
        // Returns false when a message is damaged; nothing after it is read then.
        bool Feed(const std::string& bytes);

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

        RunRecord& _record;
        RunObserver& _observer;
        FrameRecord _frame;  // reused from frame to frame
        size_t _frames = 0;
        size_t _logLines = 0;
        bool _started = false;
        std::function<void()> _onStart;
        std::string _buffer;
        bool _damaged = false;
        bool _ended = false;
        bool _failed = false;
        FailureKind _failureKind = FailureKind::Other;
        std::string _failureMessage;
        std::function<void(int32_t)> _frameRead;
    };

    RunStream() = delete;
};
