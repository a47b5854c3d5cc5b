// HostCommand: the command line of atshost.
//
//   atshost run PLUGIN [SCENARIO] [--csv FILE] [--svg FILE] [--quiet]
//   atshost samples FOLDER      writes the built-in samples (settings, scenarios) into FOLDER
//   atshost help
//   atshost --version           prints the release version
//
// Without SCENARIO the built-in default scenario runs with the built-in sample settings. Exit
// status: 0 the run completed; 1 wrong command line; 2 the scenario is faulty (nothing ran);
// 3 the plug-in cannot be loaded or lacks an export (nothing ran); 4 a file could not be
// written or the vehicle folder could not be made.
//
// Called once by main; the runs happen on the calling thread. Output goes into the two strings,
// which main writes to standard output and standard error.
#pragma once

#include <string>
#include <vector>

class HostCommand {
  public:
    static int Run(const std::vector<std::string>& arguments, std::string& out, std::string& err);

    static constexpr int Ok = 0;
    static constexpr int UsageError = 1;
    static constexpr int ScenarioError = 2;
    static constexpr int PluginError = 3;
    static constexpr int OutputError = 4;

    HostCommand() = delete;
};
