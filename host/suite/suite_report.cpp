/*
 * Formats the lines of a suite's progress and total as strings and leaves the printing to the
 * caller. The constructor measures all paths first, and Line and Skipped then pad each name to
 * that one width, which is why the paths must be known before the first line is made. The wording
 * comes from Messages by key, so the language in use at each call decides it.
 */
#include "host/suite/suite_report.h"

#include <algorithm>

#include "host/messages/messages.h"
#include "host/text/number_text.h"
#include "host/text/text_width.h"
#include "host/text/visible_text.h"

namespace {

// Seconds with two places, right-aligned so that times up to 9999.99 s line up.
std::string Time(double seconds) {
    // 12.5 becomes "12.50" with two blanks before it; 9999.99 fills all seven places.
    return NumberText::Pad(NumberText::Fixed(seconds, 2), 7);
}

}  // namespace

SuiteReport::SuiteReport(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Measured in the form that is shown: an escape character takes no column of its own but
        // eight as <U+001B>. Without paths the width stays 0.
        _width = std::max(_width, TextWidth::Columns(VisibleText::Of(path)));
    }
}

std::string SuiteReport::Heading(const std::string& plugin, size_t scenarios, size_t atOnce) const {
    return Messages::Text(scenarios == 1 ? "suite.heading_one" : "suite.heading_many",
                          {{"plugin", VisibleText::Of(plugin)},
                           {"count", std::to_string(scenarios)},
                           {"jobs", std::to_string(atOnce)}}) +
           "\n";
}

std::string SuiteReport::Line(const SuiteResult& r) const {
    // Made visible before padding, the same form the constructor measured. A path that was not
    // given to the constructor has no part in _width and may break the column.
    const std::string name = TextWidth::PadRight(VisibleText::Of(r.Path), _width);
    if (r.Passed()) {
        return Messages::Text("suite.passed", {{"name", name}, {"time", Time(r.Seconds)}}) + "\n";
    }
    return Messages::Text("suite.failed",
                          {{"name", name},
                           {"time", Time(r.Seconds)},
                           {"reason", VisibleText::Of(r.Reasons.empty() ? "" : r.Reasons[0])}}) +
           "\n";
}

std::string SuiteReport::Skipped(const std::string& path, const std::string& reason) const {
    const std::string name = TextWidth::PadRight(VisibleText::Of(path), _width);
    if (reason.empty()) return Messages::Text("suite.skipped", {{"name", name}}) + "\n";
    return Messages::Text("suite.skipped_unreadable",
                          {{"name", name}, {"reason", VisibleText::Of(reason)}}) +
           "\n";
}

std::string SuiteReport::Total(const std::vector<SuiteResult>& results, size_t skipped,
                               double seconds, bool interrupted, size_t scenarios) const {
    size_t passed = 0;
    for (const SuiteResult& r : results) passed += r.Passed() ? 1 : 0;
    // Everything that did not pass, so runs stopped with status 130 count as failed here.
    const std::string failed = std::to_string(results.size() - passed);
    std::string out = Messages::Text(skipped > 0 ? "suite.total_skipped" : "suite.total",
                                     {{"passed", std::to_string(passed)},
                                      {"failed", failed},
                                      {"skipped", std::to_string(skipped)},
                                      {"time", NumberText::Fixed(seconds, 2)}}) +
                      "\n";
    if (interrupted) {
        size_t done = 0;
        // Scenarios that never began are not in `results` but are in `scenarios`: three results,
        // one of them with status 130, out of five give "2 of 5".
        for (const SuiteResult& r : results) done += r.Status == 130 ? 0 : 1;
        out += Messages::Text("suite.total_interrupted", {{"done", std::to_string(done)},
                                                          {"count", std::to_string(scenarios)}}) +
               "\n";
    }
    return out;
}
