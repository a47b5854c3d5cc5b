// JUnitReport: the report of an `atshost test` suite as a JUnit XML file, the common format that
// the test reporters of Jenkins, GitLab and GitHub read: one <testsuites> holding one
// <testsuite> (named after the plug-in), one <testcase> per scenario in the order given (the
// suite's file-name order), each failed one with a <failure> whose message is its first reason
// and whose text is every reason, one a line; every testcase carries its run's standard output
// (the summary) as <system-out> and, when there is any, its standard error as <system-err>;
// the suite's own lines (one per scenario, the files skipped and the total, as on the terminal)
// are the testsuite's <system-out>.
//
// Every text in the file comes from somewhere else (file names, plug-in log lines, reasons in
// any language): each is written as XML 1.0 can hold it whatever its bytes: markup characters
// as entities, line breaks in attributes as character references, and what XML cannot hold at
// all (control characters, bytes that are not UTF-8, U+FFFE and U+FFFF) as the visible codes
// the terminal shows (<U+001B>, <0xFF>).
//
// Called by TestCommand once, after the suite ran; pure, any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/suite/suite_result.h"

class JUnitReport {
  public:
    struct Suite {
        std::string Plugin;     // the plug-in's path as given
        std::string Timestamp;  // when the suite began: "2026-12-31T18:00:00" (UTC)
        double Seconds = 0;     // the suite's wall time
        std::vector<SuiteResult> Results;
        std::string Lines;  // the suite's lines as on the terminal
    };

    static std::string Write(const Suite& suite);

    // `text` as XML character data (`attribute`: inside an attribute's double quotes).
    static std::string Escaped(std::string_view text, bool attribute);

    JUnitReport() = delete;
};
