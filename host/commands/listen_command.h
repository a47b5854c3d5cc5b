// ListenCommand: `atshost listen`: shows what the plug-ins in a running simulator write to the
// Windows debugger channel (PlatformDebugChannel), each line led by the time it came and the
// writer's process id (DebugOutputLines), as it comes, until Ctrl-C. Miravel's errors reach that
// channel even without MIRAVEL_LOG, so this is how an author sees why a train is held in the
// simulator itself.
//
// Exit statuses: 130 after Ctrl-C; 8 when another viewer holds the channel (or Windows refuses
// it); 1 in the native atshost, which has no such channel. Called by HostCommand from its table
// of commands, on the host thread, which it keeps until Ctrl-C; the lines go to `sinks.Output`
// (to `out` without one) as they come, the note that it listens to `sinks.Progress` (to `err`).
#pragma once

#include <string>

#include "host/commands/command_line.h"
#include "host/commands/host_command.h"

class ListenCommand {
  public:
    static CommandSyntax Syntax();
    static int Carry(const CommandLine& line, std::string& out, std::string& err,
                     const HostCommand::Sinks& sinks);

    ListenCommand() = delete;
};
