// The command line and standard output of a console program.
//
// Called from main: Arguments and UseBinaryOutput once before anything is written, Write for
// each piece of output.
#pragma once

#include <string>
#include <vector>

class PlatformConsole {
  public:
    // The program's arguments after its own name, as UTF-8 (read through the wide-character
    // command line on Windows, so any file name survives).
    static std::vector<std::string> Arguments(int argc, char** argv);

    // Makes standard output and standard error pass bytes unchanged (no line-end translation on
    // Windows), so that the program prints the same bytes on every platform.
    static void UseBinaryOutput();

    // Whether the console window is the program's own: started from the file manager (a file
    // dropped on the program), not from a command prompt, whose window stays open. Always false
    // on POSIX.
    static bool IsOwnWindow();

    // Whether standard error (or standard output) is a terminal, not a file or a pipe.
    static bool IsTerminal(bool error);

    // Waits until the user presses Enter (or standard input ends).
    static void WaitForEnter();

    // Writes UTF-8 `text` to standard output (or standard error) and flushes it. On a Windows
    // console the text goes in wide characters, so it shows right whatever the console's code
    // page; redirected to a file or a pipe, and on other platforms, the UTF-8 bytes go as they
    // are.
    // False when not all of it arrived (a full disk, a closed or broken pipe, a closed stream),
    // and on POSIX when a pipe that nobody reads holds it up after a request to stop
    // (PlatformInterrupt), so that the request is answered.
    static bool Write(bool toError, const std::string& text);

    PlatformConsole() = delete;
};
