#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/platform_console.h"

std::vector<std::string> PlatformConsole::Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PlatformConsole::UseBinaryOutput() {}

bool PlatformConsole::IsOwnWindow() {
    return false;
}

bool PlatformConsole::IsTerminal(bool error) {
    return isatty(error ? STDERR_FILENO : STDOUT_FILENO) == 1;
}

void PlatformConsole::WaitForEnter() {
    for (int c = getchar(); c != EOF && c != '\n'; c = getchar()) {
    }
}

bool PlatformConsole::Write(bool toError, const std::string& text) {
    // A reader that went away answers EPIPE, reported, instead of ending the program unheard.
    signal(SIGPIPE, SIG_IGN);
    FILE* stream = toError ? stderr : stdout;
    size_t written = fwrite(text.data(), 1, text.size(), stream);
    bool flushed = fflush(stream) == 0;
    return written == text.size() && flushed && !ferror(stream);
}
