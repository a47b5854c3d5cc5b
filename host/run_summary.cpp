/*
 * Condenses a finished run into per-frame states, intervals and stopping data, and words these as
 * text lines. The constructor walks the frames once, rebuilding each watched state from the
 * changes the frames list, then groups neighbouring frames into intervals. The text is made later
 * from the stored frame indices, so it must be given the same record the summary was built from.
 */
#include "host/run_summary.h"

#include "host/number_text.h"

namespace {

// Groups runs of true values into inclusive intervals: 0,1,1,0,1 gives [1,2] and [4,4].
std::vector<RunSummary::Interval> Intervals(const std::vector<bool>& on) {
    std::vector<RunSummary::Interval> intervals;
    for (size_t i = 0; i < on.size(); ++i) {
        if (!on[i]) continue;
        if (!intervals.empty() && intervals.back().Last + 1 == i) {
            intervals.back().Last = i;
        } else {
            intervals.push_back({i, i});
        }
    }
    return intervals;
}

std::string At(const FrameRecord& frame) {
    return NumberText::Seconds(frame.Time) + " s at " + NumberText::Fixed(frame.Location, 1) +
           " m, " + NumberText::Fixed(frame.Speed, 1) + " km/h";
}

// Follows one watched slot: a sound sounds from any value but Stop until Stop, Continue keeping
// the state; a panel slot is on while non-zero.
class SlotState {
  public:
    explicit SlotState(const WatchedSlot& slot) : _slot(slot) {}
    // Must be called once per frame and in order, since a frame lists only changes and `_on`
    // carries the state over. Several changes of the slot in one frame apply in turn, so the last
    // one decides.
    bool Next(const FrameRecord& frame) {
        for (const SlotChange& c : _slot.Sound ? frame.SoundChanges : frame.PanelChanges) {
            if (c.Index != _slot.Index) continue;
            if (!_slot.Sound) {
                _on = c.Value != 0;
            } else if (c.Value == AtsSoundControlInstruction::Stop) {
                _on = false;
            } else if (c.Value != AtsSoundControlInstruction::Continue) {
                _on = true;
            }
        }
        return _on;
    }

  private:
    WatchedSlot _slot;
    bool _on = false;
};

}  // namespace

RunSummary::RunSummary(const Scenario& scenario, const RunRecord& record) {
    SlotState bell(scenario.Bell);
    SlotState lamp(scenario.RedLamp);
    bool everMoved = scenario.StartSpeed > 0;
    for (const FrameRecord& frame : record.Frames) {
        BellOn.push_back(bell.Next(frame));
        RedLampOn.push_back(lamp.Next(frame));
        int32_t last = scenario.Vehicle.BrakeNotches;
        // With 8 brake notches, a returned 9 counts while the driver holds 8 or less, and does not
        // count once the driver is at 9 too.
        EmergencyOn.push_back(frame.Returned.Brake > last && frame.Driver.Brake <= last);
        if (frame.Speed > 0) everMoved = true;
    }
    Bell = Intervals(BellOn);
    RedLamp = Intervals(RedLampOn);
    EmergencyBrake = Intervals(EmergencyOn);
    if (everMoved && !record.Frames.empty() && record.Frames.back().Speed == 0) {
        // Walks back over the zeros at the end: speeds 20, 0, 10, 0, 0 give frame 3, where the
        // last stand begins, not frame 1.
        size_t i = record.Frames.size() - 1;
        while (i > 0 && record.Frames[i - 1].Speed == 0) --i;
        StoppedFrame = i;
    }
    // Stops at the first match, which is the nearest signal only because signals are in rising
    // location.
    for (const ScenarioSignal& signal : scenario.Signals) {
        if (signal.Location >= scenario.StartLocation && signal.Aspect == 0) {
            StopSignalLocation = signal.Location;
            break;
        }
    }
}

std::vector<std::string> RunSummary::Lines(const Scenario& scenario,
                                           const RunRecord& record) const {
    std::vector<std::string> lines;
    const auto& frames = record.Frames;
    // The code below reads front() and back(), so an empty record gives no lines.
    if (frames.empty()) return lines;
    lines.push_back("plug-in: " + record.PluginFileName + ", version " +
                    std::to_string(record.PluginVersion));
    lines.push_back("frames: " + std::to_string(frames.size()) + " of " +
                    std::to_string(scenario.Step) + " ms, " +
                    NumberText::Seconds(frames.front().Time) + " s to " +
                    NumberText::Seconds(frames.back().Time) + " s");
    auto first = [&](const std::vector<Interval>& intervals, const std::string& what) {
        if (intervals.empty()) {
            lines.push_back(what + ": never");
        } else {
            lines.push_back(
                what + ": from " + At(frames[intervals.front().First]) +
                (intervals.size() > 1 ? " (" + std::to_string(intervals.size()) + " times)" : ""));
        }
    };
    first(Bell, "bell");
    first(RedLamp, "red lamp");
    first(EmergencyBrake, "emergency brake demanded");
    // Left out when the brake came before the bell. A bell at 12000 ms and a brake at 17000 ms
    // give 5000 ms.
    if (!Bell.empty() && !EmergencyBrake.empty() &&
        frames[EmergencyBrake.front().First].Time >= frames[Bell.front().First].Time) {
        lines.push_back("emergency brake after the bell: " +
                        std::to_string(frames[EmergencyBrake.front().First].Time -
                                       frames[Bell.front().First].Time) +
                        " ms");
    }
    if (StoppedFrame) {
        const FrameRecord& stop = frames[*StoppedFrame];
        std::string where = "train stopped: " + NumberText::Seconds(stop.Time) + " s at " +
                            NumberText::Fixed(stop.Location, 1) + " m";
        if (StopSignalLocation) {
            // Positive while the signal is still ahead: with a signal at 500 m, a stand at 492.5 m
            // is 7.5 m before it and one at 503 m is 3.0 m past it.
            double gap = *StopSignalLocation - stop.Location;
            where += gap >= 0 ? ", " + NumberText::Fixed(gap, 1) + " m before the stop signal at "
                              : ", " + NumberText::Fixed(-gap, 1) + " m past the stop signal at ";
            where += NumberText::Fixed(*StopSignalLocation, 1) + " m";
        }
        lines.push_back(where);
    } else {
        const FrameRecord& last = frames.back();
        std::string where = "train not stopped: " + At(last) + " at the end";
        if (StopSignalLocation) {
            double gap = *StopSignalLocation - last.Location;
            where += gap >= 0 ? ", " + NumberText::Fixed(gap, 1) + " m before the stop signal"
                              : ", " + NumberText::Fixed(-gap, 1) + " m past the stop signal";
        }
        lines.push_back(where);
    }
    return lines;
}
