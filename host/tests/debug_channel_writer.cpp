// debug_channel_writer: a test program for `atshost listen`. Prints its process id on standard
// output, then writes each argument to the debugger channel as one line, as Miravel writes its
// errors there (PlatformEnvironment::WriteDebugLine).
//   debug_channel_writer TEXT...
#include <string>
#include <vector>

#include "platform/platform_console.h"
#include "platform/platform_environment.h"

int main(int argc, char** argv) {
    PlatformConsole::UseBinaryOutput();
    PlatformConsole::Write(false, std::to_string(PlatformEnvironment::ProcessId()) + "\n");
    for (const std::string& text : PlatformConsole::Arguments(argc, argv)) {
        PlatformEnvironment::WriteDebugLine(text);
    }
    return 0;
}
