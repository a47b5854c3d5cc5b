// RunVerdict: whether a run passed, and why: the first lines of the summary and the exit status.
//
// A run fails when the plug-in wrote an error (it is then in its failed state: Miravel demands
// the emergency brake until the next Load) or when an expectation of the scenario is not met.
// Warnings of the plug-in are shown but fail nothing. Each unmet expectation quotes its scenario
// line; each error and warning is quoted as the plug-in wrote it.
//
// Computed once after a run by the command-line host and the tests; plain data afterwards.
#pragma once

#include <string>
#include <vector>

#include "host/judge/expectation_judge.h"
#include "host/judge/run_summary.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class RunVerdict {
  public:
    enum class Outcome { Passed, PluginFailed, ExpectationNotMet };

    RunVerdict(const Scenario& scenario, const RunRecord& record, const RunSummary& summary);

    // PluginFailed outranks ExpectationNotMet when both hold.
    Outcome Result() const { return _outcome; }
    bool Passed() const { return _outcome == Outcome::Passed; }

    // "PASSED: ..." or "FAILED: ...", then one indented line per error, unmet expectation and
    // warning.
    std::vector<std::string> Lines() const;

    const std::vector<std::string>& Errors() const { return _errors; }
    const std::vector<std::string>& Warnings() const { return _warnings; }
    const std::vector<ExpectationJudge::Result>& Expectations() const { return _results; }

  private:
    std::string _source;
    Outcome _outcome = Outcome::Passed;
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
    std::vector<ExpectationJudge::Result> _results;
};
