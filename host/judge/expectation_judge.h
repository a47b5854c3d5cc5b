// ExpectationJudge: checks a scenario's `expect` statements against what happened in the run.
//
// Called once after a run by the command-line host (through RunVerdict) and the tests; pure.
// The bell, the red lamp and the emergency brake are read as the summary counts them
// (RunSummary); a slot's value is the one it held after the last frame at or before the time
// asked. Errors the plug-in wrote are given by the caller, as lines of its log.
#pragma once

#include <string>
#include <vector>

#include "host/judge/run_summary.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class ExpectationJudge {
  public:
    struct Result {
        const Expectation* Expected = nullptr;  // borrowed from the scenario
        bool Met = false;
        std::string What;  // what the run did, in words ("demanded from 32.000 s at 711.1 m")
    };

    // One result per expectation, in the scenario's order. `errors` are the plug-in's error
    // lines (for `expect no-error`).
    static std::vector<Result> Judge(const Scenario& scenario, const RunRecord& record,
                                     const RunSummary& summary,
                                     const std::vector<std::string>& errors);

    ExpectationJudge() = delete;
};
