#include "host/judge/expectation_judge.h"

#include <array>

#include "host/text/number_text.h"

namespace {

std::string At(const FrameRecord& frame) {
    return NumberText::Seconds(frame.Time) + " s at " + NumberText::Fixed(frame.Location, 1) + " m";
}

// Whether frame `i` meets the time window and the location bound of `e`; `why` says how not.
bool InBounds(const Expectation& e, const FrameRecord& frame, double stopSignal, std::string& why) {
    if (e.HasFrom && frame.Time < e.From) {
        why = "earlier than " + NumberText::Seconds(e.From) + " s";
        return false;
    }
    if (e.HasTo && frame.Time > e.To) {
        why = "later than " + NumberText::Seconds(e.To) + " s";
        return false;
    }
    double before = e.BeforeStopSignal ? stopSignal : e.Before;
    if (e.HasBefore && frame.Location >= before) {
        why = "not before " + NumberText::Fixed(before, 1) + " m" +
              (e.BeforeStopSignal ? " (the stop signal)" : "");
        return false;
    }
    return true;
}

ExpectationJudge::Result State(const Expectation& e, const RunRecord& record,
                               const std::vector<RunSummary::Interval>& intervals,
                               const std::string& name, double stopSignal,
                               const char* unknownSlotHint = nullptr) {
    ExpectationJudge::Result result;
    result.Expected = &e;
    if (intervals.empty()) {
        result.Met = e.Never;
        result.What = name + " never";
        // A plug-in that is not Miravel has no bell or red lamp unless the scenario names the
        // slot; without that hint "never" would read as if the slot had been watched.
        if (!result.Met && unknownSlotHint) result.What += unknownSlotHint;
        return result;
    }
    const FrameRecord& first = record.Frames[intervals.front().First];
    result.What = name + " from " + At(first);
    if (e.Never) return result;
    std::string why;
    result.Met = InBounds(e, first, stopSignal, why);
    if (!result.Met) result.What += ", " + why;
    return result;
}

ExpectationJudge::Result Stopped(const Expectation& e, const RunRecord& record,
                                 const RunSummary& summary, double stopSignal) {
    ExpectationJudge::Result result;
    result.Expected = &e;
    if (!summary.StoppedFrame || record.Frames.empty()) {
        result.What = "the train did not stop";
        if (!record.Frames.empty()) {
            const FrameRecord& last = record.Frames.back();
            result.What += ": " + NumberText::Fixed(last.Speed, 1) + " km/h at " +
                           NumberText::Fixed(last.Location, 1) + " m at the end";
        }
        return result;
    }
    const FrameRecord& stop = record.Frames[*summary.StoppedFrame];
    result.What = "stopped at " + At(stop);
    std::string why;
    result.Met = InBounds(e, stop, stopSignal, why);
    if (!result.Met) result.What += ", " + why;
    return result;
}

ExpectationJudge::Result Slot(const Expectation& e, const RunRecord& record) {
    ExpectationJudge::Result result;
    result.Expected = &e;
    int32_t value = e.Slot.Sound ? HostInitialSoundValue : HostInitialPanelValue;
    for (const FrameRecord& frame : record.Frames) {
        if (frame.Time > e.At) break;
        for (const SlotChange& c : e.Slot.Sound ? frame.SoundChanges : frame.PanelChanges) {
            if (c.Index == e.Slot.Index) value = c.Value;
        }
    }
    result.Met = value == e.Value;
    result.What = std::string(e.Slot.Sound ? "sound " : "panel ") + std::to_string(e.Slot.Index) +
                  " was " +
                  (e.Slot.Sound ? NumberText::SoundInstruction(value) : std::to_string(value)) +
                  " at " + NumberText::Seconds(e.At) + " s";
    return result;
}

}  // namespace

std::vector<ExpectationJudge::Result> ExpectationJudge::Judge(
    const Scenario& scenario, const RunRecord& record, const RunSummary& summary,
    const std::vector<std::string>& errors) {
    std::vector<Result> results;
    double stopSignal = summary.StopSignalLocation.value_or(0);
    for (const Expectation& e : scenario.Expectations) {
        switch (e.Kind) {
            case ExpectationKind::EmergencyBrake:
                results.push_back(State(e, record, summary.EmergencyBrake,
                                        "emergency brake demanded", stopSignal));
                break;
            case ExpectationKind::Bell:
                results.push_back(State(
                    e, record, summary.Bell, "bell", stopSignal,
                    summary.BellSlot ? nullptr
                                     : " (this plug-in has no known bell: name its sound slot "
                                       "with 'watch bell=sound:N')"));
                break;
            case ExpectationKind::RedLamp:
                results.push_back(State(
                    e, record, summary.RedLamp, "red lamp", stopSignal,
                    summary.RedLampSlot ? nullptr
                                        : " (this plug-in has no known red lamp: name its panel "
                                          "slot with 'watch red-lamp=panel:N')"));
                break;
            case ExpectationKind::Stopped:
                results.push_back(Stopped(e, record, summary, stopSignal));
                break;
            case ExpectationKind::Slot:
                results.push_back(Slot(e, record));
                break;
            case ExpectationKind::NoError: {
                Result r;
                r.Expected = &e;
                r.Met = errors.empty();
                r.What = errors.empty() ? "no error"
                                        : "the plug-in wrote " + std::to_string(errors.size()) +
                                              " error line(s), the first: " + errors.front();
                results.push_back(r);
                break;
            }
        }
    }
    return results;
}
