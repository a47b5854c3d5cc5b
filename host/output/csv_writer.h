// CsvWriter: every frame of a run as one CSV row (RFC 4180 quoting, LF line ends), for
// spreadsheets and for comparing runs byte for byte: the same scenario gives the same bytes
// natively and on Windows, since every number is formatted by NumberText.
//
// Columns: frame, time_ms, location_m, speed_kmh, the returned brake, power, reverser and
// constant_speed, the driver's brake, power and reverser, bell, red_lamp and emergency_brake
// (0 or 1, as the summary counts them), then one column per panel and per sound slot that ever
// left its starting value or that the scenario holds (panel_N, sound_N, in slot order), the calls
// made before the frame and the plug-in's log lines (each joined with " | ").
//
// Called once after a run by the command-line host; pure formatting.
#pragma once

#include <string>

#include "host/judge/run_summary.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class CsvWriter {
  public:
    static std::string Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary);

    CsvWriter() = delete;
};
