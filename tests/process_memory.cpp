/*
 * Asks the operating system for the process's current memory figure and decides from compiler
 * macros whether that figure can be compared over time.
 */
#include "tests/process_memory.h"

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <unistd.h>

#include <fstream>
#endif

std::uintmax_t ProcessMemory::Bytes() {
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PagefileUsage;
#else
    std::ifstream statm("/proc/self/statm");
    std::uintmax_t pages = 0, resident = 0;
    // The first two fields count pages, total and resident; 1,000 resident pages of 4,096 bytes
    // give 4,096,000.
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
#endif
}

// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature; that test is nested
// because a preprocessor without __has_feature could not parse it.
bool ProcessMemory::IsComparable() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}
