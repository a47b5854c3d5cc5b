// SvgChart: a run drawn for a person to read at a glance. From the top: the title (wrapped to
// the width), the speed over time (or, with ChartAxis::Distance, over location) with dashed marks
// where the train passed beacons and signals, the limit of every stop-pattern check Miravel ran,
// and the point where the train came to a stand; under it the handles as steps, the driver's
// brake and power notch dashed and what the plug-in returned solid, so an override shows at
// once; a row of the driver's actions (keys, handle moves); then lanes for what the plug-in
// drives: for Miravel the bell, the red lamp and the emergency brake as bands, for any other
// plug-in each slot it drove as a step line, named by the settings in use. A legend at the
// bottom; labels that would overlap are moved aside.
//
// The SVG is UTF-8 and well-formed XML whatever the texts hold (markup characters escaped,
// characters XML forbids left out). Called once after a run by the command-line host; pure
// formatting, numbers by NumberText.
#pragma once

#include <string>

#include "host/judge/run_summary.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

enum class ChartAxis { Time, Distance };

class SvgChart {
  public:
    static std::string Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary, ChartAxis axis = ChartAxis::Time);

    SvgChart() = delete;
};
