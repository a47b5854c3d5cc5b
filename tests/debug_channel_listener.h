// DebugChannelListener: what this process writes to the Windows debugger channel
// (OutputDebugString), as a debug-output viewer receives it (PlatformDebugChannel). Windows
// builds only.
//
// A thread of its own takes every message as it comes, so a writer never waits; messages of other
// processes are dropped. One listener at a time on the machine (the tests that make one share the
// ctest lock debug_channel); it stops listening when destroyed. Used by the tests on the thread
// that made it; WaitFor and Messages from that thread, the messages are copies.
#pragma once

#if defined(_WIN32)

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform_debug_channel.h"

class DebugChannelListener {
  public:
    DebugChannelListener();
    ~DebugChannelListener();
    DebugChannelListener(const DebugChannelListener&) = delete;
    DebugChannelListener& operator=(const DebugChannelListener&) = delete;

    // False when the channel could not be had (another viewer holds it).
    bool IsListening() const { return _channel.Opened() == PlatformDebugChannel::State::Listening; }

    // Waits up to `timeout` for a message of this process that contains `part`.
    bool WaitFor(const std::string& part, std::chrono::milliseconds timeout);
    // The messages of this process received so far.
    std::vector<std::string> Messages();

  private:
    void Listen();

    PlatformDebugChannel _channel;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::condition_variable _received;
    std::vector<std::string> _messages;
    std::thread _thread;
};

#endif
