// AtsDebug: Miravel's log. Callers hand it whole lines at one of four levels; one threshold drops
// the lower ones. By default no output is attached and every line is discarded.
//
// Output switch, read by AttachOutputFromEnvironment (the Load export calls it, so a change takes
// effect at the next Load without a rebuild): when the environment variable MIRAVEL_LOG names a
// file, every line that passes the threshold is appended to it, UTF-8, one line each; on Windows
// the value "debug" sends lines to the debugger channel (OutputDebugString) instead. Tests may
// attach a sink of their own. On Windows, Error lines always go to the debugger channel as well,
// also without MIRAVEL_LOG, so that a contained error is never silent; frames without errors
// write none.
//
// Host thread only, like everything in the runtime. Formatting a line costs more than dropping it:
// callers that build a line from numbers ask IsEnabled first, so a discarded line costs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class AtsDebug {
  public:
    enum class LogLevelType : int32_t { Information = 0, Warning = 1, Error = 2, Verbose = 3 };

    // Threshold: messages of a lower level value are dropped.
    static LogLevelType OutputLogLevel;

    static void Log(std::string_view message, LogLevelType logLevel);
    static void LogInfo(std::string_view message) { Log(message, LogLevelType::Information); }
    static void LogWarning(std::string_view message) { Log(message, LogLevelType::Warning); }
    static void LogError(std::string_view message) { Log(message, LogLevelType::Error); }
    static void LogVerbose(std::string_view message) { Log(message, LogLevelType::Verbose); }

    // True when a line at `logLevel` passes the threshold and reaches an attached output.
    static bool IsEnabled(LogLevelType logLevel);

    // Reads MIRAVEL_LOG and attaches (or detaches) the file or debugger output accordingly.
    // A sink set by SetSink takes precedence and is kept.
    static void AttachOutputFromEnvironment();

    // Replaces the output by `sink` (nothing: back to the environment's choice). For tests and
    // tools.
    using Sink = std::function<void(LogLevelType, std::string_view)>;
    static void SetSink(Sink sink);

    AtsDebug() = delete;
};
