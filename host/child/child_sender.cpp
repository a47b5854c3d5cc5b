#include "host/child/child_sender.h"

#include <chrono>
#include <cstring>
#include <thread>

void ChildSender::Send(const char* message, size_t size) {
    while (size > 0 && _parentThere) {
        // As much as the ring holds at once; the rest after the parent has taken it.
        const size_t piece = size < _capacity ? size : static_cast<size_t>(_capacity);
        if (_written + piece - _taken > _capacity) WaitForRoom(piece);
        Put(message, piece);
        _written += piece;
        ChildShared::Store(_shared.Written, _written);
        if (_written - _wokenAt >= _capacity / 2) Wake();
        message += piece;
        size -= piece;
    }
}

void ChildSender::Put(const char* bytes, size_t size) {
    const size_t at = static_cast<size_t>(_written & (_capacity - 1));
    const size_t first = size < _capacity - at ? size : static_cast<size_t>(_capacity - at);
    std::memcpy(_ring + at, bytes, first);
    if (first < size) std::memcpy(_ring, bytes + first, size - first);
}

void ChildSender::WaitForRoom(size_t size) {
    _taken = ChildShared::Load(_shared.Taken);
    if (_written + size - _taken <= _capacity) return;
    Wake();
    // The parent takes whenever it wakes; it ends this process itself when it stops reading, so
    // the wait ends either way. A parent that is gone all the same (the pipe refuses the byte
    // that would wake it) is not waited for.
    for (unsigned naps = 1; _parentThere; ++naps) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _taken = ChildShared::Load(_shared.Taken);
        if (_written + size - _taken <= _capacity) return;
        if (naps % 100 == 0) Wake();
    }
}

void ChildSender::Wake() {
    _wokenAt = _written;
    const char byte = 0;
    if (_parentThere && !_channel.Write(&byte, 1)) _parentThere = false;
}
