/*
 * Sorts the plug-in's log lines into errors and warnings as frames pass, then settles the outcome
 * once at the end and words it on request. Frame feeds both the log lists and the expectation
 * judge; Finished adds the closing log, has the expectations judged against the summary and sets
 * the outcome. Lines only reads what Finished left, so before that call it would report a pass
 * without expectations.
 */
#include "host/judge/run_verdict.h"

#include "host/messages/messages.h"
#include "host/run/plugin_log_line.h"
#include "host/run/run_recorder.h"

namespace {

// The text `one` or `many`, as `n` is one or more, with its count.
std::string Count(size_t n, const char* one, const char* many) {
    // `one` and `many` are message keys. Zero would take the `many` form.
    return Messages::Text(n == 1 ? one : many, {{"count", std::to_string(n)}});
}

}  // namespace

RunVerdict::RunVerdict(const Scenario& scenario, const RunSummary& summary)
    : _summary(summary), _judge(scenario), _source(scenario.SourceName) {}

RunVerdict::RunVerdict(const Scenario& scenario, const RunRecord& record, const RunSummary& summary)
    : RunVerdict(scenario, summary) {
    // Replay calls back into this object while it is being constructed. That works because the
    // delegated constructor has already set up every member. The summary must have finished the
    // same record by then.
    RunRecorder::Replay(record, *this);
}

void RunVerdict::Take(const std::vector<std::string>& log) {
    for (const std::string& line : log) {
        switch (PluginLogLine::Classify(line)) {
            case PluginLogLine::Level::Error:
                _errors.push_back(line);
                break;
            case PluginLogLine::Level::Warning:
                _warnings.push_back(line);
                break;
            case PluginLogLine::Level::Information:
                break;
        }
    }
}

void RunVerdict::Frame(size_t index, const FrameRecord& frame) {
    Take(frame.Log);
    _judge.Frame(index, frame);
}

void RunVerdict::Finished(const RunRecord& head) {
    // The closing log has to be taken before judging: an error found only there must reach the
    // judge and fail the run.
    Take(head.FinalLog);
    _results = _judge.Judge(_summary, _errors);
    bool unmet = false;
    for (const ExpectationJudge::Result& r : _results) unmet = unmet || !r.Met;
    _outcome = !_errors.empty() ? Outcome::PluginFailed
               : unmet          ? Outcome::ExpectationNotMet
                                : Outcome::Passed;
}

std::vector<std::string> RunVerdict::Lines() const {
    size_t unmet = 0;
    // Counted again from the results, since the outcome hides unmet expectations when the plug-in
    // failed as well.
    for (const ExpectationJudge::Result& r : _results) unmet += r.Met ? 0 : 1;
    const std::string count = std::to_string(_results.size());
    // Singular or plural follows the number of expectations, not of unmet ones: 1 unmet of 3 uses
    // the "many" text with 1 and 3 filled in.
    std::string expectations =
        _results.empty() ? Messages::Text("verdict.no_expectation")
        : unmet == 0
            ? (_results.size() == 1 ? Messages::Text("verdict.its_expectation_met")
                                    : Messages::Text("verdict.all_met", {{"count", count}}))
            : Messages::Text(
                  _results.size() == 1 ? "verdict.not_met_of_one" : "verdict.not_met_of_many",
                  {{"unmet", std::to_string(unmet)}, {"count", count}});
    std::string first;
    if (Passed()) {
        first = Messages::Text(_results.empty() ? "verdict.passed_no_error" : "verdict.passed",
                               {{"expectations", expectations}});
    } else {
        // Unmet expectations alone are the reason as they stand. Errors replace that text, and it
        // is joined on again only if something is unmet, so a failed plug-in with all expectations
        // met mentions just the errors.
        std::string reason = expectations;
        if (!_errors.empty()) {
            reason =
                Count(_errors.size(), "verdict.plugin_failed_one", "verdict.plugin_failed_many");
            if (unmet > 0)
                reason =
                    Messages::Text("verdict.and", {{"first", reason}, {"second", expectations}});
        }
        first = Messages::Text("verdict.failed", {{"reason", reason}});
    }
    // The warning count wraps the finished first line, whether passed or failed, and leaves the
    // outcome alone.
    if (!_warnings.empty()) {
        first = Messages::Text(_warnings.size() == 1 ? "verdict.one_warning" : "verdict.warnings",
                               {{"line", first}, {"count", std::to_string(_warnings.size())}});
    }

    std::vector<std::string> lines{first};
    for (const std::string& error : _errors)
        lines.push_back(Messages::Text("verdict.error", {{"line", error}}));
    for (const ExpectationJudge::Result& r : _results) {
        if (r.Met) continue;
        lines.push_back(Messages::Text(
            "verdict.not_met", {{"position", _source + ":" + std::to_string(r.Expected->Line)},
                                {"expectation", r.Expected->Text},
                                {"what", r.What}}));
    }
    for (const std::string& warning : _warnings)
        lines.push_back(Messages::Text("verdict.warning", {{"line", warning}}));
    return lines;
}
