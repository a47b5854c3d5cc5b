#include <cstdio>

#include "platform/platform_console.h"

std::vector<std::string> PlatformConsole::Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PlatformConsole::UseBinaryOutput() {}

bool PlatformConsole::IsOwnWindow() {
    return false;
}

void PlatformConsole::WaitForEnter() {
    for (int c = getchar(); c != EOF && c != '\n'; c = getchar()) {
    }
}

void PlatformConsole::Write(bool toError, const std::string& text) {
    FILE* stream = toError ? stderr : stdout;
    fwrite(text.data(), 1, text.size(), stream);
    fflush(stream);
}
