/*
 * Passes bytes through a circular buffer whose two positions are ever-growing counts, reduced
 * modulo the capacity only to index. Both appends go through Put and differ in the room they
 * leave. The reader peeks first and consumes after, since consuming lets the writer overwrite
 * those bytes.
 */
#include "recorder/recorder_ring.h"

#include <cstring>

RecorderRing::RecorderRing(size_t capacity) : _bytes(new uint8_t[capacity]), _capacity(capacity) {}

bool RecorderRing::Put(const uint8_t* data, size_t size, size_t keepFree) {
    const uint64_t head = _head.load(std::memory_order_relaxed);
    const uint64_t tail = _tail.load(std::memory_order_acquire);
    const size_t free = _capacity - static_cast<size_t>(head - tail);
    if (size + keepFree > free) return false;
    const size_t at = static_cast<size_t>(head % _capacity);
    // Splits a copy at the buffer's end: with capacity 256, at 250 and size 10, six bytes go there
    // and four to the start.
    const size_t first = size < _capacity - at ? size : _capacity - at;
    std::memcpy(_bytes.get() + at, data, first);
    std::memcpy(_bytes.get(), data + first, size - first);
    // Release after both copies: a reader that sees the new count also sees the bytes.
    _head.store(head + size, std::memory_order_release);
    return true;
}

bool RecorderRing::Append(const uint8_t* data, size_t size) {
    return Put(data, size, Reserve);
}

bool RecorderRing::AppendReserved(const uint8_t* data, size_t size) {
    return Put(data, size, 0);
}

size_t RecorderRing::Available() const {
    return static_cast<size_t>(_head.load(std::memory_order_acquire) -
                               _tail.load(std::memory_order_relaxed));
}

void RecorderRing::Peek(size_t skip, uint8_t* out, size_t size) const {
    const size_t at =
        static_cast<size_t>((_tail.load(std::memory_order_relaxed) + skip) % _capacity);
    const size_t first = size < _capacity - at ? size : _capacity - at;
    std::memcpy(out, _bytes.get() + at, first);
    std::memcpy(out + first, _bytes.get(), size - first);
}

uint8_t RecorderRing::PeekByte(size_t skip) const {
    return _bytes[static_cast<size_t>((_tail.load(std::memory_order_relaxed) + skip) % _capacity)];
}

void RecorderRing::Consume(size_t size) {
    _tail.store(_tail.load(std::memory_order_relaxed) + size, std::memory_order_release);
}
