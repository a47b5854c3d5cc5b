#include "host/commands/test_command.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>
#include <thread>

#include "host/commands/host_command.h"
#include "host/commands/suite_files.h"
#include "host/messages/messages.h"
#include "host/output/output_file.h"
#include "host/suite/junit_report.h"
#include "host/suite/suite_report.h"
#include "host/suite/suite_runner.h"
#include "host/text/visible_text.h"
#include "platform/platform_folder.h"
#include "platform/platform_interrupt.h"

namespace {

std::string ErrorLine(const std::string& message) {
    return Messages::Text("error.line", {{"message", VisibleText::Of(message)}}) + "\n";
}

int Usage(std::string& err, const std::string& problem) {
    err += Messages::Text("usage.problem", {{"who", "atshost test"}, {"problem", problem}}) +
           "\n\n" + CommandLine::Usage(TestCommand::Syntax());
    return HostCommand::UsageError;
}

// -j's value: a whole number from 1 to kMostAtOnce, digits only.
std::optional<size_t> JobCount(const std::string& text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    if (n < 1 || n > TestCommand::kMostAtOnce) return std::nullopt;
    return n;
}

// Now, UTC, as JUnit reports give it: "2026-12-31T18:00:00".
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    const std::tm* utc = std::gmtime(&now);
    char text[32] = "1970-01-01T00:00:00";
    if (utc != nullptr) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", utc);
    return text;
}

// The lines of the files in order, each as soon as it and every one before it are done.
class InOrder {
  public:
    InOrder(size_t files, std::string& out, const TestCommand::Sink& sink)
        : _out(out), _sink(sink), _done(files) {}

    void Done(size_t index, const std::string& line) {
        _done[index] = line;
        std::string text;
        for (; _next < _done.size() && _done[_next]; ++_next) text += *_done[_next];
        Write(text);
    }
    void Write(const std::string& text) {
        _lines += text;
        if (text.empty()) return;
        if (_sink) {
            _sink(text);
        } else {
            _out += text;
        }
    }
    const std::string& Lines() const { return _lines; }

  private:
    std::string& _out;
    const TestCommand::Sink& _sink;
    std::vector<std::optional<std::string>> _done;
    size_t _next = 0;
    std::string _lines;
};

// The runs of the suite: one job per scenario, in the files' order, each with the suite's
// --call-timeout when one is given.
std::vector<SuiteRunner::Job> Jobs(const std::string& plugin,
                                   const std::vector<SuiteFiles::File>& files,
                                   const std::optional<std::string>& callTimeout) {
    // The runs speak the suite's language: their reasons are read in it.
    const MessageLanguage current = Messages::Current();
    const char* language = current == MessageLanguage::Japanese ? "ja"
                           : current == MessageLanguage::Pseudo ? "pseudo"
                                                                : "en";
    std::vector<SuiteRunner::Job> jobs;
    for (const SuiteFiles::File& file : files) {
        if (!file.Runs) continue;
        std::vector<std::string> arguments = {"--lang", language, "run", "-q"};
        if (callTimeout) arguments.insert(arguments.end(), {"--call-timeout", *callTimeout});
        // After `--` a path that begins with '-' stays an operand.
        arguments.insert(arguments.end(), {"--", plugin, file.Path});
        jobs.push_back({file.Path, std::move(arguments)});
    }
    return jobs;
}

}  // namespace

CommandSyntax TestCommand::Syntax() {
    return {"test",
            "PLUGIN SCENARIO-OR-FOLDER...",
            2,
            std::numeric_limits<size_t>::max(),
            "test.summary",
            "test.description",
            {
                {"jobs", 'j', "N", "test.option.jobs"},
                {"junit", 0, "FILE", "test.option.junit"},
                {"call-timeout", 0, "SECONDS", "test.option.call_timeout"},
            }};
}

size_t TestCommand::AtOnce(size_t asked, size_t cores, size_t scenarios) {
    size_t n = std::max<size_t>(cores, 1);
    if (asked > 0) n = std::min(n, asked);
    return std::max<size_t>(std::min(n, scenarios), 1);
}

namespace {

// -j, --junit and --call-timeout; a status other than Ok, with the message in `err`, when one is
// wrong. The report's path is made absolute and looked at (not opened) before anything runs.
int ReadOptions(const CommandLine& line, size_t& asked, std::optional<std::string>& junit,
                std::optional<std::string>& callTimeout, std::string& err) {
    if (std::optional<std::string> j = line.Value("jobs")) {
        std::optional<size_t> n = JobCount(*j);
        if (!n) {
            return Usage(err, Messages::Text("usage.jobs",
                                             {{"max", std::to_string(TestCommand::kMostAtOnce)},
                                              {"found", *j}}));
        }
        asked = *n;
    }
    callTimeout = line.Value("call-timeout");
    if (callTimeout && !HostCommand::CallTimeoutMs(*callTimeout))
        return Usage(err, Messages::Text("usage.call_timeout", {{"found", *callTimeout}}));
    junit = line.Value("junit");
    if (junit) {
        junit = PlatformFolder::Absolute(*junit);
        std::string problem;
        if (!OutputFile::Check(*junit, problem)) {
            err += ErrorLine("--junit: " + problem);
            return HostCommand::OutputError;
        }
    }
    return HostCommand::Ok;
}

// Writes the report to `path`: Ok, or OutputError with the message in `err` when it cannot, or
// Interrupted when Ctrl-C came while it was written (the report is then discarded whole, as a
// run's outputs are: no cut file, no temporary file left).
int WriteReport(const std::string& path, const JUnitReport::Suite& suite, std::string& out,
                std::string& err) {
    std::string problem;
    PlatformInterrupt::Scope interruptible;
    std::unique_ptr<OutputFile> file = OutputFile::Open(path, problem);
    if (file) {
        file->Write(JUnitReport::Write(suite));
        if (PlatformInterrupt::Requested()) return HostCommand::Interrupted;
        if (file->Commit(problem)) {
            out += Messages::Text("test.wrote_junit", {{"path", VisibleText::Of(path)}}) + "\n";
            return HostCommand::Ok;
        }
    }
    err += ErrorLine("--junit: " + problem);
    return HostCommand::OutputError;
}

// What the runs came to: the results in the files' order, the suite's wall time, its outcome.
struct Ran {
    std::vector<SuiteResult> Results;
    double Seconds = 0;
    SuiteRunner::Outcome Outcome;
};

// Runs the suite, each file's line in `lines` in order as it comes (the skipped ones first, as
// soon as the files before them are done).
Ran RunSuite(const std::vector<SuiteFiles::File>& files, const std::vector<SuiteRunner::Job>& jobs,
             size_t atOnce, const SuiteReport& report, InOrder& lines) {
    std::vector<size_t> place;  // where each job's file stands among the files
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].Runs) {
            place.push_back(i);
        } else {
            lines.Done(i, report.Skipped(files[i].Path, files[i].Problem));
        }
    }
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::optional<SuiteResult>> results(jobs.size());
    Ran ran;
    ran.Outcome = SuiteRunner::Run(jobs, atOnce, [&](size_t index, SuiteResult result) {
        lines.Done(place[index], report.Line(result));
        results[index] = std::move(result);
    });
    ran.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (std::optional<SuiteResult>& r : results) {
        if (r) ran.Results.push_back(std::move(*r));
    }
    return ran;
}

}  // namespace

int TestCommand::Carry(const CommandLine& line, std::string& out, std::string& err,
                       const Sink& output) {
    size_t asked = 0;
    std::optional<std::string> junit;
    std::optional<std::string> callTimeout;
    if (int status = ReadOptions(line, asked, junit, callTimeout, err); status != HostCommand::Ok)
        return status;
    const std::string& plugin = line.Operands()[0];
    const std::vector<std::string> given(line.Operands().begin() + 1, line.Operands().end());
    std::string problem;
    const std::optional<std::vector<SuiteFiles::File>> files = SuiteFiles::Gather(given, problem);
    if (!files) {
        err += ErrorLine(problem);
        return HostCommand::ScenarioError;
    }
    const std::vector<SuiteRunner::Job> jobs = Jobs(plugin, *files, callTimeout);
    if (jobs.empty()) {
        std::string paths;
        for (const std::string& g : given) paths += (paths.empty() ? "" : " ") + g;
        err += ErrorLine(Messages::Text("test.nothing", {{"paths", paths}}));
        return HostCommand::ScenarioError;
    }
    std::vector<std::string> paths;
    for (const SuiteFiles::File& file : *files) paths.push_back(file.Path);
    const SuiteReport report(paths);
    const size_t atOnce = AtOnce(asked, std::thread::hardware_concurrency(), jobs.size());
    InOrder lines(files->size(), out, output);
    lines.Write(report.Heading(plugin, jobs.size(), atOnce));
    const std::string timestamp = Timestamp();
    Ran ran = RunSuite(*files, jobs, atOnce, report, lines);
    int status = HostCommand::Ok;
    for (const SuiteResult& r : ran.Results) status = SuiteResult::Worse(status, r.Status);
    lines.Write(report.Total(ran.Results, files->size() - jobs.size(), ran.Seconds,
                             ran.Outcome.Interrupted, jobs.size()));
    if (!ran.Outcome.Problem.empty()) err += ErrorLine(ran.Outcome.Problem);
    // Ctrl-C: the report of a suite cut short is not written, as a run's outputs are not.
    if (ran.Outcome.Interrupted) return HostCommand::Interrupted;
    if (junit) {
        const int written = WriteReport(
            *junit, {plugin, timestamp, ran.Seconds, std::move(ran.Results), lines.Lines()}, out,
            err);
        if (written == HostCommand::Interrupted) return written;
        if (written != HostCommand::Ok && status == HostCommand::Ok) status = written;
    }
    return status;
}
