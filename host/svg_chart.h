// SvgChart: a run drawn for a person to read at a glance: speed over time, the frames in which
// the bell rang, the red lamp was lit and the emergency brake was demanded as bands in three
// lanes below the curve (the emergency brake also tints the chart), dashed marks where the train
// passed beacons and signals, and the point where it came to a stand.
//
// Called once after a run by the command-line host; pure formatting, numbers by NumberText.
#pragma once

#include <string>

#include "host/run_record.h"
#include "host/run_summary.h"
#include "host/scenario.h"

class SvgChart {
  public:
    static std::string Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary);

    SvgChart() = delete;
};
