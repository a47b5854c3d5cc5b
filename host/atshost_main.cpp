// atshost: the command-line host. See host_command.h for the commands.
#include <cstdio>

#include "host/host_command.h"
#include "platform/platform_console.h"

int main(int argc, char** argv) {
    PlatformConsole::UseBinaryOutput();
    std::string out;
    std::string err;
    std::vector<std::string> arguments = PlatformConsole::Arguments(argc, argv);
    int status = HostCommand::Run(arguments, out, err, [](const std::string& line) {
        fprintf(stderr, "%s\n", line.c_str());
        fflush(stderr);
    });
    fwrite(out.data(), 1, out.size(), stdout);
    fflush(stdout);
    fwrite(err.data(), 1, err.size(), stderr);
    // A DLL dropped on atshost.exe opens a console window of its own, which would close before
    // the user could read the check.
    if (HostCommand::IsDroppedFile(arguments) && PlatformConsole::IsOwnWindow()) {
        fputs("\nPress Enter to close this window.\n", stderr);
        PlatformConsole::WaitForEnter();
    }
    return status;
}
