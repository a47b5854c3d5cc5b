// ChildSender: the child's side of the run stream. Each message is copied into the pending
// area of the shared block (ChildShared) and the area goes through the pipe when it is full or
// 50 ms after it was last sent (the clock is read every kClockEvery messages, not for each): a
// frame costs a copy, not a system call, and the parent still sees the run as it goes. The
// call and the time a crash report names are not in these messages (ChildCallRecorder keeps
// them in the block), so the flush's timing never changes them. What is pending when the child dies
// stays readable in the block.
//
// Child only, on the run's thread; borrows the channel and the block for its life.
#pragma once

#include <chrono>
#include <string>

#include "host/child/child_shared.h"
#include "platform/platform_child_channel.h"

class ChildSender {
  public:
    ChildSender(PlatformChildChannel& channel, ChildShared& shared)
        : _channel(channel), _shared(shared) {}

    void Send(const std::string& message) { Send(message.data(), message.size()); }
    void Send(const char* message, size_t size);
    // The room for a message of `size` bytes (at most the pending area's) in the pending area,
    // to be written there and then sent with Sent(size): a message written in place costs no
    // copy.
    char* Room(size_t size) {
        if (_shared.PendingLength + size > _shared.PendingCapacity) Flush();
        return _shared.Pending() + _shared.PendingLength;
    }
    void Sent(size_t size) {
        // The bytes are in the area before its length counts them: a parent reading the area
        // after a crash sees whole messages only.
        ChildShared::Store(_shared.PendingLength,
                           _shared.PendingLength + static_cast<uint32_t>(size));
        if (++_sinceClock >= kClockEvery) FlushIfDue();
    }
    // Sends what is pending now.
    void Flush();

  private:
    // Sends what is pending when the last sending is 50 ms ago.
    void FlushIfDue();

    PlatformChildChannel& _channel;
    ChildShared& _shared;
    static constexpr uint32_t kClockEvery = 16;

    uint64_t _sent = 0;        // bytes through the pipe so far
    uint32_t _sinceClock = 0;  // messages since the clock was last read
    std::chrono::steady_clock::time_point _lastFlush = std::chrono::steady_clock::now();
};
