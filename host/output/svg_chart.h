// SvgChart: a run drawn for a person to read at a glance. From the top: the title (wrapped to
// the width), the speed over time (or, with ChartAxis::Distance, over location) with dashed marks
// where the train passed beacons and signals (a Miravel run's beacons named by the kinds its
// settings make them: "beacon 0 (long)"), the stop signal ahead, the limit of every stop-pattern
// check Miravel ran, and the point where the train came to a stand; under it the handles as steps,
// the driver's brake and power notch dashed and what the plug-in returned solid, so an override
// shows at once; a row of the driver's actions (keys, handle moves); then lanes for what the
// plug-in drives: for Miravel the bell, the red lamp and the emergency brake as bands, for any
// other plug-in each slot it drove as a step line, named by the settings in use. A legend at the
// bottom; labels that would overlap are moved aside.
//
// The SVG is UTF-8 and well-formed XML whatever the texts hold (markup characters escaped,
// characters XML forbids left out). Numbers by NumberText.
//
// Of bounded size whatever the run's length: each line with more points than the plot has pixel
// columns is reduced to the range of each column (ChartSeries); a short run draws every point.
// Bands (the emergency brake, the bell, the red lamp) are drawn from the summary's intervals,
// each edge at its frame. Marks and labels are kept up to a bound each.
//
// A RunObserver: it folds each frame as it passes and writes the chart to the sink when the run
// finished. The summary (RunSummary) must be handed each frame and the end before it; it and the
// scenario are borrowed for the chart's life.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/judge/run_summary.h"
#include "host/output/chart_series.h"
#include "host/run/run_observer.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

enum class ChartAxis { Time, Distance };

class SvgChart : public RunObserver {
  public:
    using Sink = std::function<void(const std::string&)>;

    SvgChart(const Scenario& scenario, const RunSummary& summary, ChartAxis axis, Sink sink);

    void Started(const RunRecord& head) override;
    void Frame(size_t index, const FrameRecord& frame) override;
    void Finished(const RunRecord& head) override;

    // The whole chart of a run kept in `record` (tests, short runs).
    static std::string Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary, ChartAxis axis = ChartAxis::Time);

  private:
    struct Limit {
        double At;
        double Speed;
    };
    struct Mark {
        double At;
        std::string Label;
    };
    struct SlotLine {
        ChartSeries Changes{410};
        int32_t Lo = 0;
        int32_t Hi = 1;
    };
    struct Scale;
    std::string Render() const;
    Scale MakeScale() const;
    bool HasLimits() const;
    std::optional<double> SignalAhead() const;
    std::string TitleLines(double& y) const;
    std::string SpeedPanel(const Scale& scale) const;
    std::string PassedMarks(const Scale& scale) const;
    std::string LimitBars(const Scale& scale) const;
    std::string SpeedCurve(const Scale& scale) const;
    std::string HandlesPanel(const Scale& scale) const;
    std::string ActionsRow(const Scale& scale, double atop, double& ltop) const;
    std::string LanesDrawn(const Scale& scale, double& ltop) const;
    std::string PassedLabel(const PassedObject& passed) const;
    static std::string Legend(bool withLimit, bool withStopSignal, double ltop, double& height);
    std::string SlotSteps(const RunSummary::DrivenSlot& slot, const char* colour, double ltop,
                          const std::function<double(double)>& X) const;

    const Scenario& _scenario;
    const RunSummary& _summary;
    bool _byDistance;
    Sink _sink;
    std::string _pluginName;
    std::vector<NamedBeacon> _beacons;  // Miravel's beacon kinds by the run's settings
    size_t _frames = 0;
    double _first = 0;
    double _last = 0;
    double _vmax = 10;
    int32_t _nmax = 1;
    std::vector<Limit> _limits;
    std::vector<PassedObject> _passed;
    std::vector<Mark> _actions;
    ChartSeries _speed{820};
    ChartSeries _driverPower{410};
    ChartSeries _driverBrake{410};
    ChartSeries _returnedPower{410};
    ChartSeries _returnedBrake{410};
    std::map<int32_t, SlotLine> _slots;                // panel slots at N, sound slots at 256 + N
    std::array<int32_t, AtsHostArrayLength> _sound{};  // panel slots at N, sound slots at 256 + N
};
