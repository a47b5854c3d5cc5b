/*
 * Answers each call from the Windows API, converting names and values between UTF-8 and wide
 * characters at the boundary. Nothing is kept between calls; GetVariable and SetVariable share
 * only the process's environment. A failed query gives a neutral result (nothing, an empty text or
 * 0.0), not an error.
 */
#include <time.h>
#include <windows.h>

#include <string>

#include "platform/platform_environment.h"
#include "platform/platform_text_utf.h"

std::optional<std::string> PlatformEnvironment::GetVariable(const std::string& name) {
    std::wstring wideName = PlatformTextUtf::Utf8ToWide(name);
    // Without a buffer the call returns the size including the terminator, with one the length
    // excluding it: "abc" gives 4, then 3, and the resize drops the spare character. An empty
    // value gives 1, then 0, so it stays distinct from an unset one.
    DWORD n = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(wideName.c_str(), value.data(), n);
    value.resize(n);
    return PlatformTextUtf::WideToUtf8(value);
}

void PlatformEnvironment::SetVariable(const std::string& name,
                                      const std::optional<std::string>& value) {
    std::wstring wideName = PlatformTextUtf::Utf8ToWide(name);
    if (value) {
        SetEnvironmentVariableW(wideName.c_str(), PlatformTextUtf::Utf8ToWide(*value).c_str());
    } else {
        SetEnvironmentVariableW(wideName.c_str(), nullptr);
    }
}

void PlatformEnvironment::WriteDebugLine(const std::string& line) {
    OutputDebugStringW(PlatformTextUtf::Utf8ToWide(line + "\n").c_str());
}

uint32_t PlatformEnvironment::ProcessId() {
    return static_cast<uint32_t>(GetCurrentProcessId());
}

std::string PlatformEnvironment::LocalTime(const char* format) {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_s(&local, &now);
    char text[64];
    return strftime(text, sizeof(text), format, &local) > 0 ? text : "";
}

double PlatformEnvironment::ProcessorSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
    // The high half must be widened before the shift, as shifting a 32-bit value by 32 is
    // undefined.
    auto ticks = [](const FILETIME& t) {
        return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;  // 100 ns ticks
}
