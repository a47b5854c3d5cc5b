// ProcessMemory: how much memory this process holds, for soak tests that compare it before and
// after thousands of cycles. Natively the resident set from /proc/self/statm; on Windows the
// private bytes the process has committed (GetProcessMemoryInfo). Under AddressSanitizer the
// numbers mostly show its quarantine, so soak tests rely on LeakSanitizer there instead.
//
// Any thread; each call asks the OS anew.
#pragma once

#include <cstdint>

class ProcessMemory {
  public:
    // Bytes in use by the process now, or 0 when the platform cannot tell.
    static std::uintmax_t Bytes();
    // False when built with AddressSanitizer, whose quarantine makes Bytes() grow by design.
    static bool IsComparable();

    ProcessMemory() = delete;
};
