/*
 * Turns a run, handed over frame by frame, into lines of text for a sink: a head, one line per
 * event, and a closing summary. Calls, handle changes, emergency brake changes, slot changes and
 * log lines pass through one gate, which shows an event at once or counts it into a sequence that
 * repeats at a steady period. Such a sequence is written as one folded line when it breaks off, is
 * overdue or the run ends. The summary object must have taken in a frame before the writer gets
 * it, since the brake state and the slot labels are asked from it.
 */
#include "host/output/timeline_writer.h"

#include <algorithm>

#include "host/judge/brake_cause.h"
#include "host/judge/run_summary.h"
#include "host/messages/messages.h"
#include "host/output/run_header.h"
#include "host/run/run_recorder.h"
#include "host/text/number_text.h"
#include "host/text/text_width.h"
#include "params/ats_name_hint.h"

namespace {

// Serves both the matching of words and the list from which the nearest name is suggested, so a
// kind added here is known to both.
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
    // A text already too wide is returned whole; columns - has would wrap round, as both are
    // unsigned.
    const size_t has = TextWidth::Columns(text);
    return has >= columns ? text : std::string(columns - has, ' ') + text;
}

std::string Header() {
    // Matches the handles part of Prefix: three letters with a notch of two columns each, and the
    // two blanks between them, 3 * (1 + 2) + 2 = 11. The + 2 and + 5 below make room for the units
    // " s", " m" and " km/h" in the same way.
    const size_t handles = 3 * (1 + kNotch) + 2;
    return PadLeft(Messages::Text("timeline.time"), kTime + 2) + " " +
           PadLeft(Messages::Text("timeline.location"), kLocation + 2) + " " +
           PadLeft(Messages::Text("timeline.speed"), kSpeed + 5) + "  " +
           TextWidth::PadRight(Messages::Text("timeline.handles"), handles) + "  " +
           Messages::Text("timeline.what") + "\n";
}

}  // namespace

// Gives the named kinds as OR-ed bits, so a name given twice does no harm. The first unknown word
// ends the parse with nothing returned and the message in `problem`, which is otherwise left
// untouched. Words are compared exactly, blanks included.
std::optional<unsigned> TimelineOptions::ParseKinds(const std::string& list, std::string& problem) {
    unsigned kinds = 0;
    std::vector<std::string> names;
    for (const auto& [name, kind] : kKindNames) names.push_back(name);
    size_t start = 0;
    // The <= lets an empty list or a trailing comma yield an empty word, which is then refused as
    // unknown. For "calls,log" start goes 0, 6, 10 and the loop ends, as 10 is past the size of 9.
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

TimelineWriter::TimelineWriter(const Scenario& scenario, const RunSummary& summary,
                               VerdictLines verdict, bool withTimeline,
                               const TimelineOptions& options, Sink sink)
    : _scenario(scenario),
      _summary(summary),
      _verdict(std::move(verdict)),
      _withTimeline(withTimeline),
      _options(options),
      _sink(std::move(sink)) {
    // Frame compares each sound change with the slot's previous instruction, so every slot needs a
    // starting value before the first change.
    _sound.fill(HostInitialSoundValue);
}

// Written whether or not the timeline is wanted; the column header waits for the first frame.
void TimelineWriter::Started(const RunRecord& head) {
    std::string out =
        Messages::Text(_scenario.Title.empty() ? "timeline.scenario" : "timeline.scenario_titled",
                       {{"name", _scenario.SourceName}, {"title", _scenario.Title}}) +
        "\n";
    for (const std::string& line : RunHeader::Lines(head)) out += line + "\n";
    Line(out);
}

// One event: shown at once (the slot changes of one frame share a line, `slotLine`, as they
// happen together), or counted as part of a steady run of its sequence.
void TimelineWriter::Event(TimelineOptions::Kind kind, const std::string& text,
                           const std::string& key, int32_t time, const std::string& prefix,
                           std::string& slotLine) {
    bool visible = true;
    if (!_options.AllEvents) {
        Sequence& q = _sequences[key];
        // The first repeat may come after any positive gap, and that gap becomes the period; every
        // later one must keep it exactly. Events at 0, 100, 200 and 300 show the first two lines,
        // then fold into one line with count 4, period 100, from 0.
        const bool continues = q.Count > 0 && q.Text == text &&
                               (q.Count == 1 ? time - q.Last > 0 : time - q.Last == q.Period);
        if (continues) {
            if (q.Count == 1) q.Period = time - q.Last;
            ++q.Count;
            q.Last = time;
            // From its third event until Close, the sequence is pointed to from _folding, so its
            // entry in _sequences must not be erased in that time.
            if (q.Count == 3) _folding.push_back(&q);
            visible = q.Count <= 2;
            // The folded line will carry the lead of the run's last event, not that of the frame
            // in which the run is closed.
            if (!visible) q.LastPrefix = prefix;
        } else if (q.Count == 2 && q.Text == text && time - q.Last > 0) {
            // The second event may start a steady run of its own.
            q.First = q.Last;
            // Count stays 2, with the former second event now the first. Events at 0, 100, 150 and
            // 200 thus show three lines, and the one at 200 makes a run of 3 with period 50 from
            // 100.
            q.Period = time - q.Last;
            q.Last = time;
        } else {
            // Must come before the overwrite: it writes the folded line from the old values and
            // takes the pointer out of _folding while Count still tells that it is there.
            Close(q);
            q = Sequence{text, 1, time, time, 0, std::string(), kind};
        }
    }
    // Asked only after the counting, so kinds that are not wanted go through the same sequences
    // and merely print nothing.
    if (!visible || !(_options.Kinds & kind)) return;
    if (kind == TimelineOptions::Panel || kind == TimelineOptions::Sound) {
        // Only gathered here; Frame writes the joined line once both slot loops are done.
        slotLine += (slotLine.empty() ? "" : Messages::Text("summary.separator")) + text;
    } else {
        Line(prefix + text + "\n");
    }
}

// The line of a steady run that ended, if the sequence was one.
void TimelineWriter::Close(Sequence& q) {
    // A count of 3 or more means the sequence is in _folding exactly once, so the find always
    // succeeds. Removal does not depend on the kind being wanted, as unwanted kinds are folded
    // too.
    if (q.Count >= 3) _folding.erase(std::find(_folding.begin(), _folding.end(), &q));
    if (q.Count >= 3 && (_options.Kinds & q.Kind)) {
        Line(q.LastPrefix + q.Text +
             Messages::Text("timeline.folded_from", {{"count", std::to_string(q.Count)},
                                                     {"period", std::to_string(q.Period)},
                                                     {"time", NumberText::Seconds(q.First)}}) +
             "\n");
    }
    // The entry may stay in the map; a count of 0 makes its next event start a new sequence and be
    // shown again.
    q.Count = 0;
}

// The handles the plug-in returned, when they changed (and in the first frame), with the
// driver's where they differ.
std::string TimelineWriter::HandlesEvent(size_t index, const FrameRecord& f) const {
    const AtsHandles& h = f.Returned;
    // In the first frame _last holds no returned handles yet, hence the test of index. A move of
    // the driver that leaves the returned handles as they were gives no event.
    if (index != 0 && h.Brake == _last.Brake && h.Power == _last.Power &&
        h.Reverser == _last.Reverser && h.ConstantSpeed == _last.ConstantSpeed) {
        return "";
    }
    std::string text = Messages::Text("timeline.handles_returned",
                                      {{"brake", std::to_string(h.Brake)},
                                       {"power", std::to_string(h.Power)},
                                       {"reverser", std::to_string(h.Reverser)},
                                       {"constant", std::to_string(h.ConstantSpeed)}});
    if (h.Brake != f.Driver.Brake || h.Power != f.Driver.Power || h.Reverser != f.Driver.Reverser) {
        text = Messages::Text("timeline.handles_driver",
                              {{"returned", text},
                               {"brake", std::to_string(f.Driver.Brake)},
                               {"power", std::to_string(f.Driver.Power)},
                               {"reverser", std::to_string(f.Driver.Reverser)}});
    }
    return text;
}

// The emergency brake's event in the frame the summary passed last, if any: its onset (with
// Miravel's cause), its end, its going out of sight behind the driver's own emergency brake, and
// whether it is still demanded at the first frame it can be seen again.
std::string TimelineWriter::EmergencyEvent() {
    const bool on = _summary.EmergencyIsOn();
    const bool before = _summary.EmergencyWasOn();
    const bool hidden = _summary.DriverEmergencyIsOn();
    // Comes first so that a demand seen again after the driver's emergency brake is released is
    // told as still on, not as a new onset with a cause. The call changes _hiddenDemand, so it is
    // made once per frame.
    if (_hiddenDemand && !hidden) {
        _hiddenDemand = false;
        return Messages::Text(on ? "timeline.emergency_still_on" : "timeline.emergency_off_seen");
    }
    if (on && !before) {
        if (_summary.Kind == RunSummary::PluginKind::Miravel) {
            BrakeCause::Found cause = _summary.LastCause();
            if (!cause.Text.empty()) {
                return Messages::Text("timeline.emergency_on_because", {{"cause", cause.Text}});
            }
        }
        return Messages::Text("timeline.emergency_on");
    }
    // Must be asked before the plain end below, whose condition also holds here; otherwise a
    // demand that only went out of sight would be reported as released.
    if (!on && before && hidden) {
        _hiddenDemand = true;
        return Messages::Text("timeline.emergency_hidden");
    }
    if (!on && before) return Messages::Text("timeline.emergency_off");
    return "";
}

void TimelineWriter::Frame(size_t index, const FrameRecord& f) {
    _frames = index + 1;
    if (!_withTimeline) return;
    if (!_headerWritten) {
        Line(Header());
        _headerWritten = true;
    }
    // Done before this frame's events, so that folded lines of earlier events stand above them.
    // With period 100 and a last event at 300, a run is still open at 400 and closed at 420.
    CloseOverdue(f.Time);
    const std::string prefix = Prefix(f);
    // Kept for Finished, where the final calls and log lines have no frame of their own.
    _lastPrefix = prefix;
    _lastTime = f.Time;
    std::string slots;
    auto add = [&](TimelineOptions::Kind kind, const std::string& text) {
        // The kind in the key keeps a call and a log line of equal text apart. Slots below use
        // their label alone as key, so that a new value ends the sequence of the old one.
        Event(kind, text, std::to_string(kind) + ":" + text, f.Time, prefix, slots);
    };
    for (const std::string& call : f.Calls) add(TimelineOptions::Calls, call);
    const std::string handles = HandlesEvent(index, f);
    if (!handles.empty()) add(TimelineOptions::Handles, handles);
    _last = f.Returned;
    const std::string emergency = EmergencyEvent();
    if (!emergency.empty()) add(TimelineOptions::Handles, emergency);
    for (const SlotChange& c : f.PanelChanges) {
        std::string slot = _summary.SlotLabel(false, c.Index);
        Event(TimelineOptions::Panel,
              Messages::Text("timeline.slot_value",
                             {{"slot", slot}, {"value", std::to_string(c.Value)}}),
              slot, f.Time, prefix, slots);
    }
    for (const SlotChange& c : f.SoundChanges) {
        // Play followed by Continue is not shown as an event. As it does not reach the slot's
        // sequence either, a sound played again at a steady period can still fold.
        bool oneShotOver = _sound[c.Index] == AtsSoundControlInstruction::Play &&
                           c.Value == AtsSoundControlInstruction::Continue;
        // Stored before the skip, so that the next change is compared with the instruction now in
        // force.
        _sound[c.Index] = c.Value;
        if (oneShotOver) continue;
        std::string slot = _summary.SlotLabel(true, c.Index);
        // The sound's word ("play") is the scenario language's, the same in every language.
        Event(TimelineOptions::Sound,
              Messages::Text("timeline.slot_value",
                             {{"slot", slot}, {"value", NumberText::SoundInstruction(c.Value)}}),
              slot, f.Time, prefix, slots);
    }
    if (!slots.empty()) Line(prefix + slots + "\n");
    for (const std::string& line : f.Log) {
        add(TimelineOptions::Log, Messages::Text("timeline.log", {{"line", line}}));
    }
    // Sequences that cannot fold any more are forgotten, so a log line that differs from frame to
    // frame does not fill the memory.
    constexpr size_t kMostSequences = 4096;
    if (_sequences.size() > kMostSequences) {
        for (auto it = _sequences.begin(); it != _sequences.end();) {
            // Entries with 3 or more events are still pointed to from _folding and have to stay.
            // One erased here starts again at a count of 1 if its event returns.
            it = it->second.Count < 3 ? _sequences.erase(it) : std::next(it);
        }
    }
}

// The steady runs whose next event did not come at its time (all of them when `time` is
// nothing: the run ended), in the order of their last events, so that the lines' times go on
// rising.
void TimelineWriter::CloseOverdue(std::optional<int32_t> time) {
    if (_folding.empty()) return;
    // Collected first, because Close erases from _folding and would upset a loop running over it.
    std::vector<Sequence*> overdue;
    for (Sequence* q : _folding) {
        if (!time || *time - q->Last > q->Period) overdue.push_back(q);
    }
    std::sort(overdue.begin(), overdue.end(),
              [](const Sequence* a, const Sequence* b) { return a->Last < b->Last; });
    for (Sequence* q : overdue) Close(*q);
}

void TimelineWriter::Finished(const RunRecord& head) {
    if (_withTimeline && _frames > 0) {
        // Runs still open are written before the final calls and log lines. Those events take the
        // last frame's time and may themselves bring a sequence to its third event, which is why
        // the closing is repeated after them.
        CloseOverdue(std::nullopt);
        std::string none;
        for (const std::string& call : head.FinalCalls) {
            Event(TimelineOptions::Calls, call, std::to_string(TimelineOptions::Calls) + ":" + call,
                  _lastTime, _lastPrefix, none);
        }
        for (const std::string& line : head.FinalLog) {
            std::string text = Messages::Text("timeline.log", {{"line", line}});
            Event(TimelineOptions::Log, text, std::to_string(TimelineOptions::Log) + ":" + text,
                  _lastTime, _lastPrefix, none);
        }
        CloseOverdue(std::nullopt);
    }
    Summary(head);
}

void TimelineWriter::Summary(const RunRecord& head) {
    std::string out = Messages::Text("summary.heading") + "\n";
    // The verdict is asked for only now, with the run's head at its end; an empty function gives
    // no verdict lines.
    for (const std::string& line : _verdict ? _verdict(head) : std::vector<std::string>()) {
        out += "  " + line + "\n";
    }
    for (const std::string& line : _summary.Lines()) out += "  " + line + "\n";
    Line(out);
}

std::string TimelineWriter::Write(const Scenario& scenario, const RunRecord& record,
                                  const RunSummary& summary, bool withTimeline,
                                  const std::vector<std::string>& verdict,
                                  const TimelineOptions& options) {
    // The summary is fed again beside the writer, so that its state follows the frames.
    (void)summary;
    // Starts empty and grows with the replay; a summary that already held the whole run would
    // answer for the last frame at every frame.
    RunSummary following(scenario);
    std::string out;
    TimelineWriter writer(
        scenario, following, [&verdict](const RunRecord&) { return verdict; }, withTimeline,
        options, [&out](const std::string& text) { out += text; });
    // The summary stands before the writer, whose Frame reads the state of the frame just passed.
    RunObservers both({&following, &writer});
    RunRecorder::Replay(record, both);
    return out;
}
