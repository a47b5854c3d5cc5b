#include "host/judge/run_verdict.h"

#include "host/run/plugin_log_line.h"

namespace {

std::string Count(size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

RunVerdict::RunVerdict(const Scenario& scenario, const RunRecord& record, const RunSummary& summary)
    : _source(scenario.SourceName),
      _errors(PluginLogLine::Of(record, PluginLogLine::Level::Error)),
      _warnings(PluginLogLine::Of(record, PluginLogLine::Level::Warning)),
      _results(ExpectationJudge::Judge(scenario, record, summary, _errors)) {
    bool unmet = false;
    for (const ExpectationJudge::Result& r : _results) unmet = unmet || !r.Met;
    _outcome = !_errors.empty() ? Outcome::PluginFailed
               : unmet          ? Outcome::ExpectationNotMet
                                : Outcome::Passed;
}

std::vector<std::string> RunVerdict::Lines() const {
    size_t unmet = 0;
    for (const ExpectationJudge::Result& r : _results) unmet += r.Met ? 0 : 1;
    std::string expectations =
        _results.empty() ? std::string("the scenario states no expectation")
        : unmet == 0     ? (_results.size() == 1
                                ? std::string("its expectation met")
                                : "all " + std::to_string(_results.size()) + " expectations met")
                         : std::to_string(unmet) + " of " +
                           Count(_results.size(), "expectation", "expectations") + " not met";
    std::string first;
    if (Passed()) {
        first = "PASSED: " + expectations;
        if (_results.empty()) first = "PASSED: no error from the plug-in (" + expectations + ")";
    } else {
        first = "FAILED: ";
        if (!_errors.empty()) {
            first += "the plug-in wrote " + Count(_errors.size(), "error", "errors") +
                     " and is in its failed state";
            if (unmet > 0) first += "; " + expectations;
        } else {
            first += expectations;
        }
    }
    if (!_warnings.empty()) first += " (" + Count(_warnings.size(), "warning", "warnings") + ")";

    std::vector<std::string> lines{first};
    for (const std::string& error : _errors) lines.push_back("  error: " + error);
    for (const ExpectationJudge::Result& r : _results) {
        if (r.Met) continue;
        lines.push_back("  not met: " + _source + ":" + std::to_string(r.Expected->Line) + ": " +
                        r.Expected->Text + ": " + r.What);
    }
    for (const std::string& warning : _warnings) lines.push_back("  warning: " + warning);
    return lines;
}
