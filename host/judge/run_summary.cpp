#include "host/judge/run_summary.h"

#include <array>

#include "host/judge/brake_cause.h"
#include "host/text/number_text.h"
#include "protection/sf_ats_log_texts.h"

namespace {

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
    explicit SlotState(std::optional<WatchedSlot> slot) : _slot(slot) {}
    bool Next(const FrameRecord& frame) {
        if (!_slot) return false;
        for (const SlotChange& c : _slot->Sound ? frame.SoundChanges : frame.PanelChanges) {
            if (c.Index != _slot->Index) continue;
            if (!_slot->Sound) {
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
    std::optional<WatchedSlot> _slot;
    bool _on = false;
};

bool IsDriverAction(const std::string& call) {
    for (const char* start : {"KeyDown(", "KeyUp(", "SetBrake(", "SetPower(", "SetReverser("}) {
        if (call.rfind(start, 0) == 0) return true;
    }
    return false;
}

// The driver's last action in frames (first, last], as "KeyDown(B1) at 21.000 s".
std::string LastAction(const RunRecord& record, size_t first, size_t last) {
    for (size_t i = last + 1; i-- > first + 1;) {
        const auto& calls = record.Frames[i].Calls;
        for (size_t c = calls.size(); c-- > 0;) {
            if (IsDriverAction(calls[c])) {
                return calls[c] + " at " + NumberText::Seconds(record.Frames[i].Time) + " s";
            }
        }
    }
    return "";
}

std::string SlotValue(bool sound, int32_t value) {
    return sound ? NumberText::SoundInstruction(value) : std::to_string(value);
}

// The changes of a slot in words, a run of three or more equal values at a steady period folded
// into one item; at most `limit` items, then how many more.
std::string Changes(const RunRecord& record, const RunSummary::DrivenSlot& slot, size_t limit) {
    const auto& frames = record.Frames;
    std::vector<std::string> items;
    const auto& c = slot.Changes;
    for (size_t i = 0; i < c.size();) {
        size_t j = i + 1;
        if (j < c.size() && c[j].Value == c[i].Value) {
            int32_t period = frames[c[j].Frame].Time - frames[c[i].Frame].Time;
            while (j + 1 < c.size() && c[j + 1].Value == c[i].Value &&
                   frames[c[j + 1].Frame].Time - frames[c[j].Frame].Time == period) {
                ++j;
            }
            ++j;
        }
        const std::string value = SlotValue(slot.Sound, c[i].Value);
        if (j - i >= 3) {
            int32_t period = frames[c[i + 1].Frame].Time - frames[c[i].Frame].Time;
            items.push_back(value + " " + std::to_string(j - i) + " times every " +
                            std::to_string(period) + " ms from " +
                            NumberText::Seconds(frames[c[i].Frame].Time) + " s to " +
                            NumberText::Seconds(frames[c[j - 1].Frame].Time) + " s");
            i = j;
        } else {
            items.push_back(value + " at " + NumberText::Seconds(frames[c[i].Frame].Time) + " s");
            ++i;
        }
    }
    std::string text;
    for (size_t i = 0; i < items.size() && i < limit; ++i) text += (i ? ", " : "") + items[i];
    if (items.size() > limit) text += ", and " + std::to_string(items.size() - limit) + " more";
    return text;
}

std::string HandleDifference(const FrameRecord& f) {
    std::string text;
    auto one = [&](const char* what, int32_t returned, int32_t driver) {
        if (returned == driver) return;
        text += (text.empty() ? "" : ", ") + std::string(what) + " " + std::to_string(returned) +
                " (driver " + std::to_string(driver) + ")";
    };
    one("brake", f.Returned.Brake, f.Driver.Brake);
    one("power", f.Returned.Power, f.Driver.Power);
    one("reverser", f.Returned.Reverser, f.Driver.Reverser);
    return text;
}

}  // namespace

RunSummary::RunSummary(const Scenario& scenario, const RunRecord& record) {
    // Miravel: the framework's export line, and a line of the protection's own classes or a
    // change on a slot only the protection drives (another plug-in on the same framework writes
    // the first but neither of the others).
    bool framework = false;
    bool protection = false;
    auto protectionSlot = [&](bool sound, int32_t index) {
        for (const char* key : {"WhiteLamp", "ChimeLeft", "ChimeRight"}) {
            std::optional<NamedSlot> slot = SlotNames::Find(record.Names.Miravel, key);
            if (slot && slot->Sound == sound && slot->Index == index) return true;
        }
        return false;
    };
    for (const FrameRecord& f : record.Frames) {
        for (const std::string& line : f.Log) {
            if (line == "Called: Load()") framework = true;
            for (const char* prefix :
                 {SfAtsLogTexts::TypeSClass, SfAtsLogTexts::TypeSnClass, SfAtsLogTexts::TypeStClass,
                  SfAtsLogTexts::IllegalDepartureClass}) {
                if (line.rfind(prefix, 0) == 0) protection = true;
            }
        }
        for (const SlotChange& c : f.PanelChanges) protection |= protectionSlot(false, c.Index);
        for (const SlotChange& c : f.SoundChanges) protection |= protectionSlot(true, c.Index);
    }
    if (framework && protection) Kind = PluginKind::Miravel;
    if (Kind != PluginKind::Miravel && !record.Names.Korvane.empty()) Kind = PluginKind::Korvane;
    auto fromSettings = [&](const char* key) -> std::optional<WatchedSlot> {
        if (Kind != PluginKind::Miravel) return std::nullopt;
        std::optional<NamedSlot> named = SlotNames::Find(record.Names.Miravel, key);
        if (!named) return std::nullopt;
        return WatchedSlot{named->Sound, named->Index};
    };
    BellSlot =
        scenario.BellWatched ? std::optional<WatchedSlot>(scenario.Bell) : fromSettings("Bell");
    RedLampSlot = scenario.RedLampWatched ? std::optional<WatchedSlot>(scenario.RedLamp)
                                          : fromSettings("RedLamp");

    SlotState bell(BellSlot);
    SlotState lamp(RedLampSlot);
    bool everMoved = scenario.StartSpeed > 0;
    std::vector<bool> overridden;
    std::array<int32_t, AtsHostArrayLength> sound;
    sound.fill(HostInitialSoundValue);
    std::vector<DrivenSlot> panel(AtsHostArrayLength), sounds(AtsHostArrayLength);
    for (size_t n = 0; n < record.Frames.size(); ++n) {
        const FrameRecord& frame = record.Frames[n];
        BellOn.push_back(bell.Next(frame));
        RedLampOn.push_back(lamp.Next(frame));
        int32_t last = scenario.Vehicle.BrakeNotches;
        EmergencyOn.push_back(frame.Returned.Brake > last && frame.Driver.Brake <= last);
        overridden.push_back(frame.Returned.Brake != frame.Driver.Brake ||
                             frame.Returned.Power != frame.Driver.Power ||
                             frame.Returned.Reverser != frame.Driver.Reverser);
        if (frame.Speed > 0) everMoved = true;
        for (const SlotChange& c : frame.PanelChanges) {
            panel[c.Index].Changes.push_back({n, c.Value});
            panel[c.Index].Final = c.Value;
        }
        for (const SlotChange& c : frame.SoundChanges) {
            bool oneShotOver = sound[c.Index] == AtsSoundControlInstruction::Play &&
                               c.Value == AtsSoundControlInstruction::Continue;
            sound[c.Index] = c.Value;
            sounds[c.Index].Final = c.Value;
            if (!oneShotOver) sounds[c.Index].Changes.push_back({n, c.Value});
        }
    }
    for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
        bool held = false;
        for (const HeldPanelSlot& h : scenario.HeldPanel) held = held || h.Index == i;
        if (!panel[i].Changes.empty() && !held) {
            panel[i].Index = i;
            Driven.push_back(panel[i]);
        }
    }
    for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
        if (sounds[i].Changes.empty()) continue;
        sounds[i].Sound = true;
        sounds[i].Index = i;
        Driven.push_back(sounds[i]);
    }
    Bell = Intervals(BellOn);
    RedLamp = Intervals(RedLampOn);
    EmergencyBrake = Intervals(EmergencyOn);
    Overridden = Intervals(overridden);
    if (everMoved && !record.Frames.empty() && record.Frames.back().Speed == 0) {
        size_t i = record.Frames.size() - 1;
        while (i > 0 && record.Frames[i - 1].Speed == 0) --i;
        StoppedFrame = i;
    }
    StopSignalLocation = scenario.StopSignalAhead();
}

std::string RunSummary::SlotLabel(const RunRecord& record, bool sound, int32_t index) const {
    std::string name;
    if (Kind == PluginKind::Miravel) name = SlotNames::NameOf(record.Names.Miravel, sound, index);
    if (Kind == PluginKind::Korvane) name = SlotNames::NameOf(record.Names.Korvane, sound, index);
    if (name.empty() && BellSlot && BellSlot->Sound == sound && BellSlot->Index == index) {
        name = "bell";
    }
    if (name.empty() && RedLampSlot && RedLampSlot->Sound == sound && RedLampSlot->Index == index) {
        name = "red lamp";
    }
    return std::string(sound ? "sound " : "panel ") + std::to_string(index) +
           (name.empty() ? "" : " (" + name + ")");
}

std::vector<std::string> RunSummary::Lines(const Scenario& scenario,
                                           const RunRecord& record) const {
    std::vector<std::string> lines;
    const auto& frames = record.Frames;
    if (frames.empty()) return lines;
    lines.push_back("plug-in: " + record.PluginFileName + ", version " +
                    std::to_string(record.PluginVersion));
    lines.push_back("frames: " + std::to_string(frames.size()) + " of " +
                    std::to_string(scenario.Step) + " ms, " +
                    NumberText::Seconds(frames.front().Time) + " s to " +
                    NumberText::Seconds(frames.back().Time) + " s");

    // Onsets and releases: "<what> on: <when>[: cause]", the log line under it, "<what> off".
    auto onOff = [&](const std::vector<Interval>& intervals, const std::string& what,
                     const std::string& never, bool withCause) {
        if (intervals.empty()) {
            lines.push_back(what + ": " + never);
            return;
        }
        for (const Interval& in : intervals) {
            std::string on = what + " on: " + At(frames[in.First]);
            BrakeCause cause;
            if (withCause) cause = BrakeCause::Of(record, in.First);
            if (!cause.Text.empty()) on += ": " + cause.Text;
            lines.push_back(on);
            if (!cause.LogLine.empty()) lines.push_back("    log: " + cause.LogLine);
            if (in.Last + 1 >= frames.size()) {
                lines.push_back(what + " still on at the end");
                continue;
            }
            std::string off = what + " off: " + At(frames[in.Last + 1]);
            std::string action = LastAction(record, in.First, in.Last + 1);
            if (!action.empty()) off += ", after " + action;
            lines.push_back(off);
        }
    };
    onOff(EmergencyBrake, "emergency brake", "never demanded", Kind == PluginKind::Miravel);
    auto named = [](const char* name, const WatchedSlot& slot) {
        return std::string(name) + " (" + (slot.Sound ? "sound " : "panel ") +
               std::to_string(slot.Index) + ")";
    };
    if (BellSlot) onOff(Bell, named("bell", *BellSlot), "never", false);
    if (RedLampSlot) onOff(RedLamp, named("red lamp", *RedLampSlot), "never", false);

    constexpr size_t kShown = 6;
    for (size_t i = 0; i < Overridden.size() && i < kShown; ++i) {
        const Interval& in = Overridden[i];
        size_t count = in.Last - in.First + 1;
        std::string until = in.Last + 1 >= frames.size()
                                ? "to the end"
                                : "to " + NumberText::Seconds(frames[in.Last].Time) + " s";
        lines.push_back("handles overridden: " + NumberText::Seconds(frames[in.First].Time) +
                        " s " + until + " (" + std::to_string(count) +
                        (count == 1 ? " frame" : " frames") +
                        "): " + HandleDifference(frames[in.First]));
    }
    if (Overridden.size() > kShown) {
        lines.push_back("handles overridden " + std::to_string(Overridden.size() - kShown) +
                        " more times");
    }
    if (Overridden.empty()) lines.push_back("handles: as the driver set them throughout");

    if (!Driven.empty()) lines.push_back("slots the plug-in drove (changes; value at the end):");
    for (const DrivenSlot& slot : Driven) {
        lines.push_back("  " + SlotLabel(record, slot.Sound, slot.Index) + ": " +
                        Changes(record, slot, kShown) + "; " + SlotValue(slot.Sound, slot.Final));
    }

    if (StoppedFrame) {
        const FrameRecord& stop = frames[*StoppedFrame];
        std::string where = "train stopped: " + NumberText::Seconds(stop.Time) + " s at " +
                            NumberText::Fixed(stop.Location, 1) + " m";
        if (StopSignalLocation) {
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
