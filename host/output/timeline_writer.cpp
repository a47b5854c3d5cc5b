#include "host/output/timeline_writer.h"

#include <array>
#include <map>

#include "host/judge/brake_cause.h"
#include "host/messages/messages.h"
#include "host/output/run_header.h"
#include "host/text/number_text.h"
#include "host/text/text_width.h"
#include "params/ats_name_hint.h"

namespace {

const std::pair<const char*, TimelineOptions::Kind> kKindNames[] = {
    {"calls", TimelineOptions::Calls},
    {"handles", TimelineOptions::Handles},
    {"panel", TimelineOptions::Panel},
    {"sound", TimelineOptions::Sound},
    {"log", TimelineOptions::Log}};

// Column widths of the lead of each line; the header is built from the same widths.
constexpr size_t kTime = 9;
constexpr size_t kLocation = 10;
constexpr size_t kSpeed = 7;
constexpr size_t kNotch = 2;

std::string Prefix(const FrameRecord& f) {
    const AtsHandles& h = f.Returned;
    return NumberText::Pad(NumberText::Seconds(f.Time), kTime) + " s " +
           NumberText::Pad(NumberText::Fixed(f.Location, 2), kLocation) + " m " +
           NumberText::Pad(NumberText::Fixed(f.Speed, 2), kSpeed) + " km/h  B" +
           NumberText::Pad(std::to_string(h.Brake), kNotch) + " P" +
           NumberText::Pad(std::to_string(h.Power), kNotch) + " R" +
           NumberText::Pad(std::to_string(h.Reverser), kNotch) + "  ";
}

// `text` right-aligned in `columns` columns (wide characters take two).
std::string PadLeft(const std::string& text, size_t columns) {
    const size_t has = TextWidth::Columns(text);
    return has >= columns ? text : std::string(columns - has, ' ') + text;
}

std::string Header() {
    const size_t handles = 3 * (1 + kNotch) + 2;
    return PadLeft(Messages::Text("timeline.time"), kTime + 2) + " " +
           PadLeft(Messages::Text("timeline.location"), kLocation + 2) + " " +
           PadLeft(Messages::Text("timeline.speed"), kSpeed + 5) + "  " +
           TextWidth::PadRight(Messages::Text("timeline.handles"), handles) + "  " +
           Messages::Text("timeline.what") + "\n";
}

// One event of the timeline. Events of one slot form one sequence (a run breaks when the slot
// takes another value); any other event's sequence is that of its kind and text.
struct Event {
    size_t Frame = 0;  // frames.size(): after the last frame
    TimelineOptions::Kind Kind = TimelineOptions::Calls;
    std::string Text;
    std::string Sequence;
    bool Hidden = false;
    std::string Note = {};
};

std::vector<Event> Events(const Scenario& scenario, const RunRecord& record,
                          const RunSummary& summary) {
    std::vector<Event> events;
    const auto& frames = record.Frames;
    auto add = [&](size_t frame, TimelineOptions::Kind kind, std::string text,
                   std::string sequence = "") {
        if (sequence.empty()) sequence = std::to_string(kind) + ":" + text;
        events.push_back({frame, kind, std::move(text), std::move(sequence)});
    };
    std::array<int32_t, AtsHostArrayLength> sound;
    sound.fill(HostInitialSoundValue);
    AtsHandles last{};
    const int32_t lastService = scenario.Vehicle.BrakeNotches;
    for (size_t n = 0; n < frames.size(); ++n) {
        const FrameRecord& f = frames[n];
        for (const std::string& call : f.Calls) add(n, TimelineOptions::Calls, call);
        const AtsHandles& h = f.Returned;
        if (n == 0 || h.Brake != last.Brake || h.Power != last.Power ||
            h.Reverser != last.Reverser || h.ConstantSpeed != last.ConstantSpeed) {
            std::string text = Messages::Text("timeline.handles_returned",
                                              {{"brake", std::to_string(h.Brake)},
                                               {"power", std::to_string(h.Power)},
                                               {"reverser", std::to_string(h.Reverser)},
                                               {"constant", std::to_string(h.ConstantSpeed)}});
            if (h.Brake != f.Driver.Brake || h.Power != f.Driver.Power ||
                h.Reverser != f.Driver.Reverser) {
                text = Messages::Text("timeline.handles_driver",
                                      {{"returned", text},
                                       {"brake", std::to_string(f.Driver.Brake)},
                                       {"power", std::to_string(f.Driver.Power)},
                                       {"reverser", std::to_string(f.Driver.Reverser)}});
            }
            add(n, TimelineOptions::Handles, text);
        }
        last = h;
        bool on = summary.EmergencyOn[n];
        bool before = n > 0 && summary.EmergencyOn[n - 1];
        if (on && !before) {
            std::string text = Messages::Text("timeline.emergency_on");
            if (summary.Kind == RunSummary::PluginKind::Miravel) {
                BrakeCause cause = BrakeCause::Of(record, n);
                if (!cause.Text.empty()) {
                    text = Messages::Text("timeline.emergency_on_because", {{"cause", cause.Text}});
                }
            }
            add(n, TimelineOptions::Handles, text);
        } else if (!on && before && f.Driver.Brake <= lastService) {
            add(n, TimelineOptions::Handles, Messages::Text("timeline.emergency_off"));
        }
        for (const SlotChange& c : f.PanelChanges) {
            std::string slot = summary.SlotLabel(record, false, c.Index);
            add(n, TimelineOptions::Panel,
                Messages::Text("timeline.slot_value",
                               {{"slot", slot}, {"value", std::to_string(c.Value)}}),
                slot);
        }
        for (const SlotChange& c : f.SoundChanges) {
            bool oneShotOver = sound[c.Index] == AtsSoundControlInstruction::Play &&
                               c.Value == AtsSoundControlInstruction::Continue;
            sound[c.Index] = c.Value;
            if (oneShotOver) continue;
            std::string slot = summary.SlotLabel(record, true, c.Index);
            // The sound's word ("play") is the scenario language's, the same in every language.
            add(n, TimelineOptions::Sound,
                Messages::Text("timeline.slot_value",
                               {{"slot", slot}, {"value", NumberText::SoundInstruction(c.Value)}}),
                slot);
        }
        for (const std::string& line : f.Log) {
            add(n, TimelineOptions::Log, Messages::Text("timeline.log", {{"line", line}}));
        }
    }
    for (const std::string& call : record.FinalCalls) {
        add(frames.size(), TimelineOptions::Calls, call);
    }
    for (const std::string& line : record.FinalLog) {
        add(frames.size(), TimelineOptions::Log, Messages::Text("timeline.log", {{"line", line}}));
    }
    return events;
}

// Folds every run of three or more equal events of one sequence at a steady period into its
// first event.
void Fold(std::vector<Event>& events, const RunRecord& record) {
    const auto& frames = record.Frames;
    auto time = [&](const Event& e) {
        return frames[e.Frame < frames.size() ? e.Frame : frames.size() - 1].Time;
    };
    std::map<std::string, std::vector<size_t>> sequences;
    for (size_t i = 0; i < events.size(); ++i) sequences[events[i].Sequence].push_back(i);
    for (const auto& [key, at] : sequences) {
        for (size_t i = 0; i < at.size();) {
            const Event& head = events[at[i]];
            size_t j = i + 1;
            int32_t period = j < at.size() ? time(events[at[j]]) - time(head) : 0;
            while (period > 0 && j < at.size() && events[at[j]].Text == head.Text &&
                   time(events[at[j]]) - time(events[at[j - 1]]) == period) {
                ++j;
            }
            if (j - i < 3) {
                ++i;
                continue;
            }
            events[at[i]].Note = Messages::Text(
                "timeline.folded", {{"count", std::to_string(j - i)},
                                    {"period", std::to_string(period)},
                                    {"time", NumberText::Seconds(time(events[at[j - 1]]))}});
            for (size_t k = i + 1; k < j; ++k) events[at[k]].Hidden = true;
            i = j;
        }
    }
}

}  // namespace

std::optional<unsigned> TimelineOptions::ParseKinds(const std::string& list, std::string& problem) {
    unsigned kinds = 0;
    std::vector<std::string> names;
    for (const auto& [name, kind] : kKindNames) names.push_back(name);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string word = list.substr(start, end - start);
        bool found = false;
        for (const auto& [name, kind] : kKindNames) {
            if (word == name) {
                kinds |= kind;
                found = true;
            }
        }
        if (!found) {
            const std::string nearest = AtsNameHint::NearestName(word, names);
            problem = nearest.empty() ? Messages::Text("timeline.unknown_kind", {{"word", word}})
                                      : Messages::Text("timeline.unknown_kind_nearest",
                                                       {{"word", word}, {"nearest", nearest}});
            return std::nullopt;
        }
        start = end + 1;
    }
    return kinds;
}

std::string TimelineWriter::Write(const Scenario& scenario, const RunRecord& record,
                                  const RunSummary& summary, bool withTimeline,
                                  const std::vector<std::string>& verdict,
                                  const TimelineOptions& options) {
    std::string out;
    out += Messages::Text(scenario.Title.empty() ? "timeline.scenario" : "timeline.scenario_titled",
                          {{"name", scenario.SourceName}, {"title", scenario.Title}}) +
           "\n";
    for (const std::string& line : RunHeader::Lines(record)) out += line + "\n";
    if (withTimeline && !record.Frames.empty()) {
        out += Header();
        std::vector<Event> events = Events(scenario, record, summary);
        if (!options.AllEvents) Fold(events, record);
        const auto& frames = record.Frames;
        // The slot changes of one frame share a line, as they happen together.
        for (size_t i = 0; i < events.size();) {
            const Event& e = events[i];
            const std::string prefix = Prefix(frames[std::min(e.Frame, frames.size() - 1)]);
            bool slot = e.Kind == TimelineOptions::Panel || e.Kind == TimelineOptions::Sound;
            if (!slot) {
                if (!e.Hidden && (options.Kinds & e.Kind)) out += prefix + e.Text + e.Note + "\n";
                ++i;
                continue;
            }
            std::string line;
            for (; i < events.size() && events[i].Frame == e.Frame &&
                   (events[i].Kind == TimelineOptions::Panel ||
                    events[i].Kind == TimelineOptions::Sound);
                 ++i) {
                if (events[i].Hidden || !(options.Kinds & events[i].Kind)) continue;
                line += (line.empty() ? "" : Messages::Text("summary.separator")) + events[i].Text +
                        events[i].Note;
            }
            if (!line.empty()) out += prefix + line + "\n";
        }
    }
    out += Messages::Text("summary.heading") + "\n";
    for (const std::string& line : verdict) out += "  " + line + "\n";
    for (const std::string& line : summary.Lines(scenario, record)) out += "  " + line + "\n";
    return out;
}
