/*
 * Fetches the command line as UTF-8 and picks a route for each write by asking whether the handle
 * is a console. Console text is widened and bypasses the C stream; redirected text goes through
 * the stream, where bytes stay unchanged only after UseBinaryOutput has run.
 */
#include <windows.h>
// shellapi.h needs the declarations of windows.h before it.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <stdio.h>

#include <algorithm>

#include "platform/platform_console.h"
#include "platform/platform_text_utf.h"

std::vector<std::string> PlatformConsole::Arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    // The narrow argv is ignored because its code page can lose characters. The array is one
    // block, released by a single LocalFree.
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
    // Two slots suffice: with more processes the call returns the needed count, and without a
    // console 0, so neither equals 1.
    return GetConsoleProcessList(processes, 2) == 1;
}

bool PlatformConsole::IsTerminal(bool error) {
    HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

void PlatformConsole::WaitForEnter() {
    for (int c = getchar(); c != EOF && c != '\n'; c = getchar()) {
    }
}

bool PlatformConsole::Write(bool toError, const std::string& text) {
    FILE* stream = toError ? stderr : stdout;
    // WriteConsoleW bypasses the stream, so text still buffered there would otherwise appear after
    // this text.
    fflush(stream);
    HANDLE handle = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        std::wstring wide = PlatformTextUtf::Utf8ToWide(text);
        // In pieces: old consoles refuse very long single writes.
        constexpr size_t kPiece = 8192;
        for (size_t at = 0; at < wide.size(); at += kPiece) {
            DWORD written = 0;
            // For example, 20000 units go as 8192, 8192 and 3616.
            DWORD count = static_cast<DWORD>(std::min(kPiece, wide.size() - at));
            if (!WriteConsoleW(handle, wide.data() + at, count, &written, nullptr)) return false;
        }
        return true;
    }
    size_t written = fwrite(text.data(), 1, text.size(), stream);
    bool flushed = fflush(stream) == 0;
    // The stream's error flag is sticky, so an earlier failed write also gives false here.
    return written == text.size() && flushed && !ferror(stream);
}
