#include "host/judge/expectation_judge.h"

#include <array>

#include "host/messages/messages.h"
#include "host/text/number_text.h"

namespace {

std::string At(const FrameRecord& frame) {
    return Messages::Text("expect.at", {{"time", NumberText::Seconds(frame.Time)},
                                        {"location", NumberText::Fixed(frame.Location, 1)}});
}

// Whether frame `i` meets the time window and the location bound of `e`; `why` says how not.
bool InBounds(const Expectation& e, const FrameRecord& frame, double stopSignal, std::string& why) {
    if (e.HasFrom && frame.Time < e.From) {
        why = Messages::Text("expect.earlier_than", {{"time", NumberText::Seconds(e.From)}});
        return false;
    }
    if (e.HasTo && frame.Time > e.To) {
        why = Messages::Text("expect.later_than", {{"time", NumberText::Seconds(e.To)}});
        return false;
    }
    double before = e.BeforeStopSignal ? stopSignal : e.Before;
    if (e.HasBefore && frame.Location >= before) {
        why = Messages::Text(e.BeforeStopSignal ? "expect.not_before_signal" : "expect.not_before",
                             {{"location", NumberText::Fixed(before, 1)}});
        return false;
    }
    return true;
}

ExpectationJudge::Result State(const Expectation& e, const RunRecord& record,
                               const std::vector<RunSummary::Interval>& intervals,
                               const std::string& name, double stopSignal,
                               const char* unknownSlotHint = nullptr) {
    // `unknownSlotHint`: the key of the text that adds how to name the slot.
    ExpectationJudge::Result result;
    result.Expected = &e;
    if (intervals.empty()) {
        result.Met = e.Never;
        result.What = Messages::Text("expect.never", {{"what", name}});
        // A plug-in that is not Miravel has no bell or red lamp unless the scenario names the
        // slot; without that hint "never" would read as if the slot had been watched.
        if (!result.Met && unknownSlotHint) {
            result.What = Messages::Text(unknownSlotHint, {{"what", result.What}});
        }
        return result;
    }
    const FrameRecord& first = record.Frames[intervals.front().First];
    result.What = Messages::Text("expect.from", {{"what", name}, {"at", At(first)}});
    if (e.Never) return result;
    std::string why;
    result.Met = InBounds(e, first, stopSignal, why);
    if (!result.Met)
        result.What = Messages::Text("expect.because", {{"what", result.What}, {"why", why}});
    return result;
}

ExpectationJudge::Result Stopped(const Expectation& e, const RunRecord& record,
                                 const RunSummary& summary, double stopSignal) {
    ExpectationJudge::Result result;
    result.Expected = &e;
    if (!summary.StoppedFrame || record.Frames.empty()) {
        result.What = Messages::Text("expect.not_stopped");
        if (!record.Frames.empty()) {
            const FrameRecord& last = record.Frames.back();
            result.What = Messages::Text("expect.not_stopped_at",
                                         {{"speed", NumberText::Fixed(last.Speed, 1)},
                                          {"location", NumberText::Fixed(last.Location, 1)}});
        }
        return result;
    }
    const FrameRecord& stop = record.Frames[*summary.StoppedFrame];
    result.What = Messages::Text("expect.stopped_at", {{"at", At(stop)}});
    std::string why;
    result.Met = InBounds(e, stop, stopSignal, why);
    if (!result.Met)
        result.What = Messages::Text("expect.because", {{"what", result.What}, {"why", why}});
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
    result.What = Messages::Text(
        "expect.slot_was",
        {{"slot", Messages::Text(e.Slot.Sound ? "summary.sound_slot" : "summary.panel_slot",
                                 {{"index", std::to_string(e.Slot.Index)}})},
         {"value", e.Slot.Sound ? NumberText::SoundInstruction(value) : std::to_string(value)},
         {"time", NumberText::Seconds(e.At)}});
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
                                        Messages::Text("expect.emergency_demanded"), stopSignal));
                break;
            case ExpectationKind::Bell:
                results.push_back(State(e, record, summary.Bell, Messages::Text("expect.bell"),
                                        stopSignal,
                                        summary.BellSlot ? nullptr : "expect.no_bell_hint"));
                break;
            case ExpectationKind::RedLamp:
                results.push_back(State(e, record, summary.RedLamp,
                                        Messages::Text("expect.red_lamp"), stopSignal,
                                        summary.RedLampSlot ? nullptr : "expect.no_red_lamp_hint"));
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
                r.What = errors.empty() ? Messages::Text("expect.no_error")
                                        : Messages::Text("expect.plugin_wrote_errors",
                                                         {{"count", std::to_string(errors.size())},
                                                          {"line", errors.front()}});
                results.push_back(r);
                break;
            }
        }
    }
    return results;
}
