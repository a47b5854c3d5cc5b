// SuiteReport: the lines `atshost test` prints: a heading (the plug-in, how many scenarios, how
// many run at once), one line per file in file-name order (PASSED or FAILED, the scenario, its
// wall time and, for a failed one, its first reason; or a file skipped, with why it is no
// scenario), and the total. The names stand in one column as wide as the widest (wide
// characters count two), so the times line up.
//
// Made by TestCommand before the suite runs, with every path it will report; its lines in the
// language of the messages in use. Names are shown as the terminal shows them (VisibleText).
// Plain data; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/suite/suite_result.h"

class SuiteReport {
  public:
    explicit SuiteReport(const std::vector<std::string>& paths);

    std::string Heading(const std::string& plugin, size_t scenarios, size_t atOnce) const;
    std::string Line(const SuiteResult& result) const;
    // A file skipped: no scenario, or (with `problem`) one that could not be read.
    std::string Skipped(const std::string& path, const std::string& problem) const;
    // The total over `results` (the scenarios that ran) with `skipped` files skipped; when
    // `interrupted`, how many of `scenarios` were done (the runs stopped have status 130).
    std::string Total(const std::vector<SuiteResult>& results, size_t skipped, double seconds,
                      bool interrupted, size_t scenarios) const;

  private:
    size_t _width = 0;
};
