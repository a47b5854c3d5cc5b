// ExpectationJudge: checks a scenario's `expect` statements against what happened in the run.
//
// A RunObserver for the slot expectations (a slot's value is the one it held after the last frame
// at or before the time asked, followed as the frames pass); the others are read when the run
// finished from what the summary kept: the bell, the red lamp and the emergency brake as it counts
// them (RunSummary). Errors the plug-in wrote are given by the caller, as lines of its log.
// Fed by RunVerdict; borrows the scenario for its life.
#pragma once

#include <string>
#include <vector>

#include "host/judge/run_summary.h"
#include "host/run/run_observer.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class ExpectationJudge : public RunObserver {
  public:
    struct Result {
        const Expectation* Expected = nullptr;  // borrowed from the scenario
        bool Met = false;
        std::string What;  // what the run did, in words ("demanded from 32.000 s at 711.1 m")
    };

    explicit ExpectationJudge(const Scenario& scenario);

    void Frame(size_t index, const FrameRecord& frame) override;

    // One result per expectation, in the scenario's order, once the run finished. `errors` are
    // the plug-in's error lines (for `expect no-error`).
    std::vector<Result> Judge(const RunSummary& summary,
                              const std::vector<std::string>& errors) const;

  private:
    const Scenario& _scenario;
    std::vector<int32_t> _slotValues;  // per expectation: the slot's value so far
};
