#include "host/judge/run_summary.h"

#include <array>

#include "host/judge/brake_cause.h"
#include "host/messages/messages.h"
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
    return Messages::Text("summary.at", {{"time", NumberText::Seconds(frame.Time)},
                                         {"location", NumberText::Fixed(frame.Location, 1)},
                                         {"speed", NumberText::Fixed(frame.Speed, 1)}});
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
                return Messages::Text(
                    "summary.action_at",
                    {{"call", calls[c]}, {"time", NumberText::Seconds(record.Frames[i].Time)}});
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
            items.push_back(Messages::Text(
                "summary.change_run", {{"value", value},
                                       {"count", std::to_string(j - i)},
                                       {"period", std::to_string(period)},
                                       {"from", NumberText::Seconds(frames[c[i].Frame].Time)},
                                       {"to", NumberText::Seconds(frames[c[j - 1].Frame].Time)}}));
            i = j;
        } else {
            items.push_back(Messages::Text(
                "summary.change_at",
                {{"value", value}, {"time", NumberText::Seconds(frames[c[i].Frame].Time)}}));
            ++i;
        }
    }
    std::string text;
    const std::string separator = Messages::Text("summary.separator");
    for (size_t i = 0; i < items.size() && i < limit; ++i) text += (i ? separator : "") + items[i];
    if (items.size() > limit) {
        text = Messages::Text("summary.more",
                              {{"list", text}, {"count", std::to_string(items.size() - limit)}});
    }
    return text;
}

std::string HandleDifference(const FrameRecord& f) {
    std::string text;
    auto one = [&](const char* what, int32_t returned, int32_t driver) {
        if (returned == driver) return;
        text += (text.empty() ? "" : Messages::Text("summary.separator")) +
                Messages::Text("summary.handle", {{"what", Messages::Text(what)},
                                                  {"returned", std::to_string(returned)},
                                                  {"driver", std::to_string(driver)}});
    };
    one("summary.brake", f.Returned.Brake, f.Driver.Brake);
    one("summary.power", f.Returned.Power, f.Driver.Power);
    one("summary.reverser", f.Returned.Reverser, f.Driver.Reverser);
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
        name = Messages::Text("summary.bell");
    }
    if (name.empty() && RedLampSlot && RedLampSlot->Sound == sound && RedLampSlot->Index == index) {
        name = Messages::Text("summary.red_lamp");
    }
    const std::string slot = Messages::Text(sound ? "summary.sound_slot" : "summary.panel_slot",
                                            {{"index", std::to_string(index)}});
    return name.empty() ? slot
                        : Messages::Text("summary.named_label", {{"slot", slot}, {"name", name}});
}

std::vector<std::string> RunSummary::Lines(const Scenario& scenario,
                                           const RunRecord& record) const {
    std::vector<std::string> lines;
    const auto& frames = record.Frames;
    if (frames.empty()) return lines;
    lines.push_back(Messages::Text(
        "summary.plugin",
        {{"name", record.WrappedBy.empty()
                      ? record.PluginFileName
                      : Messages::Text("summary.plugin_through", {{"plugin", record.PluginFileName},
                                                                  {"recorder", record.WrappedBy}})},
         {"version", std::to_string(record.PluginVersion)}}));
    lines.push_back(
        Messages::Text("summary.frames", {{"count", std::to_string(frames.size())},
                                          {"step", std::to_string(scenario.Step)},
                                          {"from", NumberText::Seconds(frames.front().Time)},
                                          {"to", NumberText::Seconds(frames.back().Time)}}));

    // Onsets and releases: "<what> on: <when>[: cause]", the log line under it, "<what> off".
    // `never`: the whole line when it never came on.
    auto onOff = [&](const std::vector<Interval>& intervals, const std::string& what,
                     const std::string& never, bool withCause) {
        if (intervals.empty()) {
            lines.push_back(never);
            return;
        }
        for (const Interval& in : intervals) {
            const std::string at = At(frames[in.First]);
            BrakeCause cause;
            if (withCause) cause = BrakeCause::Of(record, in.First);
            lines.push_back(
                cause.Text.empty()
                    ? Messages::Text("summary.on", {{"what", what}, {"at", at}})
                    : Messages::Text("summary.on_because",
                                     {{"what", what}, {"at", at}, {"cause", cause.Text}}));
            if (!cause.LogLine.empty())
                lines.push_back(Messages::Text("summary.log", {{"line", cause.LogLine}}));
            if (in.Last + 1 >= frames.size()) {
                lines.push_back(Messages::Text("summary.still_on", {{"what", what}}));
                continue;
            }
            const std::string off = At(frames[in.Last + 1]);
            std::string action = LastAction(record, in.First, in.Last + 1);
            lines.push_back(
                action.empty() ? Messages::Text("summary.off", {{"what", what}, {"at", off}})
                               : Messages::Text("summary.off_after",
                                                {{"what", what}, {"at", off}, {"action", action}}));
        }
    };
    onOff(EmergencyBrake, Messages::Text("summary.emergency_brake"),
          Messages::Text("summary.emergency_never"), Kind == PluginKind::Miravel);
    auto named = [](const char* name, const WatchedSlot& slot) {
        return Messages::Text(
            "summary.named_slot",
            {{"name", Messages::Text(name)},
             {"slot", Messages::Text(slot.Sound ? "summary.sound_slot" : "summary.panel_slot",
                                     {{"index", std::to_string(slot.Index)}})}});
    };
    auto never = [](const std::string& what) {
        return Messages::Text("summary.slot_never", {{"what", what}});
    };
    if (BellSlot) {
        const std::string bell = named("summary.bell", *BellSlot);
        onOff(Bell, bell, never(bell), false);
    }
    if (RedLampSlot) {
        const std::string lamp = named("summary.red_lamp", *RedLampSlot);
        onOff(RedLamp, lamp, never(lamp), false);
    }

    constexpr size_t kShown = 6;
    for (size_t i = 0; i < Overridden.size() && i < kShown; ++i) {
        const Interval& in = Overridden[i];
        size_t count = in.Last - in.First + 1;
        lines.push_back(Messages::Text(
            in.Last + 1 >= frames.size() ? "summary.overridden_to_end" : "summary.overridden",
            {{"from", NumberText::Seconds(frames[in.First].Time)},
             {"to", NumberText::Seconds(frames[in.Last].Time)},
             {"frames", Messages::Text(count == 1 ? "summary.one_frame" : "summary.frame_count",
                                       {{"count", std::to_string(count)}})},
             {"difference", HandleDifference(frames[in.First])}}));
    }
    if (Overridden.size() > kShown) {
        lines.push_back(Messages::Text("summary.overridden_more",
                                       {{"count", std::to_string(Overridden.size() - kShown)}}));
    }
    if (Overridden.empty()) lines.push_back(Messages::Text("summary.handles_as_driver"));

    if (!Driven.empty()) lines.push_back(Messages::Text("summary.slots_driven"));
    for (const DrivenSlot& slot : Driven) {
        lines.push_back(
            Messages::Text("summary.slot", {{"label", SlotLabel(record, slot.Sound, slot.Index)},
                                            {"changes", Changes(record, slot, kShown)},
                                            {"final", SlotValue(slot.Sound, slot.Final)}}));
    }

    if (StoppedFrame) {
        const FrameRecord& stop = frames[*StoppedFrame];
        const double gap = StopSignalLocation ? *StopSignalLocation - stop.Location : 0;
        lines.push_back(
            Messages::Text(!StopSignalLocation ? "summary.stopped"
                           : gap >= 0          ? "summary.stopped_before"
                                               : "summary.stopped_past",
                           {{"time", NumberText::Seconds(stop.Time)},
                            {"location", NumberText::Fixed(stop.Location, 1)},
                            {"gap", NumberText::Fixed(gap >= 0 ? gap : -gap, 1)},
                            {"signal", NumberText::Fixed(StopSignalLocation.value_or(0), 1)}}));
    } else {
        const FrameRecord& last = frames.back();
        const double gap = StopSignalLocation ? *StopSignalLocation - last.Location : 0;
        lines.push_back(Messages::Text(
            !StopSignalLocation ? "summary.not_stopped"
            : gap >= 0          ? "summary.not_stopped_before"
                                : "summary.not_stopped_past",
            {{"at", At(last)}, {"gap", NumberText::Fixed(gap >= 0 ? gap : -gap, 1)}}));
    }
    return lines;
}
