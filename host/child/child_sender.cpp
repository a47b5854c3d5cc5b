#include "host/child/child_sender.h"

#include <cstring>

void ChildSender::Send(const char* message, size_t size) {
    uint32_t pending = _shared.PendingLength;
    if (pending + size > _shared.PendingCapacity) {
        Flush();
        pending = 0;
    }
    if (size > _shared.PendingCapacity) {
        // Larger than the area: straight through the pipe.
        _channel.Write(message, size);
        _sent += size;
        ChildShared::Store(_shared.PendingStart, _sent);
        return;
    }
    std::memcpy(_shared.Pending() + pending, message, size);
    Sent(size);
}

void ChildSender::FlushIfDue() {
    _sinceClock = 0;
    if (std::chrono::steady_clock::now() - _lastFlush > std::chrono::milliseconds(50)) Flush();
}

void ChildSender::Flush() {
    _lastFlush = std::chrono::steady_clock::now();
    uint32_t pending = _shared.PendingLength;
    if (pending == 0) return;
    _channel.Write(_shared.Pending(), pending);
    _sent += pending;
    // The parent, after a crash, takes from the area only what lies past what it received: the
    // area is emptied before it moves on, so that a death between the two stores shows nothing
    // twice.
    ChildShared::Store(_shared.PendingLength, 0u);
    ChildShared::Store(_shared.PendingStart, _sent);
}
