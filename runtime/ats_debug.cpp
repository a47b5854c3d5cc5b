/*
 * Filters each line by level and hands it to one chosen output: a test sink if there is one,
 * otherwise the file or debugger channel picked by the last AttachOutputFromEnvironment. That
 * choice, the path, the sink and the threshold are static state without a lock, which is why calls
 * must stay on one thread.
 */
#include "runtime/ats_debug.h"

#include <string>
#include <utility>

#include "platform/platform_environment.h"
#include "platform/platform_file.h"

AtsDebug::LogLevelType AtsDebug::OutputLogLevel = AtsDebug::LogLevelType::Information;

namespace {

enum class OutputKind { None, File, Debugger };

OutputKind g_outputKind = OutputKind::None;
std::string g_outputPath;
// Held inside a function so that it is constructed on first use, whatever the order in which
// static objects are initialised.
AtsDebug::Sink& TestSink() {
    static AtsDebug::Sink sink;
    return sink;
}

// On Windows an error always reaches the debugger channel too, whatever MIRAVEL_LOG says, so a
// contained error is visible (in a debugger or a debug-output viewer) without any configuration.
bool AlwaysToDebugger(AtsDebug::LogLevelType logLevel) {
#if defined(_WIN32)
    return logLevel == AtsDebug::LogLevelType::Error;
#else
    (void)logLevel;
    return false;
#endif
}

}  // namespace

bool AtsDebug::IsEnabled(LogLevelType logLevel) {
    // Compares plain numbers: at threshold Warning (1), Information (0) is dropped while Verbose
    // (3) passes.
    if (static_cast<int32_t>(OutputLogLevel) > static_cast<int32_t>(logLevel)) return false;
    return g_outputKind != OutputKind::None || static_cast<bool>(TestSink()) ||
           AlwaysToDebugger(logLevel);
}

void AtsDebug::Log(std::string_view message, LogLevelType logLevel) {
    if (!IsEnabled(logLevel)) return;
    // The second condition keeps an error from being written twice when the switch below sends it
    // to the same channel.
    if (AlwaysToDebugger(logLevel) && g_outputKind != OutputKind::Debugger) {
        PlatformEnvironment::WriteDebugLine(std::string(message));
    }
    if (TestSink()) {
        TestSink()(logLevel, message);
        return;
    }
    std::string line(message);
    switch (g_outputKind) {
        case OutputKind::File:
            line += '\n';
            PlatformFile::AppendText(g_outputPath, line);
            break;
        case OutputKind::Debugger:
            PlatformEnvironment::WriteDebugLine(line);
            break;
        case OutputKind::None:
            break;
    }
}

void AtsDebug::AttachOutputFromEnvironment() {
    std::optional<std::string> value = PlatformEnvironment::GetVariable("MIRAVEL_LOG");
    // Reset first, so that an unset or empty variable detaches an earlier output.
    g_outputKind = OutputKind::None;
    g_outputPath.clear();
    if (!value || value->empty()) return;
#if defined(_WIN32)
    if (*value == "debug") {
        g_outputKind = OutputKind::Debugger;
        return;
    }
#endif
    // Outside Windows, "debug" ends up here too, as a file name.
    g_outputKind = OutputKind::File;
    g_outputPath = *value;
}

void AtsDebug::SetSink(Sink sink) {
    TestSink() = std::move(sink);
}
