/*
 * Replaces the program's global allocation functions with ones built on malloc and free that also
 * record the largest size requested. The operator new forms here all go through Allocate, which
 * raises one atomic maximum shared by all threads; Reset sets it to zero and LargestAllocation
 * reads it.
 */
#include "motornoise/ats_test_allocation_tracker.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> g_largestAllocation{0};
}  // namespace

void AtsTestAllocationTracker::Reset() {
    g_largestAllocation = 0;
}

size_t AtsTestAllocationTracker::LargestAllocation() {
    return g_largestAllocation.load();
}

// The replaced allocation functions pair malloc with free, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

void* Allocate(size_t size) noexcept {
    size_t seen = g_largestAllocation.load();
    // A failed exchange loads the current maximum into seen, so the loop needs no body. With seen
    // 100 and size 300, another thread storing 500 first ends the loop and 500 stays.
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
    }
    // malloc(0) may return null, which AllocateOrThrow would turn into bad_alloc.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(size_t size) {
    if (void* memory = Allocate(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

// Every plain form, so that each allocation is seen and every release matches its allocation.
void* operator new(size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
