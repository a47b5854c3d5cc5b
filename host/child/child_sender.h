// ChildSender: the child's side of the run stream. Each message is written into the ring of the
// shared block (ChildShared) and counted in its Written once whole, so a frame costs a copy and a
// store, not a system call; the parent reads the ring in place. The parent looks at the ring
// at least every 50 ms on its own; a byte through the pipe wakes it sooner each time another half
// of the ring has been written, so that it takes the bytes before the ring is full. When the ring
// is full all the same, the child waits in naps of a millisecond for the parent to take. The
// call and the time a crash report names are not in these messages (ChildCallRecorder keeps them
// in the block). What the child wrote before it died stays readable in the ring.
//
// Child only, on the run's thread; borrows the channel and the block for its life.
#pragma once

#include <cstdint>
#include <string>

#include "host/child/child_shared.h"
#include "platform/platform_child_channel.h"

class ChildSender {
  public:
    ChildSender(PlatformChildChannel& channel, ChildShared& shared)
        : _channel(channel),
          _shared(shared),
          _ring(shared.Ring()),
          _capacity(shared.RingCapacity),
          _written(shared.Written),
          _taken(shared.Written),
          _wokenAt(shared.Written) {}

    // Sends a message of any size; one longer than the ring goes in pieces as the parent takes.
    void Send(const std::string& message) { Send(message.data(), message.size()); }
    void Send(const char* message, size_t size);

    // Room for a message of `size` bytes (at most kMostInPlace), to be written there and then
    // counted with Sent(size): a message written in place costs no copy of its own.
    static constexpr size_t kMostInPlace = 64;
    char* Room(size_t size) {
        const size_t at = static_cast<size_t>(_written & (_capacity - 1));
        if (_written + size - _taken > _capacity) WaitForRoom(size);
        // Where the message would wrap round the ring's end it is written aside and copied.
        return _capacity - at >= size ? _ring + at : _aside;
    }
    void Sent(size_t size) {
        const size_t at = static_cast<size_t>(_written & (_capacity - 1));
        if (_capacity - at < size) Put(_aside, size);
        _written += size;
        // The bytes are in the ring before Written counts them: the parent, and the parent after
        // a crash, read whole messages only.
        ChildShared::Store(_shared.Written, _written);
        if (_written - _wokenAt >= _capacity / 2) Wake();
    }
    // Wakes the parent for what is written so far.
    void Flush() { Wake(); }

    // False once the parent is gone: what is sent after that is lost.
    bool ParentThere() const { return _parentThere; }

  private:
    // Copies `size` bytes into the ring at the written end, round its end where they reach it
    // (the room is there).
    void Put(const char* bytes, size_t size);
    // Waits until the parent has taken enough for `size` more bytes (at most the ring's).
    void WaitForRoom(size_t size);
    void Wake();

    PlatformChildChannel& _channel;
    ChildShared& _shared;
    char* const _ring;
    const uint64_t _capacity;
    uint64_t _written;  // what Written says
    uint64_t _taken;    // Taken when last read: the parent has taken at least this
    uint64_t _wokenAt;  // Written when the parent was last woken
    bool _parentThere = true;
    char _aside[kMostInPlace];
};
