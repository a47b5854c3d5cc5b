#include "platform/platform_console.h"

std::vector<std::string> PlatformConsole::Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PlatformConsole::UseBinaryOutput() {}
