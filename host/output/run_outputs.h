// RunOutputs: the output files one run writes (--csv, --svg, --audio), opened together before the
// run and completed together after it.
//
// Open refuses two outputs that would land in one file and any path OutputFile refuses, naming
// every one, before anything runs; each output is then an OutputFile (a temporary file beside its
// target, or a device or pipe written through). Commit completes them all and names each that
// failed. Destroyed without Commit (a failed or interrupted run), nothing reaches any target.
//
// Host thread; owned by the command that runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/output/output_file.h"

class RunOutputs {
  public:
    struct Named {
        std::string Option;  // "csv", for messages: "--csv"
        std::string Path;    // absolute
    };

    // The outputs in `named` (absolute paths), opened; nothing, with one line per refusal in
    // `problems`, when any is refused.
    static std::optional<RunOutputs> Open(const std::vector<Named>& named, std::string& problems);

    // The output of option `option`, or nullptr when the run writes none.
    OutputFile* Of(const std::string& option);

    // Completes every output: `done` gets "csv: PATH" for each written, `problems` a line for
    // each that failed. False when any failed.
    bool Commit(std::string& done, std::string& problems);

  private:
    std::vector<std::pair<std::string, std::unique_ptr<OutputFile>>> _files;
};
