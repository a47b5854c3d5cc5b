// RecorderRing: the bytes of records on their way from the host's thread to the writer thread:
// one ring of fixed size, written by one producer and read by one consumer, without locks and
// without allocating after construction. The producer never waits: when a record does not fit,
// Append fails and the Recorder stops recording (a small reserve stays free for the record that
// says so).
//
// The Recorder creates one per trace at Load (the host's thread) and destroys it at Dispose,
// after the writer thread has ended. Producer: the host's thread (Append, AppendReserved).
// Consumer: the writer thread (Available, Peek, Consume).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class RecorderRing {
  public:
    // Bytes kept free for the record that ends a recording.
    static constexpr size_t Reserve = 64;

    explicit RecorderRing(size_t capacity);

    // Appends `size` bytes whole, or nothing when fewer than `size` + Reserve are free.
    bool Append(const uint8_t* data, size_t size);
    // Appends into the reserve too (the last record of a recording); false when even that is
    // full.
    bool AppendReserved(const uint8_t* data, size_t size);

    // The number of bytes written and not yet consumed.
    size_t Available() const;
    // Copies `size` bytes starting `skip` bytes past the oldest unconsumed byte; the caller
    // asks for no more than Available.
    void Peek(size_t skip, uint8_t* out, size_t size) const;
    uint8_t PeekByte(size_t skip) const;
    void Consume(size_t size);

    size_t Capacity() const { return _capacity; }

  private:
    bool Put(const uint8_t* data, size_t size, size_t keepFree);

    std::unique_ptr<uint8_t[]> _bytes;
    size_t _capacity;
    // Counts of bytes ever written and consumed; their difference is what the ring holds.
    alignas(64) std::atomic<uint64_t> _head{0};
    alignas(64) std::atomic<uint64_t> _tail{0};
};
