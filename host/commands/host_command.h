// HostCommand: the command line of atshost.
//
//   atshost run PLUGIN [SCENARIO] [--csv FILE] [--svg FILE] [--audio FILE] [-q]
//   atshost check PLUGIN [--strict]   loads the plug-in and checks its settings (PluginCheck)
//   atshost PLUGIN                    the same, as when a DLL is dropped on the program
//   atshost samples FOLDER [--force]  keeps files that are there unless --force
//   atshost replay TRACE [PLUGIN]     replays a Recorder's trace (ReplayCommand)
//   atshost listen                    shows the debugger channel until Ctrl-C (ListenCommand)
//   atshost test PLUGIN SCENARIO-OR-FOLDER... [-j N] [--junit FILE] [--call-timeout SECONDS]
//                                     every scenario, side by side
//   atshost help [COMMAND]            (also: atshost COMMAND -h/--help)
//   atshost --version
//   --lang en|ja (anywhere before `--`; or ATSHOST_LANG) chooses the language of the messages
//
// Each command is a row of the table in host_command.cpp: its CommandSyntax (operands and options,
// from which CommandLine parses and writes the usage) and the function that carries it out. A
// mistake on the command line is answered with the message and the command's usage. A run works
// in a copy of the plug-in's folder (VehicleFolder); without SCENARIO the built-in default
// scenario runs, its sample settings filling in what the folder lacks. The exit statuses are the
// constants below (5 and 6 from RunVerdict); `atshost help` lists them.
//
// Called once by main; the runs happen on the calling thread. Output goes into the two strings,
// which main writes to standard output and standard error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/messages/messages.h"

class HostCommand {
  public:
    // Receives progress lines while a long run renders audio, as they come (main writes them to
    // standard error at once).
    using ProgressSink = std::function<void(const std::string&)>;

    // `output`, when given, receives a run's timeline and summary as they come, instead of `out`.
    // `status`, given when standard error is a terminal, receives the progress line of a long run
    // as it is drawn and erased (RunProgressLine), bytes to write as they are.
    static int Run(const std::vector<std::string>& arguments, std::string& out, std::string& err,
                   const ProgressSink& progress = ProgressSink(),
                   const ProgressSink& output = ProgressSink(),
                   const ProgressSink& status = ProgressSink());

    struct Sinks {
        ProgressSink Progress;
        ProgressSink Output;
        ProgressSink Status;
    };

    // The language the arguments choose (--lang en|ja, which is taken out of them), else the
    // environment's (Messages::FromEnvironment); nothing, with `problem` set, when --lang names
    // no language we speak.
    static std::optional<MessageLanguage> ChosenLanguage(std::vector<std::string>& arguments,
                                                         std::string& problem);

    // Whether the arguments are a lone file, as when a DLL is dropped on the program in the
    // file manager: Run then checks it.
    static bool IsDroppedFile(const std::vector<std::string>& arguments);

    // The value of --call-timeout (run, check, test) in milliseconds: plain decimal seconds
    // (digits with an optional fraction; no sign, space, exponent or hexadecimal) from 0, no
    // limit, to 86400, a day; a positive value under a millisecond is one millisecond, never the
    // 0 of no limit. Nothing when `text` is no such number.
    static std::optional<int> CallTimeoutMs(const std::string& text);

    static constexpr int Ok = 0;
    static constexpr int UsageError = 1;
    static constexpr int CheckFailed = 1;  // check: errors found (or warnings, with --strict)
    static constexpr int ScenarioError = 2;
    static constexpr int PluginError = 3;
    static constexpr int OutputError = 4;
    static constexpr int PluginFailed = 5;       // the plug-in wrote an error (its failed state)
    static constexpr int ExpectationNotMet = 6;  // an `expect` of the scenario was not met
    static constexpr int ReplayDiverged = 7;     // replay: the plug-in did not do as recorded
    static constexpr int ChannelHeld = 8;        // listen: another viewer holds the channel
    static constexpr int Interrupted = 130;      // as shells report a program ended by Ctrl-C

    HostCommand() = delete;

  private:
    static int RunIn(const std::vector<std::string>& arguments, std::string& out, std::string& err,
                     const Sinks& sinks);
};
