// ReplayCommand: `atshost replay TRACE [PLUGIN]`: replays a Recorder's trace (TraceReplay) with
// the recorded plug-in (found beside the trace) or PLUGIN, names what differs from the
// recording before it starts, prints the same timeline and summary as `run` (and the CSV and
// chart on request) and ends with the verdict of the comparison: `identical`, or the first
// divergence and how many frames diverged. `--expect FILE` checks `expect` lines against the
// replay; lines that need the track (before=stop-signal) are refused.
//
// Exit statuses: 0 identical (and every --expect met); 7 diverged; 5 the plug-in wrote an
// error (before 7); 6 an --expect not met; 2 a faulty trace or --expect file; 3 no plug-in; 4 an
// output not written. Called by HostCommand from its table of commands; host thread.
#pragma once

#include <string>

#include "host/commands/command_line.h"

class ReplayCommand {
  public:
    static CommandSyntax Syntax();
    static int Carry(const CommandLine& line, std::string& out, std::string& err);

    ReplayCommand() = delete;
};
