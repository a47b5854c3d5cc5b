// RunVerdict: whether a run passed, and why: the first lines of the summary and the exit status.
//
// A run fails when the plug-in wrote an error (it is then in its failed state: Miravel demands
// the emergency brake until the next Load) or when an expectation of the scenario is not met.
// Warnings of the plug-in are shown but fail nothing. Each unmet expectation quotes its scenario
// line; each error and warning is quoted as the plug-in wrote it.
//
// A RunObserver: it keeps the plug-in's error and warning lines as the frames pass and judges the
// expectations when the run finished, from the summary, which must be handed each frame (and the
// end) before it. Plain data afterwards; the constructor from a whole RunRecord feeds it that
// record at once. Borrows the scenario and the summary for its life.
#pragma once

#include <string>
#include <vector>

#include "host/judge/expectation_judge.h"
#include "host/judge/run_summary.h"
#include "host/run/run_observer.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class RunVerdict : public RunObserver {
  public:
    enum class Outcome { Passed, PluginFailed, ExpectationNotMet };

    RunVerdict(const Scenario& scenario, const RunSummary& summary);
    RunVerdict(const Scenario& scenario, const RunRecord& record, const RunSummary& summary);

    void Frame(size_t index, const FrameRecord& frame) override;
    void Finished(const RunRecord& head) override;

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
    void Take(const std::vector<std::string>& log);

    const RunSummary& _summary;
    ExpectationJudge _judge;
    std::string _source;
    Outcome _outcome = Outcome::Passed;
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
    std::vector<ExpectationJudge::Result> _results;
};
