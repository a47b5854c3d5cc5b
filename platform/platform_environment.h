// The process environment and the debugger channel.
//
// Any thread. Names and values are UTF-8 (on Windows read through the wide-character API).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class PlatformEnvironment {
  public:
    // The value of environment variable `name`, or nothing when it is not set.
    static std::optional<std::string> GetVariable(const std::string& name);

    // Sets (or, with nothing, removes) environment variable `name` in this process.
    static void SetVariable(const std::string& name, const std::optional<std::string>& value);

    // One line to the debugger channel: OutputDebugString on Windows, standard error elsewhere.
    static void WriteDebugLine(const std::string& line);

    // The id of this process.
    static uint32_t ProcessId();

    // The local time now, formatted by strftime's `format` ("%Y-%m-%d %H:%M:%S").
    static std::string LocalTime(const char* format);

    // The processor time this process has used so far (all its threads, user and kernel), in
    // seconds. Unlike the wall clock it does not grow while other processes have the machine,
    // so time bounds in tests use it.
    static double ProcessorSeconds();

    PlatformEnvironment() = delete;
};
