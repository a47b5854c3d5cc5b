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

    PlatformConsole() = delete;
};
