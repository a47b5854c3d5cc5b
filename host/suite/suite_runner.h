// SuiteRunner: runs the jobs of `atshost test` (each an `atshost run` of one scenario) as child
// processes of this program, at most a given number at once, and hands each result over as its
// run ends.
//
// Every run gets a folder of its own inside one temporary folder of the suite's: its standard
// output and standard error go to files there, and the system's temporary folder of the run
// (TMPDIR, TMP, TEMP) points into it, so that the run's copy of the vehicle folder is made
// there too. A run's folder is removed as soon as its result is read, the suite's folder at the
// end. Ctrl-C (and the other stop requests of PlatformInterrupt) kills every run still going,
// waits until each has ended and removes everything: nothing a killed run made is left, even
// what it could not clean up itself. A run that crashes or is killed from outside ends only its
// own process; the others go on.
//
// Called by TestCommand once; `done` is called on the calling thread, in the order the runs
// end, never during another call of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/suite/suite_result.h"

class SuiteRunner {
  public:
    struct Job {
        std::string Path;                    // the scenario, for its result
        std::vector<std::string> Arguments;  // this program's arguments for the run
    };
    struct Outcome {
        bool Interrupted = false;  // Ctrl-C: the runs not done were stopped or never started
        std::string Problem;       // what went wrong around the runs (a folder not removed)
    };
    // Called with the job's index and its result.
    using Done = std::function<void(size_t, SuiteResult)>;

    // The most of a run's output kept: 16 MiB (16,777,216 bytes) each of standard output and
    // standard error (a quiet run prints a summary of a few kilobytes).
    static constexpr uint64_t kMostOutput = 16ull << 20;

    // What a run wrote into the file `path`, as its result keeps it: all of it when it is at most
    // kMostOutput bytes, else only a line saying that more was written and none kept (never a
    // part of it, which would read as a whole). Empty when the file cannot be read.
    static std::string Kept(const std::string& path);

    static Outcome Run(const std::vector<Job>& jobs, size_t atOnce, const Done& done);

    SuiteRunner() = delete;
};
