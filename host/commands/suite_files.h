// SuiteFiles: the files `atshost test` was given, sorted into the scenarios it runs and the
// files it skips, in file-name order (letter case aside, then as the bytes stand, then by the
// whole path), each file once however often it was named.
//
// A file named on the command line is always run: the run says what is wrong with it. A folder
// stands for the files directly in it: each that parses as a scenario runs, and so does one
// whose first statement is a scenario's (ScenarioParser::StartsAsScenario), so that a mistake
// further down fails it instead of hiding it among the skipped; every other file is skipped,
// with a reason when it could not be read. A file larger than any scenario (kLargest) is
// skipped without being read. Folders inside a folder are not entered.
//
// Called by TestCommand once, before the runs; host thread. Reads each file once, whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SuiteFiles {
  public:
    struct File {
        std::string Path;     // as given, or the folder as given and the file's name
        bool Runs = false;    // a scenario to run; otherwise skipped
        std::string Problem;  // a skipped file that could not be read: why
    };

    // 64 MiB: far more than the longest scenario an author writes (a 48 h run with an action
    // every frame would be less).
    static constexpr uint64_t kLargest = 64ull << 20;

    // The files of `operands`, sorted; nothing, with the message in `problem`, when one of them
    // is neither a file nor a folder, or a folder cannot be read.
    static std::optional<std::vector<File>> Gather(const std::vector<std::string>& operands,
                                                   std::string& problem);

    SuiteFiles() = delete;
};
