// AllocationCounter: counts, for the whole process, every heap allocation and every file opened,
// so that a test can assert that a stretch of code (a plug-in's frames) does neither.
//
// Linking allocation_counter.cpp into a program replaces the global operator new and delete (all
// forms) and the C allocation functions (malloc, calloc, realloc, memalign, aligned_alloc,
// posix_memalign, valloc, pvalloc) by counting forwarders to the C library's allocator, and wraps
// the C library's file-opening functions (open, openat, creat, fopen and their 64-bit forms). The
// program must export its symbols (CMake ENABLE_EXPORTS) so that plug-in libraries it loads later
// call these too. glibc only; not for sanitizer builds, which replace the allocator themselves.
//
// Counts are cumulative since the program started; take a Snapshot before and after and subtract.
// Any thread; counting is atomic.
#pragma once

#include <cstdint>
#include <string>

class AllocationCounter {
  public:
    struct Counts {
        uint64_t OperatorNew = 0;  // calls of any operator new
        uint64_t Malloc = 0;       // calls of the C allocation functions, realloc included
        uint64_t FileOpens = 0;    // files opened through the C library

        uint64_t Allocations() const { return OperatorNew + Malloc; }
        Counts operator-(const Counts& earlier) const {
            return Counts{OperatorNew - earlier.OperatorNew, Malloc - earlier.Malloc,
                          FileOpens - earlier.FileOpens};
        }
        Counts& operator+=(const Counts& more) {
            OperatorNew += more.OperatorNew;
            Malloc += more.Malloc;
            FileOpens += more.FileOpens;
            return *this;
        }
        std::string ToString() const;
    };

    static Counts Snapshot();

    AllocationCounter() = delete;
};
