// TestCommand: `atshost test PLUGIN SCENARIO-OR-FOLDER... [-j N] [--junit FILE]
// [--call-timeout SECONDS]`: drives PLUGIN through every scenario given (SuiteFiles: a folder
// stands for the scenarios in it), each as `atshost run PLUGIN SCENARIO -q` in a process of its
// own (SuiteRunner), several at once, and prints one line per file in file-name order as soon as
// it and every file before it are done, then the total (SuiteReport); --junit writes the same as
// a JUnit XML report (JUnitReport).
//
// -j N: at most N runs at once; never more than the processor's cores (each run keeps a core
// busy: more at once would only share them and stretch every run's wall time) nor than the
// scenarios. Default: the cores.
//
// --call-timeout SECONDS: every run gets it, as `run` takes it (a call of the plug-in that does
// not return within it ends that run as FAILED); without it each run has run's default, 10 s.
//
// Exit status: the worst of the runs' (SuiteResult::Worse: 3, 2, 4, 5, 6, 0); 2 when there is
// no scenario to run; 1 for a mistake on the command line; 4 when the report cannot be
// written (unless a run failed); 130 after Ctrl-C, which stops every run and removes every
// temporary folder (the report is then not written). Called by HostCommand from its table of
// commands; host thread. `output`, when given, receives the lines as they come.
#pragma once

#include <functional>
#include <string>

#include "host/commands/command_line.h"

class TestCommand {
  public:
    using Sink = std::function<void(const std::string&)>;

    static constexpr size_t kMostAtOnce = 1024;  // the largest -j taken

    static CommandSyntax Syntax();
    static int Carry(const CommandLine& line, std::string& out, std::string& err,
                     const Sink& output);

    // How many runs go at once: `asked` (0: not asked), bounded by `cores` and `scenarios`,
    // at least 1.
    static size_t AtOnce(size_t asked, size_t cores, size_t scenarios);

    TestCommand() = delete;
};
