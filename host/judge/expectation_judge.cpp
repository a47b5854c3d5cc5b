/*
 * Turns a finished run into verdicts on what a scenario asked for, each with a sentence saying
 * what the run did. Slot expectations need the frames themselves: Frame keeps a running value for
 * them as the run passes, and Judge compares it at the end. The other kinds are read from the
 * RunSummary and the error lines, through State for things that switch on and off and Stopped for
 * the standstill. Judge therefore belongs after the last Frame call and after the summary's
 * Finished, which fills its slots and its stop.
 */
#include "host/judge/expectation_judge.h"

#include <array>

#include "host/messages/messages.h"
#include "host/text/number_text.h"

namespace {

using FramePoint = RunSummary::FramePoint;

std::string At(const FramePoint& frame) {
    return Messages::Text("expect.at", {{"time", NumberText::Seconds(frame.Time)},
                                        {"location", NumberText::Fixed(frame.Location, 1)}});
}

// Whether a frame meets the time window and the location bound of `e`; `why` says how not.
bool InBounds(const Expectation& e, const FramePoint& frame, double stopSignal, std::string& why) {
    // Both ends of the time window are inclusive: with From 32000 a frame at 32000 passes and one
    // at 31999 is early. The first failing check writes `why`, so a frame both late and too far
    // along is reported only as late.
    if (e.HasFrom && frame.Time < e.From) {
        why = Messages::Text("expect.earlier_than", {{"time", NumberText::Seconds(e.From)}});
        return false;
    }
    if (e.HasTo && frame.Time > e.To) {
        why = Messages::Text("expect.later_than", {{"time", NumberText::Seconds(e.To)}});
        return false;
    }
    // The location bound is exclusive, unlike the times: with a bound of 700.0 a frame at 699.9
    // passes and one at exactly 700.0 fails. HasBefore must be set for the signal's location to be
    // tested too.
    double before = e.BeforeStopSignal ? stopSignal : e.Before;
    if (e.HasBefore && frame.Location >= before) {
        why = Messages::Text(e.BeforeStopSignal ? "expect.not_before_signal" : "expect.not_before",
                             {{"location", NumberText::Fixed(before, 1)}});
        return false;
    }
    return true;
}

// Judges by the first interval alone: a later onset inside the bounds does not make up for a first
// one outside them.
ExpectationJudge::Result State(const Expectation& e,
                               const std::vector<RunSummary::Interval>& intervals,
                               const std::string& name, double stopSignal,
                               const char* unknownSlotHint = nullptr, bool failed = false) {
    // `unknownSlotHint`: the key of the text that adds how to name the slot; `failed`: the
    // plug-in wrote an error, which says why a slot it drives never came on.
    ExpectationJudge::Result result;
    result.Expected = &e;
    if (intervals.empty()) {
        result.Met = e.Never;
        result.What = Messages::Text("expect.never", {{"what", name}});
        // A plug-in that is not Miravel has no bell or red lamp unless the scenario names the
        // slot; without that hint "never" would read as if the slot had been watched.
        if (!result.Met && unknownSlotHint) {
            // The naming hint takes precedence: while the slot is unknown, a plug-in error is not
            // offered as the reason, even with `failed` set.
            result.What = Messages::Text(unknownSlotHint, {{"what", result.What}});
        } else if (!result.Met && failed) {
            result.What = Messages::Text("expect.failed_hint", {{"what", result.What}});
        }
        return result;
    }
    const FramePoint& first = intervals.front().Begin;
    result.What = Messages::Text("expect.from", {{"what", name}, {"at", At(first)}});
    // Met is still false from its initializer, so a single onset breaks `Never`, whatever the
    // bounds.
    if (e.Never) return result;
    std::string why;
    result.Met = InBounds(e, first, stopSignal, why);
    if (!result.Met)
        result.What = Messages::Text("expect.because", {{"what", result.What}, {"why", why}});
    return result;
}

ExpectationJudge::Result Stopped(const Expectation& e, const RunSummary& summary,
                                 double stopSignal) {
    ExpectationJudge::Result result;
    result.Expected = &e;
    // StoppedAt is set only when the run ends standing, so a train that halted and moved off again
    // lands here too.
    if (!summary.StoppedAt || summary.FrameCount == 0) {
        result.What = Messages::Text("expect.not_stopped");
        if (summary.FrameCount > 0) {
            const FramePoint& last = summary.LastFrame;
            result.What = Messages::Text("expect.not_stopped_at",
                                         {{"speed", NumberText::Fixed(last.Speed, 1)},
                                          {"location", NumberText::Fixed(last.Location, 1)}});
        }
        return result;
    }
    const FramePoint& stop = *summary.StoppedAt;
    result.What = Messages::Text("expect.stopped_at", {{"at", At(stop)}});
    std::string why;
    // The point tested is the start of the final standstill: a train that halts at 40000 and
    // stands until 60000 is judged at 40000.
    result.Met = InBounds(e, stop, stopSignal, why);
    if (!result.Met)
        result.What = Messages::Text("expect.because", {{"what", result.What}, {"why", why}});
    return result;
}

// Compares for equality only; the time window and location bound of `e` play no part, as the time
// was already applied in Frame.
ExpectationJudge::Result Slot(const Expectation& e, int32_t value) {
    ExpectationJudge::Result result;
    result.Expected = &e;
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

ExpectationJudge::ExpectationJudge(const Scenario& scenario) : _scenario(scenario) {
    for (const Expectation& e : scenario.Expectations) {
        // Every expectation gets an entry, whatever its kind, so one index serves both lists. A
        // slot with no change by the time asked is judged by this initial value.
        _slotValues.push_back(e.Slot.Sound ? HostInitialSoundValue : HostInitialPanelValue);
    }
}

void ExpectationJudge::Frame(size_t, const FrameRecord& frame) {
    // Frames carry changes rather than whole arrays, so without one the values kept still hold.
    if (frame.PanelChanges.empty() && frame.SoundChanges.empty()) return;
    for (size_t i = 0; i < _scenario.Expectations.size(); ++i) {
        const Expectation& e = _scenario.Expectations[i];
        // A frame at exactly `At` counts. With At 5000 and changes to 1 at 4000, 2 at 5000 and 3
        // at 6000, the value kept is 2.
        if (e.Kind != ExpectationKind::Slot || frame.Time > e.At) continue;
        for (const SlotChange& c : e.Slot.Sound ? frame.SoundChanges : frame.PanelChanges) {
            if (c.Index == e.Slot.Index) _slotValues[i] = c.Value;
        }
    }
}

std::vector<ExpectationJudge::Result> ExpectationJudge::Judge(
    const RunSummary& summary, const std::vector<std::string>& errors) const {
    std::vector<Result> results;
    double stopSignal = summary.StopSignalLocation.value_or(0);
    // Miravel's bell and red lamp are its own even when a setting that moves one is wrong (it
    // failed at Load then): never the advice to name the slot of a plug-in atshost does not know.
    auto known = [&](const std::optional<WatchedSlot>& slot) {
        return slot || summary.Kind == RunSummary::PluginKind::Miravel;
    };
    for (size_t i = 0; i < _scenario.Expectations.size(); ++i) {
        const Expectation& e = _scenario.Expectations[i];
        switch (e.Kind) {
            case ExpectationKind::EmergencyBrake:
                // No hint and no failure flag here: the demand is read from the brake handle, so
                // there is no slot to name.
                results.push_back(State(e, summary.EmergencyBrake,
                                        Messages::Text("expect.emergency_demanded"), stopSignal));
                break;
            case ExpectationKind::Bell:
                results.push_back(State(e, summary.Bell, Messages::Text("expect.bell"), stopSignal,
                                        known(summary.BellSlot) ? nullptr : "expect.no_bell_hint",
                                        !errors.empty()));
                break;
            case ExpectationKind::RedLamp:
                results.push_back(
                    State(e, summary.RedLamp, Messages::Text("expect.red_lamp"), stopSignal,
                          known(summary.RedLampSlot) ? nullptr : "expect.no_red_lamp_hint",
                          !errors.empty()));
                break;
            case ExpectationKind::Stopped:
                results.push_back(Stopped(e, summary, stopSignal));
                break;
            case ExpectationKind::Slot:
                results.push_back(Slot(e, _slotValues[i]));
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
