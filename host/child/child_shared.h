// ChildShared: the head of the memory an isolated run's parent and child share. The child keeps
// in it the call it is in and the frame's time (ChildCallRecorder, two stores per call, no
// system call), and the run's stream: a ring of RingCapacity bytes after the input, into which
// the child writes its messages and from which the parent reads them in place. Written counts
// the bytes the child has put into the ring, Taken those the parent has read out of it; the child
// writes only into the room between them, so the parent reads what it is given undisturbed. The
// pipe between them carries no stream: a byte now and then wakes the parent, and its closing
// tells the parent that the child is gone. The parent reads the call to time a hung call out and
// to name the call of a crash; after a crash what the child wrote last is still in the ring, so
// no frame is lost.
//
// Layout of the block: ChildShared, then InputLength bytes of input (ChildInput), then
// RingCapacity bytes of ring (a power of two). Fields are read and written with atomic loads and
// stores (both processes map the block); the parent writes the head before the child starts.
// Taken lies in a cache line of its own, apart from the child's fields, so that neither side's
// stores slow the other down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/run/plugin_call_watch.h"

struct ChildShared {
    uint32_t Magic = kMagic;
    uint32_t InputLength = 0;
    uint32_t RingCapacity = 0;
    int32_t Call = -1;     // HostCall, or -1 before the first
    int32_t InCall = 0;    // 1 while the plug-in runs
    uint32_t Entered = 0;  // counts the calls entered: a new call restarts the parent's timer
    int32_t Time = 0;      // the frame's time, ms
    uint64_t Written = 0;  // bytes of the stream the child has put into the ring
    alignas(64) uint64_t Taken = 0;  // bytes of the stream the parent has read out of it

    static constexpr uint32_t kMagic = 0x32434841;  // "AHC2"

    template <typename T>
    static T Load(const T& field) {
        return __atomic_load_n(&field, __ATOMIC_ACQUIRE);
    }
    template <typename T>
    static void Store(T& field, T value) {
        __atomic_store_n(&field, value, __ATOMIC_RELEASE);
    }

    char* Input() { return reinterpret_cast<char*>(this) + sizeof(ChildShared); }
    char* Ring() { return Input() + InputLength; }

    // What the parent may read next: at most two pieces of the ring (the second when the bytes
    // wrap round its end), together `Written - taken` bytes.
    struct Readable {
        bool Damaged = false;  // Written is no count the child could have reached
        const char* Data[2] = {nullptr, nullptr};
        size_t Size[2] = {0, 0};
        uint64_t Written = 0;  // the count the pieces end at
    };
    // The parent's reading of the ring that takes the last `capacity` bytes of a block of
    // `blockSize` bytes, `taken` bytes of the stream read so far. A plug-in that went wild may
    // have written over the whole block, so the ring's place and size are the parent's own and
    // Written is believed only when it lies within a ring's length past `taken`.
    static Readable ReadableAfter(const void* block, size_t blockSize, uint32_t capacity,
                                  uint64_t taken) {
        Readable r;
        const ChildShared& head = *static_cast<const ChildShared*>(block);
        const uint64_t written = Load(head.Written);
        if (written < taken || written - taken > capacity) {
            r.Damaged = true;
            r.Written = taken;
            return r;
        }
        const char* ring = static_cast<const char*>(block) + (blockSize - capacity);
        const size_t at = static_cast<size_t>(taken & (capacity - 1));
        const size_t size = static_cast<size_t>(written - taken);
        const size_t first = size < capacity - at ? size : capacity - at;
        r.Data[0] = ring + at;
        r.Size[0] = first;
        r.Data[1] = ring;
        r.Size[1] = size - first;
        r.Written = written;
        return r;
    }
};

// The child's watch: writes the call and the time into the shared head.
class ChildCallRecorder : public PluginCallWatch {
  public:
    explicit ChildCallRecorder(ChildShared& shared) : _shared(shared) {}
    void Entering(HostCall call, int32_t time) override {
        ChildShared::Store(_shared.Call, static_cast<int32_t>(call));
        ChildShared::Store(_shared.Time, time);
        ChildShared::Store(_shared.Entered, _shared.Entered + 1);
        ChildShared::Store(_shared.InCall, 1);
    }
    void Left() override { ChildShared::Store(_shared.InCall, 0); }

  private:
    ChildShared& _shared;
};
