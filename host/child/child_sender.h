// ChildSender: the child's side of the run stream. Each message is copied into the pending
// area of the shared block (ChildShared) and the area goes through the pipe when it is full or
// 50 ms after it was last sent: a frame costs a copy, not a system call, and the parent still
// sees the run as it goes. What is pending when the child dies stays readable in the block.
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

    void Send(const std::string& message);
    // Sends what is pending now.
    void Flush();

  private:
    PlatformChildChannel& _channel;
    ChildShared& _shared;
    uint64_t _sent = 0;  // bytes through the pipe so far
    std::chrono::steady_clock::time_point _lastFlush = std::chrono::steady_clock::now();
};
