/*
 * Dispatches on the first word of the command line: it prints help or the version, writes the
 * built-in samples, checks a plug-in, or drives one through a scenario. HostCommand::Run does the
 * parsing; the helpers that finish a command append to the caller's `out` and `err` and return the
 * exit status. A run goes in a fixed order: words, output paths, scenario, plug-in, verdict, and
 * only then the files. Loading the scenario and running the plug-in have try blocks of their own,
 * because the same AtsError means status 2 in the first and 4 in the second.
 */
#include "host/host_command.h"

#include <chrono>
#include <optional>

#include "host/builtin_samples.h"
#include "host/csv_writer.h"
#include "host/number_text.h"
#include "host/plugin_check.h"
#include "host/plugin_library.h"
#include "host/run_summary.h"
#include "host/run_verdict.h"
#include "host/scenario_parser.h"
#include "host/scenario_runner.h"
#include "host/scenario_source.h"
#include "host/svg_chart.h"
#include "host/timeline_writer.h"
#include "host/wave_writer.h"
#include "miravel_version.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

// Goes to `out` for help and to `err` after a mistake. The exit statuses listed at the end repeat
// the constants of HostCommand, so the two must change together.
const char* kUsage =
    "usage:\n"
    "  atshost run PLUGIN [SCENARIO] [--csv FILE] [--svg FILE] [--audio FILE] [--quiet]\n"
    "      Copies PLUGIN's folder (its files and the subfolders its settings name) into a\n"
    "      temporary vehicle folder, loads PLUGIN from there and drives it through SCENARIO, or\n"
    "      through the built-in default scenario (whose sample settings fill in only what the\n"
    "      folder lacks). Prints the timeline and a summary that starts with PASSED or FAILED;\n"
    "      --csv writes every frame, --svg a chart; --quiet prints the summary only.\n"
    "      --audio writes what the plug-in plays as a WAV file, in simulation time (native\n"
    "      atshost only).\n"
    "  atshost check PLUGIN [--strict]\n"
    "      Loads PLUGIN from a copy of its folder as the simulator would, runs a few frames and\n"
    "      reports what the plug-in reports; for Miravel and Korvane it also checks their\n"
    "      settings files and names file, line, cause and what to do. Exit status 0 when\n"
    "      clean, 1 on errors (with --strict on warnings too), 3 when PLUGIN cannot be loaded.\n"
    "      'atshost PLUGIN' (as when a DLL is dropped on atshost.exe) is the same.\n"
    "  atshost samples FOLDER [--force]\n"
    "      Writes the built-in sample settings and scenarios into FOLDER (created if missing);\n"
    "      files that are there already are kept unless --force is given.\n"
    "  atshost --version\n"
    "      Prints the version of atshost (the release it came with).\n"
    "\n"
    "exit status of run:\n"
    "  0 PASSED: no error from the plug-in, every expectation met\n"
    "  1 wrong command line\n"
    "  2 the scenario is faulty (nothing ran)\n"
    "  3 the plug-in cannot be loaded (nothing ran)\n"
    "  4 an output file or the vehicle folder cannot be written\n"
    "  5 FAILED: the plug-in wrote an error (it is in its failed state)\n"
    "  6 FAILED: an expectation of the scenario was not met\n";

// Returns the status as well as writing the text, so that a caller can report and leave in one
// statement.
int Usage(std::string& err, const std::string& problem) {
    err += "atshost: " + problem + "\n" + kUsage;
    return HostCommand::UsageError;
}

// Progress of a run that renders audio: nothing for a run that takes less than two seconds, then
// a line about every tenth of the scenario's longest time.
class RenderProgress {
  public:
    // Keeps a reference to `sink`, not a copy: the sink must outlive this object. In
    // HostCommand::Run it is the caller's parameter, which does.
    RenderProgress(const Scenario& scenario, const HostCommand::ProgressSink& sink)
        : _sink(sink), _start(scenario.StartTime), _end(scenario.EndTime) {}

    // Called with the simulation time of a frame in milliseconds; the two-second wait below is
    // measured in real time instead.
    void FrameDone(int32_t time) {
        // Without a sink there is nobody to tell, and an empty span would make the division below
        // divide by zero.
        if (!_sink || _end <= _start) return;
        // Whole tenths done, in 64 bits because the elapsed time multiplied by ten can pass the
        // range of int32_t. From 0 to 600000, time 125000 gives 1250000 / 600000 = 2.
        const int64_t tenth = (static_cast<int64_t>(time) - _start) * 10 / (_end - _start);
        if (tenth <= _lastTenth) return;
        // Leaves `_lastTenth` alone, so the first frame after the two seconds reports at once.
        // Tenths passed by then are not made up for: a run that is 35 % through starts with a
        // single line, for tenth 3.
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

// Writes the built-in samples into `folder`; a file that is there already is kept unless
// `force` is set, and the output says which were kept.
int WriteSamples(const std::string& folder, bool force, std::string& out, std::string& err) {
    const char sep = PlatformFolder::Separator();
    // Nothing is checked here: a folder that could not be made shows when a file is to be written
    // into it.
    PlatformFolder::MakeFolder(folder);
    size_t kept = 0;
    for (const auto& [key, bytes] : BuiltinSamples::Files()) {
        std::string path = folder;
        size_t start = 0;
        // Keys separate their parts with '/' on every platform. Each part but the last is a
        // folder, made from the outside in so that its parent exists: "a/b/c.txt" makes a, then
        // a/b, and leaves `start` at "c.txt".
        for (size_t slash; (slash = key.find('/', start)) != std::string::npos; start = slash + 1) {
            path += sep + key.substr(start, slash - start);
            PlatformFolder::MakeFolder(path);
        }
        path += sep + key.substr(start);
        // A folder that has the file's name counts as being there too, and is kept like a file.
        if (!force && (PlatformFolder::IsFile(path) || PlatformFolder::IsFolder(path))) {
            out += "kept " + path + " (it is there already)\n";
            ++kept;
            continue;
        }
        std::string reason;
        // WriteFile is not given `reason`, so the message ends at the path when that is empty. The
        // first failure ends the command; files written before it stay.
        if (!PlatformFolder::CanWrite(path, reason) || !PlatformFolder::WriteFile(path, bytes)) {
            err += "atshost: cannot write " + path + (reason.empty() ? "" : ": " + reason) + "\n";
            return HostCommand::OutputError;
        }
        out += "wrote " + path + "\n";
    }
    // With `force` nothing is counted as kept, so the hint about --force appears only when it
    // would help.
    if (kept > 0) {
        out += std::to_string(kept) + (kept == 1 ? " file was" : " files were") +
               " kept as they are; run 'atshost samples --force " + folder +
               "' to overwrite them with the samples\n";
    }
    return HostCommand::Ok;
}

// The words after the command: `flag` sets `set`, other words are `positional`; false with
// `unknown` for any other option.
bool SplitWords(const std::vector<std::string>& arguments, const std::string& flag, bool& set,
                std::vector<std::string>& positional, std::string& unknown) {
    // Word 0 is the command itself. The flag may stand anywhere among the others, and only two
    // leading dashes make an option: "-x" is positional.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == flag) {
            set = true;
        } else if (arguments[i].rfind("--", 0) == 0) {
            unknown = arguments[i];
            return false;
        } else {
            positional.push_back(arguments[i]);
        }
    }
    return true;
}

// `atshost check PLUGIN [--strict]`.
int Check(const std::string& plugin, bool strict, std::string& out, std::string& err) {
    PluginCheck::Report report;
    // Handlers are tried in order: the load failure stands first and gives 3, and an AtsError that
    // reaches the second gives 4.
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
    // With no errors and two warnings the status is 0, or 1 when `strict` is set.
    bool failed = report.Errors > 0 || (strict && report.Warnings > 0);
    return failed ? HostCommand::CheckFailed : HostCommand::Ok;
}

}  // namespace

bool HostCommand::IsDroppedFile(const std::vector<std::string>& arguments) {
    // These names win over files: with a file called "check" in the working folder, a lone `check`
    // is still the command. A new command belongs in this list, or a file of its name would be
    // taken for a plug-in.
    static const char* commands[] = {"run", "check", "samples", "help"};
    if (arguments.size() != 1) return false;
    for (const char* command : commands) {
        if (arguments[0] == command) return false;
    }
    // A leading dash marks an option even if a file has that name.
    return arguments[0].rfind("-", 0) != 0 && PlatformFolder::IsFile(arguments[0]);
}

int HostCommand::Run(const std::vector<std::string>& arguments, std::string& out, std::string& err,
                     const ProgressSink& progress) {
    if (arguments.empty()) return Usage(err, "no command given");
    const std::string& command = arguments[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out += kUsage;
        return Ok;
    }
    if (command == "--version") {
        // The version is joined to its neighbours at compile time, so MIRAVEL_VERSION has to be a
        // string literal.
        out += "atshost " MIRAVEL_VERSION "\n";
        return Ok;
    }
    if (command == "samples") {
        std::vector<std::string> folders;
        bool force = false;
        std::string unknown;
        if (!SplitWords(arguments, "--force", force, folders, unknown)) {
            return Usage(err, "unknown option '" + unknown + "'");
        }
        if (folders.size() != 1) return Usage(err, "samples needs one FOLDER");
        return WriteSamples(folders[0], force, out, err);
    }
    // Here `command` holds the plug-in's path. One lone word leaves no room for --strict, hence
    // false.
    if (IsDroppedFile(arguments)) return Check(command, false, out, err);
    if (command == "check") {
        std::vector<std::string> plugins;
        bool strict = false;
        std::string unknown;
        if (!SplitWords(arguments, "--strict", strict, plugins, unknown)) {
            return Usage(err, "unknown option '" + unknown + "'");
        }
        if (plugins.size() != 1) return Usage(err, "check needs one PLUGIN");
        return Check(plugins[0], strict, out, err);
    }
    if (command != "run") return Usage(err, "unknown command '" + command + "'");

    // Options of `run` take values, which SplitWords cannot handle, so the words are read here.
    std::vector<std::string> positional;
    std::optional<std::string> csvPath;
    std::optional<std::string> svgPath;
    std::optional<std::string> audioPath;
    bool quiet = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--csv" || a == "--svg" || a == "--audio") {
            // The next word is taken as FILE whatever it looks like, even with leading dashes.
            // When an option is given twice, the later FILE counts.
            if (i + 1 >= arguments.size()) return Usage(err, a + " needs a FILE");
            (a == "--csv" ? csvPath : a == "--svg" ? svgPath : audioPath) = arguments[++i];
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return Usage(err, "unknown option '" + a + "'");
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        return Usage(err, "run needs PLUGIN and at most one SCENARIO");
    }
    // Output paths are taken from the working directory of the call, not the vehicle folder's.
    if (csvPath) csvPath = PlatformFolder::Absolute(*csvPath);
    if (svgPath) svgPath = PlatformFolder::Absolute(*svgPath);
    if (audioPath) {
#ifdef _WIN32
        // Refused as a command line mistake, before any path is probed or the plug-in is loaded.
        err +=
            "atshost: --audio works with the native atshost only: on Windows the plug-in "
            "plays through DirectSound to the sound card. Run the native build, e.g.\n"
            "  build/native/host/atshost run PLUGIN.so SCENARIO --audio FILE.wav\n";
        return UsageError;
#else
        audioPath = PlatformFolder::Absolute(*audioPath);
#endif
    }

    // Output paths are checked before the run, so that a long run does not end in a refusal.
    for (const std::optional<std::string>& path : {csvPath, svgPath, audioPath}) {
        // Options not given are skipped; the first path refused ends the command. A write can
        // still fail after the run, which `write` below reports.
        std::string reason;
        if (path && !PlatformFolder::CanWrite(*path, reason)) {
            err += "atshost: cannot write " + *path + ": " + reason + "\n";
            return OutputError;
        }
    }

    Scenario scenario;
    std::vector<VehicleFile> files;
    try {
        ScenarioSource source = positional.size() == 2
                                    ? ScenarioSource::FromFile(positional[1])
                                    : ScenarioSource::Builtin(BuiltinSamples::DefaultScenario);
        scenario = ScenarioParser::Parse(source.Text(), source.DisplayName());
        // Which files are needed depends on the parsed scenario, so the parse comes first.
        files = source.VehicleFiles(scenario);
    } catch (const AtsError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return ScenarioError;
    }

    RunRecord record;
    // Its clock starts here, just before the run. The callback below refers to this object, which
    // therefore has to live until the run has returned.
    RenderProgress render(scenario, progress);
    RunOptions options;
    // Without --audio no sound is captured and FrameDone stays unset, so such a run reports no
    // progress.
    options.CaptureAudio = audioPath.has_value();
    if (audioPath) options.FrameDone = [&render](int32_t time) { render.FrameDone(time); };
    try {
        record = ScenarioRunner::Run(positional[0], scenario, files, options);
    } catch (const HostPluginLoadError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return PluginError;
    } catch (const AtsError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return OutputError;
    }
    RunSummary summary(scenario, record);
    // Reads the summary, so it is built after it; the timeline then takes the lines of both.
    RunVerdict verdict(scenario, record, summary);
    out += TimelineWriter::Write(scenario, record, summary, !quiet, verdict.Lines());
    int status = verdict.Result() == RunVerdict::Outcome::PluginFailed        ? PluginFailed
                 : verdict.Result() == RunVerdict::Outcome::ExpectationNotMet ? ExpectationNotMet
                                                                              : Ok;
    // Does nothing when the option was not given. A failed write does not stop the others, but its
    // status 4 replaces the verdict's 5 or 6.
    auto write = [&](const std::optional<std::string>& path, const std::string& bytes,
                     const char* what) {
        if (!path) return;
        if (PlatformFolder::WriteFile(*path, bytes)) {
            out += std::string(what) + ": " + *path + "\n";
        } else {
            err += "atshost: cannot write " + *path + "\n";
            status = OutputError;
        }
    };
    write(csvPath, CsvWriter::Write(scenario, record, summary), "csv");
    write(svgPath, SvgChart::Write(scenario, record, summary), "svg");
    // The test stands outside `write` because arguments are built before the call: without --audio
    // no WAV data is put together.
    if (audioPath) {
        write(audioPath, WaveWriter::Write(scenario, record), "audio");
        // True when every byte is zero and also when nothing was recorded. It is only a note: the
        // status stays as it is.
        if (record.Audio.find_first_not_of('\0') == std::string::npos) {
            err += "atshost: note: " + *audioPath +
                   " is silent: the plug-in played no sound through the software audio device\n";
        }
    }
    return status;
}
