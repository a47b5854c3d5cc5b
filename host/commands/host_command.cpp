#include "host/commands/host_command.h"

#include <chrono>
#include <optional>

#include "host/check/plugin_check.h"
#include "host/commands/builtin_samples.h"
#include "host/commands/command_line.h"
#include "host/commands/scenario_source.h"
#include "host/judge/run_summary.h"
#include "host/judge/run_verdict.h"
#include "host/output/csv_writer.h"
#include "host/output/svg_chart.h"
#include "host/output/timeline_writer.h"
#include "host/output/wave_writer.h"
#include "host/run/plugin_library.h"
#include "host/run/scenario_runner.h"
#include "host/scenario/scenario_parser.h"
#include "host/text/number_text.h"
#include "miravel_version.h"
#include "platform/platform_folder.h"
#include "platform/platform_interrupt.h"
#include "runtime/ats_errors.h"

namespace {

using Handler = int (*)(const CommandLine& line, std::string& out, std::string& err,
                        const HostCommand::ProgressSink& progress);

struct Command {
    CommandSyntax Syntax;
    Handler Carry;
};

int RunScenario(const CommandLine& line, std::string& out, std::string& err,
                const HostCommand::ProgressSink& progress);
int CheckPlugin(const CommandLine& line, std::string& out, std::string& err,
                const HostCommand::ProgressSink& progress);
int WriteSamples(const CommandLine& line, std::string& out, std::string& err,
                 const HostCommand::ProgressSink& progress);

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {{"run",
          "PLUGIN [SCENARIO]",
          1,
          2,
          "drives PLUGIN through SCENARIO, or the built-in default scenario",
          "Copies PLUGIN's folder (its files and the subfolders its settings name) into a "
          "temporary vehicle folder, loads PLUGIN from there and drives it through SCENARIO, or "
          "through the built-in default scenario (whose sample settings fill in only what the "
          "folder lacks). Prints the timeline and a summary that starts with PASSED or FAILED.",
          {
              {"csv", 0, "FILE", "writes every frame to FILE (CSV, UTF-8)"},
              {"svg", 0, "FILE", "writes a chart of the run to FILE (SVG)"},
              {"audio", 0, "FILE",
               "writes what the plug-in plays to FILE (WAV), in simulation time (native atshost "
               "only)"},
              {"quiet", 'q', nullptr, "prints the summary only, without the timeline"},
              {"x", 0, "time|distance",
               "the chart's horizontal axis: the time (the default) or the location"},
              {"all-events", 0, nullptr,
               "shows every event on its own line (otherwise a run of identical events at a "
               "steady period, such as a chime stroke, shows once with its count and period)"},
              {"only", 0, "KINDS",
               "shows only these kinds of event in the timeline, separated by commas: calls, "
               "handles, panel, sound, log"},
          }},
         RunScenario},
        {{"check",
          "PLUGIN",
          1,
          1,
          "loads PLUGIN as the simulator would and checks its settings",
          "Loads PLUGIN from a copy of its folder as the simulator would, runs a few frames and "
          "reports what the plug-in reports; for Miravel and Korvane it also checks their "
          "settings files and names file, line, cause and what to do. Exit status 0 when clean, "
          "1 on errors (with --strict on warnings too), 3 when PLUGIN cannot be loaded. "
          "'atshost PLUGIN' (as when a DLL is dropped on atshost.exe) is the same.",
          {
              {"strict", 0, nullptr, "fails on warnings too"},
          }},
         CheckPlugin},
        {{"samples",
          "FOLDER",
          1,
          1,
          "writes the built-in sample settings and scenarios into FOLDER",
          "Writes the built-in sample settings and scenarios into FOLDER (created if missing), "
          "to start a vehicle's settings or scenarios from; files that are there already are "
          "kept unless --force is given.",
          {
              {"force", 0, nullptr, "overwrites files that are there already"},
          }},
         WriteSamples},
    };
    return commands;
}

// The exit statuses as `atshost help` lists them, each from its constant. A text's later lines
// are indented under its first.
std::string Statuses() {
    const std::pair<int, const char*> rows[] = {
        {HostCommand::Ok,
         "the command did what it was asked; for run: PASSED, no error from the plug-in and\n"
         "every expectation met; for check: no errors"},
        {HostCommand::UsageError,
         "the command line is wrong (the usage follows the message); for check: errors found\n"
         "(with --strict: also warnings)"},
        {HostCommand::ScenarioError, "the scenario is faulty (nothing ran)"},
        {HostCommand::PluginError, "the plug-in cannot be loaded (nothing ran)"},
        {HostCommand::OutputError, "an output file or the vehicle folder cannot be written"},
        {HostCommand::PluginFailed,
         "FAILED: the plug-in wrote an error (it is in its failed state)"},
        {HostCommand::ExpectationNotMet, "FAILED: an expectation of the scenario was not met"},
        {HostCommand::Interrupted, "interrupted (Ctrl-C); the run's temporary folder is removed"},
    };
    std::string out = "exit statuses:\n";
    for (const auto& [status, text] : rows) {
        std::string number = std::to_string(status);
        out += "  " + number + std::string(5 - number.size(), ' ');
        for (const char* c = text; *c != '\0'; ++c) {
            out += *c;
            if (*c == '\n') out += std::string(7, ' ');
        }
        out += "\n";
    }
    return out;
}

std::string GeneralHelp() {
    std::string out = "atshost " MIRAVEL_VERSION
                      ": tries a train plug-in with a scenario, without the simulator.\n\n"
                      "usage: atshost COMMAND [OPTIONS] [OPERANDS]\n\ncommands:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Command& c : Commands()) {
        rows.emplace_back(std::string(c.Syntax.Name) + " " + c.Syntax.Operands, c.Syntax.Summary);
    }
    rows.emplace_back("help [COMMAND]",
                      "shows this help, or a command's options (also: atshost "
                      "COMMAND --help)");
    rows.emplace_back("--version", "prints the version of atshost");
    size_t widest = 0;
    for (const auto& row : rows) widest = std::max(widest, row.first.size());
    for (const auto& [form, summary] : rows) {
        out += "  " + form + std::string(widest + 3 - form.size(), ' ') + summary + "\n";
    }
    return out + "\n" + Statuses();
}

const Command* Find(const std::string& name) {
    for (const Command& c : Commands()) {
        if (name == c.Syntax.Name) return &c;
    }
    return nullptr;
}

std::vector<std::string> CommandNames() {
    std::vector<std::string> names;
    for (const Command& c : Commands()) names.push_back(c.Syntax.Name);
    names.push_back("help");
    return names;
}

// The message, a blank line and the usage, on standard error.
int Usage(std::string& err, const std::string& who, const std::string& problem,
          const std::string& usage) {
    err += who + ": " + problem + "\n\n" + usage;
    return HostCommand::UsageError;
}

// Progress of a run that renders audio: nothing for a run that takes less than two seconds, then
// a line about every tenth of the scenario's longest time.
class RenderProgress {
  public:
    RenderProgress(const Scenario& scenario, const HostCommand::ProgressSink& sink)
        : _sink(sink), _start(scenario.StartTime), _end(scenario.EndTime) {}

    void FrameDone(int32_t time) {
        if (!_sink || _end <= _start) return;
        const int64_t tenth = (static_cast<int64_t>(time) - _start) * 10 / (_end - _start);
        if (tenth <= _lastTenth) return;
        if (std::chrono::steady_clock::now() - _began < std::chrono::seconds(2)) return;
        _lastTenth = tenth;
        _sink("audio: rendered " + NumberText::Fixed((time - _start) / 1000.0, 1) +
              " s of at most " + NumberText::Fixed((_end - _start) / 1000.0, 1) + " s");
    }

  private:
    const HostCommand::ProgressSink& _sink;
    int32_t _start;
    int32_t _end;
    int64_t _lastTenth = 0;
    std::chrono::steady_clock::time_point _began = std::chrono::steady_clock::now();
};

// Writes the built-in samples into FOLDER; a file that is there already is kept unless --force
// is given, and the output says which were kept.
int WriteSamples(const CommandLine& line, std::string& out, std::string& err,
                 const HostCommand::ProgressSink&) {
    const std::string& folder = line.Operands()[0];
    const bool force = line.Has("force");
    const char sep = PlatformFolder::Separator();
    PlatformFolder::MakeFolder(folder);
    size_t kept = 0;
    for (const auto& [key, bytes] : BuiltinSamples::Files()) {
        std::string path = folder;
        size_t start = 0;
        for (size_t slash; (slash = key.find('/', start)) != std::string::npos; start = slash + 1) {
            path += sep + key.substr(start, slash - start);
            PlatformFolder::MakeFolder(path);
        }
        path += sep + key.substr(start);
        if (!force && (PlatformFolder::IsFile(path) || PlatformFolder::IsFolder(path))) {
            out += "kept " + path + " (it is there already)\n";
            ++kept;
            continue;
        }
        std::string reason;
        if (!PlatformFolder::CanWrite(path, reason) || !PlatformFolder::WriteFile(path, bytes)) {
            err += "atshost: cannot write " + path + (reason.empty() ? "" : ": " + reason) + "\n";
            return HostCommand::OutputError;
        }
        out += "wrote " + path + "\n";
    }
    if (kept > 0) {
        out += std::to_string(kept) + (kept == 1 ? " file was" : " files were") +
               " kept as they are; run 'atshost samples --force " + folder +
               "' to overwrite them with the samples\n";
    }
    return HostCommand::Ok;
}

// `atshost check PLUGIN [--strict]`, and a lone plug-in path.
int Check(const std::string& plugin, bool strict, std::string& out, std::string& err) {
    PluginCheck::Report report;
    try {
        report = PluginCheck::Check(plugin);
    } catch (const HostPluginLoadError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return HostCommand::PluginError;
    } catch (const AtsError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return HostCommand::OutputError;
    }
    for (const std::string& line : report.Lines) out += line + "\n";
    bool failed = report.Errors > 0 || (strict && report.Warnings > 0);
    return failed ? HostCommand::CheckFailed : HostCommand::Ok;
}

int CheckPlugin(const CommandLine& line, std::string& out, std::string& err,
                const HostCommand::ProgressSink&) {
    return Check(line.Operands()[0], line.Has("strict"), out, err);
}

int RunScenario(const CommandLine& line, std::string& out, std::string& err,
                const HostCommand::ProgressSink& progress) {
    const std::vector<std::string>& operands = line.Operands();
    // Output paths are taken from the working directory of the call, not the vehicle folder's.
    std::optional<std::string> csvPath = line.Value("csv");
    std::optional<std::string> svgPath = line.Value("svg");
    std::optional<std::string> audioPath = line.Value("audio");
    ChartAxis axis = ChartAxis::Time;
    if (std::optional<std::string> x = line.Value("x")) {
        if (*x == "distance") {
            axis = ChartAxis::Distance;
        } else if (*x != "time") {
            return Usage(err, "atshost run", "--x: expected time or distance, found '" + *x + "'",
                         CommandLine::Usage(Find("run")->Syntax));
        }
    }
    TimelineOptions timeline;
    timeline.AllEvents = line.Has("all-events");
    if (std::optional<std::string> only = line.Value("only")) {
        std::string problem;
        std::optional<unsigned> kinds = TimelineOptions::ParseKinds(*only, problem);
        if (!kinds)
            return Usage(err, "atshost run", problem, CommandLine::Usage(Find("run")->Syntax));
        timeline.Kinds = *kinds;
    }
    if (csvPath) csvPath = PlatformFolder::Absolute(*csvPath);
    if (svgPath) svgPath = PlatformFolder::Absolute(*svgPath);
    if (audioPath) {
#ifdef _WIN32
        err +=
            "atshost: --audio works with the native atshost only: on Windows the plug-in "
            "plays through DirectSound to the sound card. Run the native build, e.g.\n"
            "  build/native/host/atshost run PLUGIN.so SCENARIO --audio FILE.wav\n";
        return HostCommand::UsageError;
#else
        audioPath = PlatformFolder::Absolute(*audioPath);
#endif
    }

    // Output paths are checked before the run, so that a long run does not end in a refusal.
    for (const std::optional<std::string>& path : {csvPath, svgPath, audioPath}) {
        std::string reason;
        if (path && !PlatformFolder::CanWrite(*path, reason)) {
            err += "atshost: cannot write " + *path + ": " + reason + "\n";
            return HostCommand::OutputError;
        }
    }

    Scenario scenario;
    std::vector<VehicleFile> files;
    try {
        ScenarioSource source = operands.size() == 2
                                    ? ScenarioSource::FromFile(operands[1])
                                    : ScenarioSource::Builtin(BuiltinSamples::DefaultScenario);
        scenario = ScenarioParser::Parse(source.Text(), source.DisplayName());
        files = source.VehicleFiles(scenario);
    } catch (const AtsError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return HostCommand::ScenarioError;
    }

    RunRecord record;
    RenderProgress render(scenario, progress);
    RunOptions options;
    options.CaptureAudio = audioPath.has_value();
    if (audioPath) options.FrameDone = [&render](int32_t time) { render.FrameDone(time); };
    try {
        // Ctrl-C during the run stops it between frames and removes the vehicle folder.
        PlatformInterrupt::Scope interruptible;
        record = ScenarioRunner::Run(operands[0], scenario, files, options);
    } catch (const HostRunInterrupted& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return HostCommand::Interrupted;
    } catch (const HostPluginLoadError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return HostCommand::PluginError;
    } catch (const AtsError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return HostCommand::OutputError;
    }
    RunSummary summary(scenario, record);
    RunVerdict verdict(scenario, record, summary);
    out += TimelineWriter::Write(scenario, record, summary, !line.Has("quiet"), verdict.Lines(),
                                 timeline);
    int status = verdict.Result() == RunVerdict::Outcome::PluginFailed ? HostCommand::PluginFailed
                 : verdict.Result() == RunVerdict::Outcome::ExpectationNotMet
                     ? HostCommand::ExpectationNotMet
                     : HostCommand::Ok;
    auto write = [&](const std::optional<std::string>& path, const std::string& bytes,
                     const char* what) {
        if (!path) return;
        if (PlatformFolder::WriteFile(*path, bytes)) {
            out += std::string(what) + ": " + *path + "\n";
        } else {
            err += "atshost: cannot write " + *path + "\n";
            status = HostCommand::OutputError;
        }
    };
    write(csvPath, CsvWriter::Write(scenario, record, summary), "csv");
    write(svgPath, SvgChart::Write(scenario, record, summary, axis), "svg");
    if (audioPath) {
        write(audioPath, WaveWriter::Write(scenario, record), "audio");
        if (record.Audio.find_first_not_of('\0') == std::string::npos) {
            err += "atshost: note: " + *audioPath +
                   " is silent: the plug-in played no sound through the software audio device\n";
        }
    }
    return status;
}

}  // namespace

bool HostCommand::IsDroppedFile(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1 || arguments[0] == "help") return false;
    if (Find(arguments[0]) != nullptr) return false;
    return arguments[0].rfind("-", 0) != 0 && PlatformFolder::IsFile(arguments[0]);
}

int HostCommand::Run(const std::vector<std::string>& arguments, std::string& out, std::string& err,
                     const ProgressSink& progress) {
    if (arguments.empty()) return Usage(err, "atshost", "no command given", GeneralHelp());
    const std::string& name = arguments[0];
    if (name == "--version" || name == "-V") {
        out += "atshost " MIRAVEL_VERSION "\n";
        return Ok;
    }
    if (name == "help" || name == "--help" || name == "-h") {
        if (arguments.size() == 1) {
            out += GeneralHelp();
            return Ok;
        }
        const Command* command = Find(arguments[1]);
        if (command == nullptr || arguments.size() > 2) {
            return Usage(
                err, "atshost help",
                "expected one command name, found '" + arguments[arguments.size() - 1] + "'",
                GeneralHelp());
        }
        out += CommandLine::Usage(command->Syntax);
        return Ok;
    }
    if (IsDroppedFile(arguments)) return Check(name, false, out, err);
    const Command* command = Find(name);
    if (command == nullptr) {
        std::optional<std::string> nearest = CommandLine::Nearest(name, CommandNames());
        std::string problem =
            (name.size() > 1 && name[0] == '-' ? "unknown option '" : "unknown command '") + name +
            "'" + (nearest ? "; did you mean '" + *nearest + "'?" : std::string());
        return Usage(err, "atshost", problem, GeneralHelp());
    }
    std::string problem;
    std::optional<CommandLine> line = CommandLine::Parse(
        command->Syntax, std::vector<std::string>(arguments.begin() + 1, arguments.end()), problem);
    std::string who = "atshost " + std::string(command->Syntax.Name);
    if (!line) return Usage(err, who, problem, CommandLine::Usage(command->Syntax));
    if (line->WantsHelp()) {
        out += CommandLine::Usage(command->Syntax);
        return Ok;
    }
    return command->Carry(*line, out, err, progress);
}
