// HostCommand: the command line of atshost.
//
//   atshost run PLUGIN [SCENARIO] [--csv FILE] [--svg FILE] [--audio FILE] [--quiet]
//   atshost check PLUGIN [--strict]   loads the plug-in and checks its settings (PluginCheck)
//   atshost PLUGIN                    the same, as when a DLL is dropped on the program
//   atshost samples FOLDER [--force]  writes the built-in samples (settings, scenarios) into
//                                     FOLDER, keeping files that are there unless --force
//   atshost help
//   atshost --version           prints the release version
//
// A run works in a copy of the plug-in's folder (VehicleFolder); without SCENARIO the built-in
// default scenario runs, its sample settings filling in what the folder lacks. Exit status:
// 0 the run passed; 1 wrong command line; 2 the scenario is faulty (nothing ran); 3 the plug-in
// cannot be loaded (nothing ran); 4 an output file or the vehicle folder cannot be written;
// 5 the plug-in wrote an error; 6 an expectation was not met (RunVerdict).
//
// Called once by main; the runs happen on the calling thread. Output goes into the two strings,
// which main writes to standard output and standard error.
#pragma once

#include <functional>
#include <string>
#include <vector>

class HostCommand {
  public:
    // Receives progress lines while a long run renders audio, as they come (main writes them to
    // standard error at once).
    using ProgressSink = std::function<void(const std::string&)>;

    static int Run(const std::vector<std::string>& arguments, std::string& out, std::string& err,
                   const ProgressSink& progress = ProgressSink());

    // Whether the arguments are a lone file, as when a DLL is dropped on the program in the
    // file manager: Run then checks it.
    static bool IsDroppedFile(const std::vector<std::string>& arguments);

    static constexpr int Ok = 0;
    static constexpr int UsageError = 1;
    static constexpr int CheckFailed = 1;  // check: errors found (or warnings, with --strict)
    static constexpr int ScenarioError = 2;
    static constexpr int PluginError = 3;
    static constexpr int OutputError = 4;
    static constexpr int PluginFailed = 5;       // the plug-in wrote an error (its failed state)
    static constexpr int ExpectationNotMet = 6;  // an `expect` of the scenario was not met

    HostCommand() = delete;
};
