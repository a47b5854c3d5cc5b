// HostTestCommand: runs atshost's command line in the test process, as main would, and keeps
// the exit status and both outputs. For the host's tests only.
#pragma once

#include <string>
#include <vector>

#include "host/commands/host_command.h"

struct HostTestCommand {
    int Status = 0;
    std::string Out;
    std::string Err;

    static HostTestCommand Run(const std::vector<std::string>& arguments) {
        HostTestCommand r;
        r.Status = HostCommand::Run(arguments, r.Out, r.Err);
        return r;
    }
};
