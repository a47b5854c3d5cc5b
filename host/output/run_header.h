// RunHeader: the lines at the head of a run's output that say what ran: the plug-in as the user
// gave it, the folder it was copied from, every settings file in the vehicle folder with where it
// came from (the plug-in's folder, the scenario, a built-in sample), and the entry points the
// plug-in lacks, whose calls were skipped.
//
// Called once after a run by the command-line host; pure formatting.
#pragma once

#include <string>
#include <vector>

#include "host/run/run_record.h"

class RunHeader {
  public:
    // The lines, the first naming the plug-in unless `withPlugin` is false (the check names it
    // in a line of its own).
    static std::vector<std::string> Lines(const RunRecord& record, bool withPlugin = true);

    // How the header names where a file came from.
    static std::string OriginText(const VehicleFileNote& note);

    RunHeader() = delete;
};
