// The command line and standard output of a console program.
//
// Called once, from main, before anything is written.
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

    // Waits until the user presses Enter (or standard input ends).
    static void WaitForEnter();

    PlatformConsole() = delete;
};
