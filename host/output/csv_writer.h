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
// A RunObserver: the header names every slot that changed in the whole run, so the rows are
// spooled to a temporary file (SpoolFile) as the frames pass and written to the sink, in blocks,
// when the run finished; memory stays flat. The summary (RunSummary) must be handed each frame
// before it; it and the scenario are borrowed for the writer's life.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "host/judge/run_summary.h"
#include "host/output/spool_file.h"
#include "host/run/run_observer.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class CsvWriter : public RunObserver {
  public:
    using Sink = std::function<void(const std::string&)>;

    CsvWriter(const Scenario& scenario, const RunSummary& summary, Sink sink);

    void Frame(size_t index, const FrameRecord& frame) override;
    void Finished(const RunRecord& head) override;

    // False when the spool failed (a full temporary disk): the CSV written is incomplete.
    bool Ok() const { return _spool.Ok(); }

    // The whole CSV of a run kept in `record` (tests, short runs).
    static std::string Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary);

  private:
    const Scenario& _scenario;
    const RunSummary& _summary;
    Sink _sink;
    SpoolFile _spool;
    std::array<bool, AtsHostArrayLength> _panelColumn{};
    std::array<bool, AtsHostArrayLength> _soundColumn{};
    std::string _row;
};
