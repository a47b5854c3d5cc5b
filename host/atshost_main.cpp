// atshost: the command-line host. See host_command.h for the commands.
#include <cstdio>

#include "host/host_command.h"
#include "platform/platform_console.h"

int main(int argc, char** argv) {
    PlatformConsole::UseBinaryOutput();
    std::string out;
    std::string err;
    int status = HostCommand::Run(PlatformConsole::Arguments(argc, argv), out, err);
    fwrite(out.data(), 1, out.size(), stdout);
    fflush(stdout);
    fwrite(err.data(), 1, err.size(), stderr);
    return status;
}
