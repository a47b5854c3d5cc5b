// SuiteResult: what one scenario came to in `atshost test`: its status (that of `atshost run`
// on it), the reasons it failed (the first first), how long it took on the wall clock, and what
// the run wrote to standard output and standard error.
//
// Made by the suite runner (SuiteRunner) when a run ends, from the run's exit status and the
// output it wrote, which `atshost run` prints in the language of the messages now in use: the
// reasons are the lines under its verdict's FAILED (the plug-in's errors and the expectations
// not met; warnings are left out, as they fail nothing), or, for a run that stopped before it
// drove (a faulty scenario, a plug-in that cannot be loaded), its error lines. Plain data; any
// thread.
#pragma once

#include <string>
#include <vector>

class SuiteResult {
  public:
    std::string Path;  // the scenario as it was given or found
    int Status = 0;    // 0 passed; otherwise the status of `atshost run` (130: interrupted)
    std::vector<std::string> Reasons;  // why it failed, the first first; empty when it passed
    double Seconds = 0;                // wall time of its run
    std::string Output;                // the run's standard output
    std::string Errors;                // the run's standard error

    bool Passed() const { return Status == 0; }

    // A run that ended with exit status `status` after writing `output` and `errors`.
    static SuiteResult FromRun(const std::string& path, int status, const std::string& output,
                               const std::string& errors, double seconds);
    // A run whose process ended abnormally (`cause` in the platform's words): status 5, as for
    // a plug-in that fails.
    static SuiteResult Crashed(const std::string& path, const std::string& cause,
                               const std::string& output, const std::string& errors,
                               double seconds);
    // A run that could not be started (`reason` from the system): status 4.
    static SuiteResult NotStarted(const std::string& path, const std::string& reason);

    // The worse of two statuses, in the order 130 (interrupted), 3 (a plug-in that cannot be
    // loaded), any other failing status (1, 7: none that `run` gives for a scenario), 2 (a
    // faulty scenario), 4 (an output), 5 (the plug-in failed), 6 (an expectation not met), 0.
    static int Worse(int a, int b);

    // A word for the kind of failure, for reports that sort failures by type
    // ("expectation-not-met", "plugin-failed", ...); empty when it passed.
    std::string Kind() const;
};
