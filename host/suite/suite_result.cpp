#include "host/suite/suite_result.h"

#include <algorithm>

#include "host/messages/messages.h"

namespace {

// The lines of `text`, their line ends (LF or CR LF) taken off.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

std::string TrimmedStart(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The reasons under the verdict of a run's summary: the lines indented under "FAILED: ..." that
// are not warnings, or the verdict's own reason when it has none under it. The plug-in's log
// lines under the line of a crash that came before any frame are what it wrote before, not why
// the run failed: the crash's own line is the reason then. Empty when the output holds no FAILED
// verdict.
std::vector<std::string> VerdictReasons(const std::string& output) {
    const std::string heading = Messages::Text("summary.heading");
    const std::string failed = "  " + Messages::Text("verdict.failed", {{"reason", ""}});
    const std::string warning = TrimmedStart(Messages::Text("verdict.warning", {{"line", ""}}));
    const std::string log = Messages::Text("timeline.log", {{"line", ""}});
    const std::vector<std::string> lines = LinesOf(output);
    auto summary = std::find(lines.begin(), lines.end(), heading);
    if (summary == lines.end() || summary + 1 == lines.end() || !StartsWith(summary[1], failed))
        return {};
    std::vector<std::string> reasons;
    for (auto line = summary + 2; line != lines.end() && StartsWith(*line, "    "); ++line) {
        std::string reason = TrimmedStart(*line);
        if (!StartsWith(reason, warning) && !StartsWith(reason, log)) {
            reasons.push_back(std::move(reason));
        }
    }
    if (reasons.empty()) reasons.push_back(summary[1].substr(failed.size()));
    return reasons;
}

// The error lines of standard error up to its first blank line (a usage follows one), each
// without the program's "atshost: " before it.
std::vector<std::string> ErrorReasons(const std::string& errors) {
    const std::string prefix = Messages::Text("error.line", {{"message", ""}});
    std::vector<std::string> reasons;
    for (const std::string& line : LinesOf(errors)) {
        if (line.empty()) break;
        reasons.push_back(StartsWith(line, prefix) ? line.substr(prefix.size()) : line);
    }
    return reasons;
}

int Rank(int status) {
    switch (status) {
        case 0:
            return 0;
        case 6:
            return 1;
        case 5:
            return 2;
        case 4:
            return 3;
        case 2:
            return 4;
        case 3:
            return 6;
        case 130:
            return 7;
        default:
            return 5;
    }
}

}  // namespace

SuiteResult SuiteResult::FromRun(const std::string& path, int status, const std::string& output,
                                 const std::string& errors, double seconds) {
    SuiteResult r;
    r.Path = path;
    r.Status = status;
    r.Seconds = seconds;
    r.Output = output;
    r.Errors = errors;
    if (status == 0) return r;
    if (status == 130) {
        r.Reasons.push_back(Messages::Text("suite.interrupted"));
        return r;
    }
    r.Reasons = VerdictReasons(output);
    if (r.Reasons.empty()) r.Reasons = ErrorReasons(errors);
    if (r.Reasons.empty()) {
        r.Reasons.push_back(
            Messages::Text("suite.exit_status", {{"status", std::to_string(status)}}));
    }
    return r;
}

SuiteResult SuiteResult::Crashed(const std::string& path, const std::string& cause,
                                 const std::string& output, const std::string& errors,
                                 double seconds) {
    SuiteResult r = FromRun(path, 5, output, errors, seconds);
    r.Reasons.insert(r.Reasons.begin(), Messages::Text("suite.crashed", {{"cause", cause}}));
    // What the run wrote before it died says nothing of why it ended: only its verdict lines
    // would, and a crashed run has none.
    r.Reasons.resize(1);
    return r;
}

SuiteResult SuiteResult::NotStarted(const std::string& path, const std::string& reason) {
    SuiteResult r;
    r.Path = path;
    r.Status = 4;
    r.Reasons.push_back(Messages::Text("suite.not_started", {{"reason", reason}}));
    return r;
}

int SuiteResult::Worse(int a, int b) {
    return Rank(b) > Rank(a) ? b : a;
}

std::string SuiteResult::Kind() const {
    switch (Status) {
        case 0:
            return "";
        case 2:
            return "scenario-error";
        case 3:
            return "plugin-error";
        case 4:
            return "output-error";
        case 5:
            return "plugin-failed";
        case 6:
            return "expectation-not-met";
        case 130:
            return "interrupted";
        default:
            return "status-" + std::to_string(Status);
    }
}
