/*
 * Answers each call straight from the C library and POSIX and keeps nothing between calls;
 * GetVariable and SetVariable meet only in the process's own environment.
 */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/platform_environment.h"

std::optional<std::string> PlatformEnvironment::GetVariable(const std::string& name) {
    const char* value = getenv(name.c_str());
    // A variable set to empty text is not null here, so it comes back as an empty string, distinct
    // from nothing.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void PlatformEnvironment::SetVariable(const std::string& name,
                                      const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

void PlatformEnvironment::WriteDebugLine(const std::string& line) {
    fprintf(stderr, "%s\n", line.c_str());
}

uint32_t PlatformEnvironment::ProcessId() {
    return static_cast<uint32_t>(getpid());
}

std::string PlatformEnvironment::LocalTime(const char* format) {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the text and its terminator do not fit in 64 bytes, leaving the
    // array unspecified.
    return strftime(text, sizeof(text), format, &local) > 0 ? text : "";
}

double PlatformEnvironment::ProcessorSeconds() {
    struct timespec used {};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return 0.0;
    // 2 s and 500000000 ns give 2.5.
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}
