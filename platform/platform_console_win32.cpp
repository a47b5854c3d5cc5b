#include <windows.h>
// shellapi.h needs the declarations of windows.h before it.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <stdio.h>

#include "platform/platform_console.h"
#include "platform/platform_text_utf.h"

std::vector<std::string> PlatformConsole::Arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(PlatformTextUtf::WideToUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

void PlatformConsole::UseBinaryOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool PlatformConsole::IsOwnWindow() {
    // A console made for this process lists this process alone; a command prompt's lists the
    // prompt as well.
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void PlatformConsole::WaitForEnter() {
    for (int c = getchar(); c != EOF && c != '\n'; c = getchar()) {
    }
}
