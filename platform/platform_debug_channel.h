// PlatformDebugChannel: what programs write to the Windows debugger channel (OutputDebugString),
// received as a debug-output viewer receives it. When no debugger is attached to the writer,
// OutputDebugString hands its text to whoever made the system-wide buffer "DBWIN_BUFFER" and its
// events "DBWIN_BUFFER_READY" and "DBWIN_DATA_READY": it waits for the buffer (some seconds at
// most), writes its process id and the text in the system's ANSI code page, and signals the data.
// Making those three objects is listening; only one program can hold them at a time.
//
// Used by `atshost listen` and by the tests that watch what a plug-in writes there. Made, read
// with Next and destroyed on one thread; it stops listening when destroyed. Next copies each
// message out and hands the buffer back at once, so no writer waits on the reader; the messages
// are the caller's, nothing borrowed. POSIX has no such channel: Unavailable there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PlatformDebugChannel {
  public:
    enum class State {
        Listening,      // this object holds the channel
        HeldByAnother,  // a debug-output viewer (or another listener) holds it already
        Unavailable,    // no such channel here (POSIX), or the system refused its objects
    };

    struct Message {
        uint32_t ProcessId = 0;  // the writer's
        std::string Text;        // UTF-8, as written (line ends included)
    };

    PlatformDebugChannel();
    ~PlatformDebugChannel();
    PlatformDebugChannel(const PlatformDebugChannel&) = delete;
    PlatformDebugChannel& operator=(const PlatformDebugChannel&) = delete;

    State Opened() const { return _state; }
    // With Unavailable: the system's reason, when it gave one.
    const std::string& Problem() const { return _problem; }

    // The next message, waiting for it up to `milliseconds`; nothing when none came in that time
    // (or the channel is not listening).
    std::optional<Message> Next(uint32_t milliseconds);

  private:
    struct Objects;
    std::unique_ptr<Objects> _objects;
    State _state = State::Unavailable;
    std::string _problem;
};
