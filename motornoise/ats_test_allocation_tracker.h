// Test support: the largest single allocation a test program made since the last Reset, so that
// tests can show that a damaged file does not make a reader reserve the sizes it declares.
// Linking ats_test_allocation_tracker.cpp replaces the program's global operator new.
#pragma once

#include <cstddef>

class AtsTestAllocationTracker {
  public:
    static void Reset();
    static size_t LargestAllocation();

    AtsTestAllocationTracker() = delete;
};
