/*
 * Replays a recorded trace against a plug-in and reports whether the plug-in still returns what
 * was recorded. Carry first settles the option values, then opens the output files, then reads the
 * expectations, and only after that runs the trace, with a RunRecorder taking down the run. From
 * the outcome it builds a scenario, and that scenario and the record together feed the summary,
 * the verdict, the timeline, the CSV and the chart. The report goes to `out` and the reasons for a
 * refusal to `err`; the files are committed last.
 */
#include "host/commands/replay_command.h"

#include "host/commands/host_command.h"
#include "host/judge/run_summary.h"
#include "host/judge/run_verdict.h"
#include "host/messages/messages.h"
#include "host/output/csv_writer.h"
#include "host/output/run_outputs.h"
#include "host/output/svg_chart.h"
#include "host/output/timeline_writer.h"
#include "host/replay/trace_replay.h"
#include "host/run/plugin_library.h"
#include "host/run/run_recorder.h"
#include "host/scenario/scenario_parser.h"
#include "host/text/number_text.h"
#include "platform/platform_folder.h"
#include "platform/platform_interrupt.h"

namespace {

// "atshost: MESSAGE" and the line's end, for standard error.
std::string ErrorText(const std::string& message) {
    return Messages::Text("error.line", {{"message", message}}) + "\n";
}

// Cuts after the last slash or backslash, so both separators count on every platform:
// `a\b/drive.trace` gives `drive.trace`. A path without a separator comes back whole, and one that
// ends in a separator gives an empty name.
std::string FileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The expectations of `path`: its `expect` lines (and `watch` lines), read as a scenario holds
// them. Lines that need the track are refused: a trace holds no signals.
bool ReadExpectations(const std::string& path, Scenario& scenario, std::string& err) {
    // On each false return `err` has gained the reason and `scenario` is as it came, since its
    // fields are set only after the whole text has parsed.
    const std::optional<std::string> bytes = PlatformFolder::ReadFile(path);
    if (!bytes) {
        err += ErrorText(Messages::Text("replay.error.expect_unreadable", {{"path", path}}));
        return false;
    }
    int number = 0;
    // Each pass takes one line without its line feed. A last line that lacks one runs to the end
    // of the file, and `start` then passes the size and ends the loop. `number` counts from 0, so
    // the messages add 1.
    for (size_t start = 0; start < bytes->size(); ++number) {
        size_t end = bytes->find('\n', start);
        if (end == std::string::npos) end = bytes->size();
        const std::string line = bytes->substr(start, end - start);
        start = end + 1;
        // The carriage return counts as white space, so an empty line in a file with CRLF ends is
        // blank and not refused.
        const size_t first = line.find_first_not_of(" \t\r");
        const bool blank = first == std::string::npos || line[first] == '#';
        // Keeps out other scenario lines, such as `vehicle`, which the parser below would read as
        // well. Only the start of the first word is compared, after any indent; the rest of the
        // line is left to the parser.
        if (!blank && line.compare(first, 6, "expect") != 0 &&
            line.compare(first, 5, "watch") != 0) {
            err +=
                ErrorText(Messages::Text("replay.error.expect_lines",
                                         {{"path", path}, {"line", std::to_string(number + 1)}}));
            return false;
        }
        if (line.find("stop-signal") != std::string::npos) {
            err +=
                ErrorText(Messages::Text("replay.error.expect_track",
                                         {{"path", path}, {"line", std::to_string(number + 1)}}));
            return false;
        }
    }
    // The added text opens with a line break so that a last line without one, say `expect
    // no-error`, does not run into `vehicle`.
    try {
        // The lines a scenario must hold besides, after the file's own so that its line numbers
        // stay those of the file; the replay takes none of them.
        const Scenario parsed = ScenarioParser::Parse(
            *bytes +
                "\nvehicle brake-notches=1 power-notches=1 ats-notch=1 b67-notch=1 cars=1\n"
                "power-acceleration 1\nbrake-deceleration 1\nemergency-deceleration 1\n",
            path);
        // Only the expectations and the watched bell and lamp are taken over. The made-up vehicle
        // and rates stay behind in `parsed`, and ScenarioOf supplies the trace's own vehicle.
        scenario.Expectations = parsed.Expectations;
        scenario.Bell = parsed.Bell;
        scenario.RedLamp = parsed.RedLamp;
        scenario.BellWatched = parsed.BellWatched;
        scenario.RedLampWatched = parsed.RedLampWatched;
    } catch (const AtsError& e) {
        err += ErrorText(e.what());
        return false;
    }
    return true;
}

// The scenario the outputs describe: the trace's vehicle, its first and last frame.
Scenario ScenarioOf(const std::string& trace, const ReplayOutcome& outcome) {
    Scenario s;
    s.SourceName = FileNameOf(trace);
    s.Title = Messages::Text("replay.title", {{"started", outcome.Header.Started},
                                              {"plugin", outcome.Header.PluginName}});
    s.Vehicle = outcome.Vehicle;
    s.StartTime = outcome.FirstTime;
    s.EndTime = outcome.LastTime;
    // The scenario handed to the writers has a positive step: an outcome with 0 or less gets 20.
    s.Step = outcome.Step > 0 ? outcome.Step : 20;
    return s;
}

// The verdict of the comparison, as the last lines of the output.
std::string ComparisonLines(const ReplayOutcome& o) {
    std::string out;
    // An early end does not decide the verdict: its note comes first, and the frames that were
    // replayed are still called identical or diverged.
    if (!o.Ending.empty()) out += Messages::Text("replay.ends_early", {{"why", o.Ending}}) + "\n";
    if (!o.First) {
        return out + Messages::Text("replay.identical", {{"frames", std::to_string(o.Frames)}}) +
               "\n";
    }
    const ReplayDivergence& d = *o.First;
    // `d.Frame` counts from 0 and is shown from 1, so index 1350 reads as frame 1351. The recorded
    // and present values belong to the first divergence, while `count` is the number of diverged
    // frames in the whole replay.
    return out +
           Messages::Text("replay.diverged", {{"frame", std::to_string(d.Frame + 1)},
                                              {"time", std::to_string(d.Time)},
                                              {"location", NumberText::Fixed(d.Location, 1)},
                                              {"output", d.Output},
                                              {"recorded", std::to_string(d.Recorded)},
                                              {"now", std::to_string(d.Now)},
                                              {"count", std::to_string(o.DivergedFrames)},
                                              {"frames", std::to_string(o.Frames)}}) +
           "\n";
}

}  // namespace

CommandSyntax ReplayCommand::Syntax() {
    // One or two operands are admitted, and Carry relies on the first being there when it takes
    // Operands()[0]. Has and Value look the options up by the same strings, so a name changed here
    // must change there too.
    return {"replay",
            "TRACE [PLUGIN]",
            1,
            2,
            "replay.summary",
            "replay.description",
            {
                {"settings-from-trace", 0, nullptr, "replay.option.settings_from_trace"},
                {"expect", 0, "FILE", "replay.option.expect"},
                {"csv", 0, "FILE", "run.option.csv"},
                {"svg", 0, "FILE", "run.option.svg"},
                {"quiet", 'q', nullptr, "run.option.quiet"},
                {"csv-bom", 0, nullptr, "run.option.csv_bom"},
                {"x", 0, "time|distance", "run.option.x"},
                {"all-events", 0, nullptr, "run.option.all_events"},
                {"only", 0, "KINDS", "run.option.only"},
            }};
}

namespace {

// The output files asked for (absolute), opened before anything runs: nothing, with the
// reasons in `err`, when one is refused.
std::optional<RunOutputs> Outputs(const CommandLine& line, std::string& err) {
    std::vector<RunOutputs::Named> named;
    // The option name is also the key by which Carry later finds the file through Of, so the two
    // must agree.
    for (const char* option : {"csv", "svg"}) {
        if (std::optional<std::string> path = line.Value(option))
            named.push_back({option, PlatformFolder::Absolute(*path)});
    }
    std::string refused;
    std::optional<RunOutputs> outputs = RunOutputs::Open(named, refused);
    err += refused;
    return outputs;
}

// The timeline's and the chart's choices, as run reads them; false (and the usage in `err`) for
// a value that names none.
bool ViewOptions(const CommandLine& line, TimelineOptions& timeline, ChartAxis& axis,
                 std::string& err) {
    // Returns false so that a check can report its problem and leave in one statement.
    auto usage = [&err](const std::string& problem) {
        err += Messages::Text("usage.problem", {{"who", "atshost replay"}, {"problem", problem}}) +
               "\n\n" + CommandLine::Usage(ReplayCommand::Syntax());
        return false;
    };
    axis = ChartAxis::Time;
    if (std::optional<std::string> x = line.Value("x")) {
        if (*x == "distance") {
            axis = ChartAxis::Distance;
        } else if (*x != "time") {
            return usage(Messages::Text("usage.x_axis", {{"found", *x}}));
        }
    }
    timeline.AllEvents = line.Has("all-events");
    // Without `--only`, Kinds keeps the value TimelineOptions starts with.
    if (std::optional<std::string> only = line.Value("only")) {
        std::string problem;
        std::optional<unsigned> kinds = TimelineOptions::ParseKinds(*only, problem);
        if (!kinds) return usage(problem);
        timeline.Kinds = *kinds;
    }
    // The mark goes only at the head of the CSV, so asking for it without `--csv` is a usage
    // error.
    if (line.Has("csv-bom") && !line.Value("csv")) return usage(Messages::Text("usage.csv_bom"));
    return true;
}

// The replay itself; the exit status of a replay that could not be made, else Ok.
int Replay(const CommandLine& line, RunRecorder& recorder, ReplayOutcome& outcome,
           std::string& err) {
    const std::vector<std::string>& operands = line.Operands();
    TraceReplay::Options options;
    // With one operand Plugin keeps its default, which leaves the choice of plug-in to
    // TraceReplay.
    if (operands.size() == 2) options.Plugin = operands[1];
    options.SettingsFromTrace = line.Has("settings-from-trace");
    // The type of the error picks the exit status. The AtsError handler has to stay last: handlers
    // are tried in order, and it would also take any type derived from it. The interrupt scope
    // ends with this block, and Carry opens another for the writing.
    try {
        PlatformInterrupt::Scope interruptible;
        outcome = TraceReplay::Run(operands[0], options, recorder);
        return HostCommand::Ok;
    } catch (const HostTraceError& e) {
        err += ErrorText(e.what());
        return HostCommand::ScenarioError;
    } catch (const HostPluginLoadError& e) {
        err += ErrorText(e.what());
        return HostCommand::PluginError;
    } catch (const AtsError& e) {
        err += ErrorText(e.what());
        return HostCommand::OutputError;
    }
}

// The lines above the timeline: the trace, and what differs from the recording.
std::string HeadLines(const std::string& trace, const ReplayOutcome& outcome) {
    std::string head =
        Messages::Text("replay.trace", {{"path", trace},
                                        {"started", outcome.Header.Started},
                                        {"plugin", outcome.Header.PluginName},
                                        {"bits", std::to_string(outcome.Header.PointerBits)},
                                        {"platform", outcome.Header.Platform}}) +
        "\n";
    if (outcome.Differences.empty()) {
        return head + Messages::Text("replay.no_differences") + "\n";
    }
    head += Messages::Text("replay.differences") + "\n";
    for (const std::string& d : outcome.Differences) head += "  " + d + "\n";
    return head;
}

}  // namespace

int ReplayCommand::Carry(const CommandLine& line, std::string& out, std::string& err) {
    const std::string trace = line.Operands()[0];
    TimelineOptions timeline;
    ChartAxis axis;
    // Comes before Outputs so that a usage error returns before any output file is opened.
    if (!ViewOptions(line, timeline, axis, err)) return HostCommand::UsageError;
    std::optional<RunOutputs> outputs = Outputs(line, err);
    if (!outputs) return HostCommand::OutputError;
    // Without `--expect` this stays a default Scenario, and the copies made from it below carry
    // only defaults.
    Scenario expectations;
    if (std::optional<std::string> expect = line.Value("expect")) {
        if (!ReadExpectations(*expect, expectations, err)) return HostCommand::ScenarioError;
    }
    RunRecorder recorder;
    ReplayOutcome outcome;
    // A failed replay returns here with nothing added to `out`; the reason is in `err`.
    if (int failed = Replay(line, recorder, outcome, err); failed != HostCommand::Ok) return failed;

    Scenario scenario = ScenarioOf(trace, outcome);
    scenario.Expectations = expectations.Expectations;
    // The bell and lamp settings replace the scenario's defaults only where the file watches them.
    // This must be done before the summary and the verdict are built, as both are given the
    // scenario.
    if (expectations.BellWatched) scenario.Bell = expectations.Bell;
    if (expectations.RedLampWatched) scenario.RedLamp = expectations.RedLamp;
    scenario.BellWatched = expectations.BellWatched;
    scenario.RedLampWatched = expectations.RedLampWatched;
    const RunRecord& record = recorder.Record();
    RunSummary summary(scenario, record);
    RunVerdict verdict(scenario, record, summary);
    out += HeadLines(trace, outcome) + TimelineWriter::Write(scenario, record, summary,
                                                             !line.Has("quiet"), verdict.Lines(),
                                                             timeline);
    out += ComparisonLines(outcome);
    // The first match wins, so the order ranks the results: a replay that both diverges and misses
    // an expectation ends with ReplayDiverged, and a plug-in failure outranks both.
    int status = verdict.Result() == RunVerdict::Outcome::PluginFailed ? HostCommand::PluginFailed
                 : outcome.First                                       ? HostCommand::ReplayDiverged
                 : verdict.Result() == RunVerdict::Outcome::ExpectationNotMet
                     ? HostCommand::ExpectationNotMet
                     : HostCommand::Ok;
    // Ctrl-C while the outputs are written discards them all: no target gets a part.
    PlatformInterrupt::Scope interruptible;
    // Of gives null for an output that was not asked for. The three bytes are the UTF-8 byte order
    // mark, by which spreadsheet programs recognise the encoding.
    if (OutputFile* csv = outputs->Of("csv"))
        csv->Write((line.Has("csv-bom") ? "\xEF\xBB\xBF" : "") +
                   CsvWriter::Write(scenario, record, summary));
    if (OutputFile* svg = outputs->Of("svg"))
        svg->Write(SvgChart::Write(scenario, record, summary, axis));
    // Has to stand before Commit. Interrupted is returned in place of `status`, even when the
    // replay diverged.
    if (PlatformInterrupt::Requested()) {
        err += ErrorText(Messages::Text("run.outputs_interrupted"));
        return HostCommand::Interrupted;
    }
    // An output that fails is status 4, unless the replay itself failed or diverged.
    if (!outputs->Commit(out, err) && status == HostCommand::Ok) status = HostCommand::OutputError;
    // Commit was called whatever `status` held, so a diverged replay can still deliver its CSV and
    // chart.
    return status;
}
