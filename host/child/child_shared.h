// ChildShared: the head of the memory an isolated run's parent and child share. The child keeps
// in it the call it is in and the frame's time (ChildCallRecorder, two stores per call, no
// system call), and the frames it has encoded but not yet sent through the pipe (the pending
// area after the input). The parent reads the call to time a hung call out and to name the
// call of a crash, and after a crash takes the frames still pending from the area, so that none
// is lost.
//
// Layout of the block: ChildShared, then InputLength bytes of input (ChildInput), then
// PendingCapacity bytes of pending area. Fields are read and written with atomic loads and
// stores (both processes map the block); the parent writes the head before the child starts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/run/plugin_call_watch.h"

struct ChildShared {
    uint32_t Magic = kMagic;
    uint32_t InputLength = 0;
    uint32_t PendingCapacity = 0;
    int32_t Call = -1;     // HostCall, or -1 before the first
    int32_t InCall = 0;    // 1 while the plug-in runs
    uint32_t Entered = 0;  // counts the calls entered: a new call restarts the parent's timer
    int32_t Time = 0;      // the frame's time, ms
    uint32_t PendingLength = 0;
    uint64_t PendingStart = 0;  // the pending area's place in the stream: bytes sent before it

    static constexpr uint32_t kMagic = 0x31434841;  // "AHC1"

    template <typename T>
    static T Load(const T& field) {
        return __atomic_load_n(&field, __ATOMIC_ACQUIRE);
    }
    template <typename T>
    static void Store(T& field, T value) {
        __atomic_store_n(&field, value, __ATOMIC_RELEASE);
    }

    char* Input() { return reinterpret_cast<char*>(this) + sizeof(ChildShared); }
    char* Pending() { return Input() + InputLength; }

    // The parent's reading, after the child's end, of the bytes still pending past the `received`
    // bytes of the stream, in a block of `blockSize` bytes whose last `capacity` bytes are the
    // pending area. A plug-in that went wild may have written over the whole block before the
    // child died, so the area's place and size are the parent's own, and the head's PendingStart
    // and PendingLength only choose bytes inside it.
    static std::string PendingTail(const void* block, size_t blockSize, uint32_t capacity,
                                   uint64_t received) {
        const ChildShared& head = *static_cast<const ChildShared*>(block);
        const char* area = static_cast<const char*>(block) + (blockSize - capacity);
        const uint64_t start = Load(head.PendingStart);
        const uint32_t length = std::min(Load(head.PendingLength), capacity);
        if (received < start || received - start >= length) return std::string();
        const uint64_t from = received - start;
        return std::string(area + from, static_cast<size_t>(length - from));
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
