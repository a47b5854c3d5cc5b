// DebugChannelListener: what this process writes to the Windows debugger channel
// (OutputDebugString), received as a debug-output viewer receives it: through the system-wide
// buffer "DBWIN_BUFFER" and its two events, which OutputDebugString fills when no debugger is
// attached. Windows builds only.
//
// A thread of its own takes every message as it comes and hands the buffer back at once, so a
// writer never waits; messages of other processes (other tests writing errors meanwhile) are
// dropped. One listener at a time per session; it stops listening when destroyed.
#pragma once

#if defined(_WIN32)

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DebugChannelListener {
  public:
    DebugChannelListener();
    ~DebugChannelListener();
    DebugChannelListener(const DebugChannelListener&) = delete;
    DebugChannelListener& operator=(const DebugChannelListener&) = delete;

    // False when the channel's objects could not be made (another viewer holds them).
    bool IsListening() const { return _listening; }

    // Waits up to `timeout` for a message of this process that contains `part`; the messages
    // of this process received so far when none does.
    bool WaitFor(const std::string& part, std::chrono::milliseconds timeout);
    std::vector<std::string> Messages();

  private:
    void Listen();

    void* _buffer = nullptr;  // HANDLE of the mapping
    void* _view = nullptr;
    void* _bufferReady = nullptr;  // HANDLE
    void* _dataReady = nullptr;    // HANDLE
    bool _listening = false;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::condition_variable _received;
    std::vector<std::string> _messages;
    std::thread _thread;
};

#endif
