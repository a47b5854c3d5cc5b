#include "host/commands/host_command.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>

#include "host/check/plugin_check.h"
#include "host/child/child_main.h"
#include "host/child/isolated_run.h"
#include "host/commands/builtin_samples.h"
#include "host/commands/command_line.h"
#include "host/commands/listen_command.h"
#include "host/commands/replay_command.h"
#include "host/commands/run_progress_line.h"
#include "host/commands/scenario_source.h"
#include "host/commands/test_command.h"
#include "host/judge/run_summary.h"
#include "host/judge/run_verdict.h"
#include "host/messages/messages.h"
#include "host/output/csv_writer.h"
#include "host/output/run_outputs.h"
#include "host/output/svg_chart.h"
#include "host/output/timeline_writer.h"
#include "host/output/wave_writer.h"
#include "host/run/plugin_library.h"
#include "host/run/run_recorder.h"
#include "host/run/scenario_runner.h"
#include "host/scenario/scenario_parser.h"
#include "host/text/number_text.h"
#include "host/text/visible_text.h"
#include "miravel_version.h"
#include "platform/platform_file.h"
#include "platform/platform_folder.h"
#include "platform/platform_interrupt.h"
#include "runtime/ats_errors.h"

namespace {

using Handler = int (*)(const CommandLine& line, std::string& out, std::string& err,
                        const HostCommand::Sinks& sinks);

struct Command {
    CommandSyntax Syntax;
    Handler Carry;
    // Answered (saying why it does not work here) but not offered in the help or as a hint.
    bool Unlisted = false;
};

int RunScenario(const CommandLine& line, std::string& out, std::string& err,
                const HostCommand::Sinks& sinks);
int CheckPlugin(const CommandLine& line, std::string& out, std::string& err,
                const HostCommand::Sinks& sinks);
int WriteSamples(const CommandLine& line, std::string& out, std::string& err,
                 const HostCommand::Sinks& sinks);

#if defined(_WIN32)
constexpr bool kWindowsBuild = true;
#else
constexpr bool kWindowsBuild = false;
#endif

const std::vector<Command>& Commands() {
    // Summaries, descriptions and option helps are catalogue keys.
    static const std::vector<Command> commands = {
        {{"run",
          "PLUGIN [SCENARIO]",
          1,
          2,
          "run.summary",
          "run.description",
          {
              {"csv", 0, "FILE", "run.option.csv"},
              {"csv-bom", 0, nullptr, "run.option.csv_bom"},
              {"svg", 0, "FILE", "run.option.svg"},
              // The Windows atshost plays through DirectSound: it refuses --audio and says why.
              {"audio", 0, "FILE", "run.option.audio", kWindowsBuild},
              {"quiet", 'q', nullptr, "run.option.quiet"},
              {"x", 0, "time|distance", "run.option.x"},
              {"all-events", 0, nullptr, "run.option.all_events"},
              {"only", 0, "KINDS", "run.option.only"},
              {"traces", 0, "DIR", "run.option.traces"},
              {"call-timeout", 0, "SECONDS", "run.option.call_timeout"},
              {"in-process", 0, nullptr, "run.option.in_process"},
          }},
         RunScenario},
        {{"check",
          "PLUGIN",
          1,
          1,
          "check.summary",
          "check.description",
          {
              {"strict", 0, nullptr, "check.option.strict"},
              {"call-timeout", 0, "SECONDS", "run.option.call_timeout"},
              {"in-process", 0, nullptr, "run.option.in_process"},
          }},
         CheckPlugin},
        {{"samples",
          "FOLDER",
          1,
          1,
          "samples.summary",
          "samples.description",
          {
              {"force", 0, nullptr, "samples.option.force"},
          }},
         WriteSamples},
        {ReplayCommand::Syntax(),
         [](const CommandLine& line, std::string& out, std::string& err,
            const HostCommand::Sinks&) { return ReplayCommand::Carry(line, out, err); }},
        // The debugger channel is Windows's: the native atshost only says so.
        {ListenCommand::Syntax(), ListenCommand::Carry, !kWindowsBuild},
        {TestCommand::Syntax(),
         [](const CommandLine& line, std::string& out, std::string& err,
            const HostCommand::Sinks& sinks) {
             return TestCommand::Carry(line, out, err, sinks.Output);
         }},
    };
    return commands;
}

// The exit statuses as `atshost help` lists them, each from its constant. A text's later lines
// are indented under its first.
std::string Statuses() {
    const std::pair<int, const char*> rows[] = {
        {HostCommand::Ok, "status.ok"},
        {HostCommand::UsageError, "status.usage_error"},
        {HostCommand::ScenarioError, "status.scenario_error"},
        {HostCommand::PluginError, "status.plugin_error"},
        {HostCommand::OutputError, "status.output_error"},
        {HostCommand::PluginFailed, "status.plugin_failed"},
        {HostCommand::ExpectationNotMet, "status.expectation_not_met"},
        {HostCommand::ReplayDiverged, "status.replay_diverged"},
        {HostCommand::ChannelHeld, "status.channel_held"},
        {HostCommand::Interrupted, "status.interrupted"},
    };
    std::string out = Messages::Text("help.statuses") + "\n";
    for (const auto& [status, key] : rows) {
        // listen, and its status, belong to atshost.exe (Windows) only.
        if (status == HostCommand::ChannelHeld && !kWindowsBuild) continue;
        std::string number = std::to_string(status);
        out += "  " + number + std::string(5 - number.size(), ' ');
        for (char c : Messages::Text(key)) {
            out += c;
            if (c == '\n') out += std::string(7, ' ');
        }
        out += "\n";
    }
    return out;
}

std::string GeneralHelp() {
    std::string out = Messages::Text("help.title", {{"version", MIRAVEL_VERSION}}) + "\n\n" +
                      Messages::Text("help.usage") + "\n\n" + Messages::Text("help.commands") +
                      "\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Command& c : Commands()) {
        if (c.Unlisted) continue;
        std::string form = c.Syntax.Name;
        if (*c.Syntax.Operands != '\0') form += " " + std::string(c.Syntax.Operands);
        rows.emplace_back(form, Messages::Text(c.Syntax.Summary));
    }
    rows.emplace_back("help [COMMAND]", Messages::Text("help.help_summary"));
    rows.emplace_back("--version", Messages::Text("help.version_summary"));
    rows.emplace_back("--lang en|ja", Messages::Text("help.lang_summary"));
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
    for (const Command& c : Commands()) {
        if (!c.Unlisted) names.push_back(c.Syntax.Name);
    }
    names.push_back("help");
    return names;
}

// "atshost: MESSAGE" and the line's end, for standard error.
std::string ErrorLine(const std::string& message) {
    // Messages hold names as the file system gave them: shown with their control characters
    // as codes.
    return Messages::Text("error.line", {{"message", VisibleText::Of(message)}}) + "\n";
}

// Why `path` cannot be written, with the system's reason when there is one.
std::string CannotWrite(const std::string& path, const std::string& reason) {
    return reason.empty()
               ? Messages::Text("error.cannot_write", {{"path", path}})
               : Messages::Text("error.cannot_write_because", {{"path", path}, {"reason", reason}});
}

// The message, a blank line and the usage, on standard error.
int Usage(std::string& err, const std::string& who, const std::string& problem,
          const std::string& usage) {
    err += Messages::Text("usage.problem", {{"who", who}, {"problem", problem}}) + "\n\n" + usage;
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
        _sink(Messages::Text("run.audio_progress",
                             {{"done", NumberText::Fixed((time - _start) / 1000.0, 1)},
                              {"total", NumberText::Fixed((_end - _start) / 1000.0, 1)}}));
    }

  private:
    const HostCommand::ProgressSink& _sink;
    int32_t _start;
    int32_t _end;
    int64_t _lastTenth = 0;
    std::chrono::steady_clock::time_point _began = std::chrono::steady_clock::now();
};

// Keeps what the plug-in played, from the capture file, when the run finished.
class WaveCapture : public RunObserver {
  public:
    WaveCapture(std::string& audio, bool& captured) : _audio(audio), _captured(captured) {}
    void Finished(const RunRecord& head) override {
        if (!head.AudioCaptured) return;
        std::optional<std::string> bytes = PlatformFolder::ReadFile(head.AudioPath, 0);
        _captured = bytes.has_value();
        if (bytes) _audio = std::move(*bytes);
    }

  private:
    std::string& _audio;
    bool& _captured;
};

// Writes the built-in samples into FOLDER, with Japanese comments when the messages are in
// Japanese; a file that is there already is kept unless --force is given, and the output says
// which were kept.
int WriteSamples(const CommandLine& line, std::string& out, std::string& err,
                 const HostCommand::Sinks&) {
    const std::string& folder = line.Operands()[0];
    const bool force = line.Has("force");
    const char sep = PlatformFolder::Separator();
    PlatformFolder::MakeFolder(folder);
    size_t kept = 0;
    const bool japanese = Messages::Current() == MessageLanguage::Japanese;
    for (const auto& [key, bytes] :
         japanese ? BuiltinSamples::JapaneseFiles() : BuiltinSamples::Files()) {
        std::string path = folder;
        size_t start = 0;
        for (size_t slash; (slash = key.find('/', start)) != std::string::npos; start = slash + 1) {
            path += sep + key.substr(start, slash - start);
            PlatformFolder::MakeFolder(path);
        }
        path += sep + key.substr(start);
        if (!force && (PlatformFolder::IsFile(path) || PlatformFolder::IsFolder(path))) {
            out += Messages::Text("samples.kept", {{"path", path}}) + "\n";
            ++kept;
            continue;
        }
        std::string reason;
        if (!PlatformFolder::CanWrite(path, reason) || !PlatformFolder::WriteFile(path, bytes)) {
            err += ErrorLine(CannotWrite(path, reason));
            return HostCommand::OutputError;
        }
        out += Messages::Text("samples.wrote", {{"path", path}}) + "\n";
    }
    if (kept > 0) {
        out += Messages::Text(kept == 1 ? "samples.kept_one" : "samples.kept_many",
                              {{"count", std::to_string(kept)}, {"folder", folder}}) +
               "\n";
    }
    return HostCommand::Ok;
}

// Where the plug-in runs: in a child process (the call timeout its options) unless --in-process.
struct Isolation {
    bool InProcess = false;
    IsolationOptions Options;
};

// The place `line` asks for: --in-process, --call-timeout (HostCommand::CallTimeoutMs). Empty
// when the options are right; otherwise the problem.
std::string ReadIsolation(const CommandLine& line, Isolation& isolation) {
    isolation.InProcess = line.Has("in-process");
    if (std::optional<std::string> timeout = line.Value("call-timeout")) {
        std::optional<int> ms = HostCommand::CallTimeoutMs(*timeout);
        if (!ms) return Messages::Text("usage.call_timeout", {{"found", *timeout}});
        isolation.Options.CallTimeoutMs = *ms;
    }
    return std::string();
}

// The check of one plug-in where `isolation` says; a plug-in that crashed or hung in its own
// process throws HostPluginCrashed with the report's line. Ctrl-C (SIGTERM, SIGHUP) during the
// plug-in's run stops it as it stops `run` (in process: after the call it is in returns), the
// vehicle folder removed, and throws HostRunInterrupted; so does one that comes after the last
// frame, before the run has returned.
PluginCheck::Report CheckOne(const std::string& plugin, const Isolation& isolation) {
    return PluginCheck::Check(
        plugin, [&isolation](const std::string& path, const Scenario& scenario) {
            PlatformInterrupt::Scope interruptible;
            RunRecord record;
            if (isolation.InProcess) {
                record = ScenarioRunner::Run(path, scenario, {});
            } else {
                RunRecorder recorder;
                const RunRecord head =
                    IsolatedRun::Run(path, scenario, {}, recorder, RunOptions(), isolation.Options);
                if (!head.Crash.empty()) throw HostPluginCrashed(head.Crash, head.FolderLeft);
                record = std::move(recorder.Record());
                record.FolderLeft = head.FolderLeft;
            }
            if (PlatformInterrupt::Requested())
                throw HostRunInterrupted(ScenarioRunner::InterruptedText(record));
            return record;
        });
}

// `atshost check PLUGIN [--strict]`, and a lone plug-in path.
int Check(const std::string& plugin, bool strict, const Isolation& isolation, std::string& out,
          std::string& err) {
    PluginCheck::Report report;
    try {
        report = CheckOne(plugin, isolation);
    } catch (const HostPluginCrashed& e) {
        err += ErrorLine(e.what());
        if (!e.FolderLeft.empty())
            err += ErrorLine(Messages::Text("run.folder_left", {{"problem", e.FolderLeft}}));
        return HostCommand::PluginError;
    } catch (const HostRunInterrupted& e) {
        err += ErrorLine(e.what());
        return HostCommand::Interrupted;
    } catch (const HostPluginLoadError& e) {
        err += ErrorLine(e.what());
        return HostCommand::PluginError;
    } catch (const AtsError& e) {
        err += ErrorLine(e.what());
        return HostCommand::OutputError;
    }
    for (const std::string& line : report.Lines) out += line + "\n";
    bool failed = report.Errors > 0 || (strict && report.Warnings > 0);
    return failed ? HostCommand::CheckFailed : HostCommand::Ok;
}

// The plug-in libraries in `folder`, by name: ".dll" files (and, natively, ".so").
std::vector<std::string> LibrariesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const PlatformFolder::Entry& entry :
         PlatformFolder::List(folder).value_or(std::vector<PlatformFolder::Entry>())) {
        if (entry.IsFolder) continue;
        std::string lower = entry.Name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto endsWith = [&](const char* end) {
            const std::string e(end);
            return lower.size() > e.size() &&
                   lower.compare(lower.size() - e.size(), e.size(), e) == 0;
        };
        if (endsWith(".dll") || (!kWindowsBuild && endsWith(".so"))) names.push_back(entry.Name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// `atshost check FOLDER`, and a folder dropped on atshost.exe: every plug-in in it, each under
// its own heading; libraries of another width or without Elapse are listed and skipped. The
// status is the worst: 3 (a plug-in that cannot be loaded) over 1 (errors found) over 0.
int CheckFolder(const std::string& folder, bool strict, const Isolation& isolation,
                std::string& out, std::string& err) {
    const std::vector<std::string> names = LibrariesIn(folder);
    if (names.empty()) {
        err += ErrorLine(Messages::Text("check.folder_empty", {{"folder", folder}}));
        return HostCommand::PluginError;
    }
    int worst = HostCommand::Ok;
    for (const std::string& name : names) {
        const std::string path = folder + PlatformFolder::Separator() + name;
        out += (&name == &names.front() ? "" : "\n") +
               Messages::Text("check.folder_heading", {{"name", name}}) + "\n";
        try {
            PluginCheck::Report report = CheckOne(path, isolation);
            for (const std::string& line : report.Lines) out += line + "\n";
            if (report.Errors > 0 || (strict && report.Warnings > 0)) {
                worst = std::max(worst, HostCommand::CheckFailed);
            }
        } catch (const HostPluginCrashed& e) {
            out += Messages::Text("check.folder_failed", {{"reason", e.what()}}) + "\n";
            worst = HostCommand::PluginError;
        } catch (const HostRunInterrupted& e) {
            err += ErrorLine(e.what());
            return HostCommand::Interrupted;
        } catch (const HostPluginLoadError& e) {
            out += Messages::Text(e.NotForThisHost ? "check.folder_skipped" : "check.folder_failed",
                                  {{"reason", e.what()}}) +
                   "\n";
            if (!e.NotForThisHost) worst = HostCommand::PluginError;
        } catch (const AtsError& e) {
            err += ErrorLine(e.what());
            return HostCommand::OutputError;
        }
    }
    return worst;
}

int CheckPlugin(const CommandLine& line, std::string& out, std::string& err,
                const HostCommand::Sinks&) {
    Isolation isolation;
    if (std::string problem = ReadIsolation(line, isolation); !problem.empty()) {
        return Usage(err, "atshost check", problem, CommandLine::Usage(Find("check")->Syntax));
    }
    const std::string& path = line.Operands()[0];
    if (PlatformFolder::IsFolder(path))
        return CheckFolder(path, line.Has("strict"), isolation, out, err);
    return Check(path, line.Has("strict"), isolation, out, err);
}

// What `atshost run` was asked for, from its options; output paths are made absolute from the
// working directory of the call, not the vehicle folder's.
struct RunRequest {
    std::optional<std::string> CsvPath;
    std::optional<std::string> SvgPath;
    std::optional<std::string> AudioPath;
    ChartAxis Axis = ChartAxis::Time;
    TimelineOptions Timeline;
    bool Quiet = false;
    bool CsvBom = false;
    Isolation Where;
};

// The request in `line`; a status other than Ok, with the message in `err`, when an option is
// wrong.
int ReadRequest(const CommandLine& line, RunRequest& r, std::string& err) {
    r.CsvPath = line.Value("csv");
    r.SvgPath = line.Value("svg");
    r.AudioPath = line.Value("audio");
    r.Quiet = line.Has("quiet");
    if (std::optional<std::string> x = line.Value("x")) {
        if (*x == "distance") {
            r.Axis = ChartAxis::Distance;
        } else if (*x != "time") {
            return Usage(err, "atshost run", Messages::Text("usage.x_axis", {{"found", *x}}),
                         CommandLine::Usage(Find("run")->Syntax));
        }
    }
    r.Timeline.AllEvents = line.Has("all-events");
    r.CsvBom = line.Has("csv-bom");
    if (std::string problem = ReadIsolation(line, r.Where); !problem.empty()) {
        return Usage(err, "atshost run", problem, CommandLine::Usage(Find("run")->Syntax));
    }
    if (std::optional<std::string> only = line.Value("only")) {
        std::string problem;
        std::optional<unsigned> kinds = TimelineOptions::ParseKinds(*only, problem);
        if (!kinds)
            return Usage(err, "atshost run", problem, CommandLine::Usage(Find("run")->Syntax));
        r.Timeline.Kinds = *kinds;
    }
    if (r.CsvBom && !r.CsvPath) {
        return Usage(err, "atshost run", Messages::Text("usage.csv_bom"),
                     CommandLine::Usage(Find("run")->Syntax));
    }
    if (r.CsvPath) r.CsvPath = PlatformFolder::Absolute(*r.CsvPath);
    if (r.SvgPath) r.SvgPath = PlatformFolder::Absolute(*r.SvgPath);
    if (r.AudioPath) {
#ifdef _WIN32
        err += ErrorLine(Messages::Text("run.audio_windows"));
        return HostCommand::UsageError;
#else
        r.AudioPath = PlatformFolder::Absolute(*r.AudioPath);
#endif
    }
    return HostCommand::Ok;
}

// The output files asked for, opened before the run, so that a long run does not end in a
// refusal; nothing, with the refusals in `err`, when any is refused.
std::optional<RunOutputs> OpenOutputs(const RunRequest& r, std::string& err) {
    std::vector<RunOutputs::Named> named;
    if (r.CsvPath) named.push_back({"csv", *r.CsvPath});
    if (r.SvgPath) named.push_back({"svg", *r.SvgPath});
    if (r.AudioPath) named.push_back({"audio", *r.AudioPath});
    std::string refused;
    std::optional<RunOutputs> outputs = RunOutputs::Open(named, refused);
    if (!outputs) err += refused;
    return outputs;
}

// The scenario the operands name (the built-in default without one) and the files it puts into
// the vehicle folder; ScenarioError, with the message in `err`, when it does not parse.
int ReadScenario(const std::vector<std::string>& operands, Scenario& scenario,
                 std::vector<VehicleFile>& files, std::string& err) {
    try {
        ScenarioSource source = operands.size() == 2
                                    ? ScenarioSource::FromFile(operands[1])
                                    : ScenarioSource::Builtin(BuiltinSamples::DefaultScenario);
        scenario = ScenarioParser::Parse(source.Text(), source.DisplayName());
        files = source.VehicleFiles(scenario);
    } catch (const AtsError& e) {
        err += ErrorLine(e.what());
        return HostCommand::ScenarioError;
    }
    return HostCommand::Ok;
}

// The outputs of one run, each folding the frames as they pass: the summary and the verdict
// always, the timeline (as the run goes, the progress line erased before each piece), the CSV,
// the chart and the audio when asked for, into their output files (RunOutputs). Lives on
// RunScenario's stack for the run.
class RunFolds {
  public:
    RunFolds(const Scenario& scenario, const RunRequest& request, RunOutputs& files,
             std::string& out, const HostCommand::Sinks& sinks)
        : _scenario(scenario),
          _request(request),
          _files(files),
          _out(out),
          _summary(scenario),
          _verdict(scenario, _summary),
          _timeline(
              scenario, _summary, [this](const RunRecord& head) { return VerdictLines(head); },
              !request.Quiet, request.Timeline,
              [this, &sinks](const std::string& text) {
                  if (_progress) _progress->Erase();
                  if (sinks.Output) {
                      sinks.Output(text);
                  } else {
                      _out += text;
                  }
              }),
          _wave(_audio, _audioCaptured) {
        _observers.Add(_summary);
        _observers.Add(_verdict);
        // The CSV and the chart go to their files block by block as the writers hand them over.
        if (OutputFile* csv = files.Of("csv")) {
            // Excel reads a CSV as UTF-8 only after a byte order mark.
            if (request.CsvBom) csv->Write("\xEF\xBB\xBF");
            _csv.emplace(scenario, _summary,
                         [csv](const std::string& bytes) { csv->Write(bytes); });
            _observers.Add(*_csv);
        }
        if (OutputFile* svg = files.Of("svg")) {
            _chart.emplace(scenario, _summary, request.Axis,
                           [svg](const std::string& bytes) { svg->Write(bytes); });
            _observers.Add(*_chart);
        }
        if (request.AudioPath) _observers.Add(_wave);
        _observers.Add(_timeline);
        // On a terminal, a line that says how far the run is, unless quiet (or rendering audio,
        // which has lines of its own).
        if (sinks.Status && !request.Quiet && !request.AudioPath) {
            _progress.emplace(scenario.StartTime, scenario.EndTime, sinks.Status);
        }
    }

    RunObserver& Observer() { return _observers; }
    void FrameDone(int32_t time) {
        if (_progress) _progress->FrameDone(time);
    }
    void Erase() {
        if (_progress) _progress->Erase();
    }

    // The status the verdict gives (OutputError when an output could not be written, unless the
    // run failed: 5 and 6 say more); the files written are named in `out`, the failures in `err`.
    int Write(const RunRecord& head, std::string& err) {
        Erase();
        if (!head.FolderLeft.empty())
            err += ErrorLine(Messages::Text("run.folder_left", {{"problem", head.FolderLeft}}));
        int status = !head.Crash.empty() || _verdict.Result() == RunVerdict::Outcome::PluginFailed
                         ? HostCommand::PluginFailed
                     : _verdict.Result() == RunVerdict::Outcome::ExpectationNotMet
                         ? HostCommand::ExpectationNotMet
                         : HostCommand::Ok;
        if (OutputFile* wave = _files.Of("audio")) {
            wave->Write(WaveWriter::Write(_scenario, _summary, _audio));
            if (_audio.find_first_not_of('\0') == std::string::npos) {
                err +=
                    ErrorLine(Messages::Text("run.audio_silent", {{"path", *_request.AudioPath}}));
            }
        }
        // Ctrl-C while the outputs are completed discards them all: no target gets a part.
        PlatformInterrupt::Scope interruptible;
        if (PlatformInterrupt::Requested()) {
            err += ErrorLine(Messages::Text("run.outputs_interrupted"));
            return HostCommand::Interrupted;
        }
        if (!_files.Commit(_out, err) && status == HostCommand::Ok)
            status = HostCommand::OutputError;
        for (const std::string& trace : head.Traces) {
            _out += Messages::Text("run.wrote_trace", {{"path", VisibleText::Of(trace)}}) + "\n";
        }
        if (!head.TracesProblem.empty()) {
            err += "atshost: " + head.TracesProblem + "\n";
            if (status == HostCommand::Ok) status = HostCommand::OutputError;
        }
        return status;
    }

  private:
    // The verdict, or the crash of the plug-in's process in its place (with the plug-in's lines
    // up to it when no frame came, as no timeline shows them then), or FAILED for a run
    // interrupted before its end; under the verdict, the
    // mistakes in the settings that change what the plug-in does (they leave it as it is).
    std::vector<std::string> VerdictLines(const RunRecord& head) const {
        if (!head.Crash.empty()) {
            std::vector<std::string> lines = {head.Crash};
            if (_summary.FrameCount == 0) {
                for (const std::string& logLine : head.FinalLog)
                    lines.push_back("  " + Messages::Text("timeline.log", {{"line", logLine}}));
            }
            return lines;
        }
        // Stopped by Ctrl-C (or SIGTERM, SIGHUP): what the frames so far show is no pass.
        if (PlatformInterrupt::Requested()) {
            return {Messages::Text("verdict.failed",
                                   {{"reason", Messages::Text("verdict.interrupted")}})};
        }
        std::vector<std::string> lines = _verdict.Lines();
        if (_summary.Kind != RunSummary::PluginKind::Other) {
            const bool miravel = _summary.Kind == RunSummary::PluginKind::Miravel;
            for (std::string& settingsLine : PluginCheck::SettingsErrors(
                     miravel ? head.MiravelSettings : head.KorvaneSettings, head.PluginShownName)) {
                lines.push_back(std::move(settingsLine));
            }
        }
        return lines;
    }

    const Scenario& _scenario;
    const RunRequest& _request;
    RunOutputs& _files;
    std::string& _out;
    RunSummary _summary;
    RunVerdict _verdict;
    TimelineWriter _timeline;
    std::optional<CsvWriter> _csv;
    std::optional<SvgChart> _chart;
    std::string _audio;
    bool _audioCaptured = false;
    WaveCapture _wave;
    std::optional<RunProgressLine> _progress;
    RunObservers _observers;
};

int RunScenario(const CommandLine& line, std::string& out, std::string& err,
                const HostCommand::Sinks& sinks) {
    RunRequest request;
    if (int status = ReadRequest(line, request, err); status != HostCommand::Ok) return status;
    std::optional<RunOutputs> files = OpenOutputs(request, err);
    if (!files) return HostCommand::OutputError;
    Scenario scenario;
    std::vector<VehicleFile> vehicleFiles;
    if (int status = ReadScenario(line.Operands(), scenario, vehicleFiles, err);
        status != HostCommand::Ok) {
        return status;
    }
    RunFolds outputs(scenario, request, *files, out, sinks);
    RenderProgress render(scenario, sinks.Progress);
    RunOptions options;
    options.CaptureAudio = request.AudioPath.has_value();
    options.TracesFolder = PlatformFolder::Absolute(line.Value("traces").value_or("traces"));
    options.FrameDone = [&](int32_t time) {
        if (request.AudioPath) render.FrameDone(time);
        outputs.FrameDone(time);
    };
    RunRecord head;  // the run's head: no frames
    try {
        // Ctrl-C during the run stops it between frames, prints the summary of the frames so far
        // and removes the vehicle folder.
        PlatformInterrupt::Scope interruptible;
        head = request.Where.InProcess
                   ? ScenarioRunner::Run(line.Operands()[0], scenario, vehicleFiles,
                                         outputs.Observer(), options)
                   : IsolatedRun::Run(line.Operands()[0], scenario, vehicleFiles,
                                      outputs.Observer(), options, request.Where.Options);
    } catch (const HostRunInterrupted& e) {
        outputs.Erase();
        err += ErrorLine(e.what());
        return HostCommand::Interrupted;
    } catch (const HostPluginLoadError& e) {
        outputs.Erase();
        err += ErrorLine(e.what());
        return HostCommand::PluginError;
    } catch (const AtsError& e) {
        outputs.Erase();
        err += ErrorLine(e.what());
        return HostCommand::OutputError;
    }
    return outputs.Write(head, err);
}

}  // namespace

std::optional<int> HostCommand::CallTimeoutMs(const std::string& text) {
    const size_t point = text.find('.');
    const bool digits = !text.empty() &&
                        text.find_first_not_of("0123456789.") == std::string::npos && point != 0 &&
                        point + 1 != text.size() && text.find('.', point + 1) == std::string::npos;
    const double seconds = digits ? std::strtod(text.c_str(), nullptr) : -1;
    if (!(seconds >= 0) || seconds > 86400) return std::nullopt;
    return seconds > 0 ? std::max(1, static_cast<int>(seconds * 1000 + 0.5)) : 0;
}

bool HostCommand::IsDroppedFile(const std::vector<std::string>& given) {
    std::vector<std::string> arguments = given;
    std::string problem;
    if (!ChosenLanguage(arguments, problem)) return false;
    if (arguments.size() != 1 || arguments[0] == "help") return false;
    if (Find(arguments[0]) != nullptr) return false;
    return arguments[0].rfind("-", 0) != 0 &&
           (PlatformFolder::IsFile(arguments[0]) || PlatformFolder::IsFolder(arguments[0]));
}

std::optional<MessageLanguage> HostCommand::ChosenLanguage(std::vector<std::string>& arguments,
                                                           std::string& problem) {
    std::optional<MessageLanguage> chosen;
    for (size_t i = 0; i < arguments.size();) {
        const std::string& a = arguments[i];
        if (a == "--") break;
        std::optional<std::string> value;
        size_t words = 1;
        if (a == "--lang") {
            if (i + 1 >= arguments.size()) {
                // Said in the environment's language, as no other is chosen.
                Messages::Scope environment(Messages::FromEnvironment());
                problem = Messages::Text("usage.needs_value", {{"option", a}, {"value", "en|ja"}});
                return std::nullopt;
            }
            value = arguments[i + 1];
            words = 2;
        } else if (a.rfind("--lang=", 0) == 0) {
            value = a.substr(7);
        }
        if (!value) {
            ++i;
            continue;
        }
        chosen = Messages::Parse(*value);
        if (!chosen) {
            Messages::Scope environment(Messages::FromEnvironment());
            problem = Messages::Text("usage.lang", {{"found", *value}});
            return std::nullopt;
        }
        arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.begin() + static_cast<std::ptrdiff_t>(i + words));
    }
    return chosen ? *chosen : Messages::FromEnvironment();
}

int HostCommand::Run(const std::vector<std::string>& given, std::string& out, std::string& err,
                     const ProgressSink& progress, const ProgressSink& output,
                     const ProgressSink& status) {
    // A child process of an isolated run: it drives the plug-in and talks to its parent only.
    if (ChildMain::IsChild(given)) return ChildMain::Run(given);
    std::vector<std::string> arguments = given;
    std::string problem;
    std::optional<MessageLanguage> language = ChosenLanguage(arguments, problem);
    // The language of the messages about the language option itself is the environment's.
    Messages::Scope speaking(language ? *language : Messages::FromEnvironment());
    if (!language) return Usage(err, "atshost", problem, GeneralHelp());
    return RunIn(arguments, out, err, Sinks{progress, output, status});
}

int HostCommand::RunIn(const std::vector<std::string>& arguments, std::string& out,
                       std::string& err, const Sinks& sinks) {
    if (arguments.empty())
        return Usage(err, "atshost", Messages::Text("usage.no_command"), GeneralHelp());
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
                Messages::Text("usage.help_operand", {{"found", arguments[arguments.size() - 1]}}),
                GeneralHelp());
        }
        out += CommandLine::Usage(command->Syntax);
        return Ok;
    }
    if (IsDroppedFile(arguments)) {
        return PlatformFolder::IsFolder(name) ? CheckFolder(name, false, Isolation(), out, err)
                                              : Check(name, false, Isolation(), out, err);
    }
    const Command* command = Find(name);
    if (command == nullptr) {
        std::optional<std::string> nearest = CommandLine::Nearest(name, CommandNames());
        std::string problem = Messages::Text(
            name.size() > 1 && name[0] == '-' ? "usage.unknown_option" : "usage.unknown_command",
            {{"name", name}});
        if (nearest) {
            problem =
                Messages::Text("usage.did_you_mean", {{"problem", problem}, {"nearest", *nearest}});
        }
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
    return command->Carry(*line, out, err, sinks);
}
