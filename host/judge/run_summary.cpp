/*
 * Boils a run down, frame by frame, to intervals, slot changes and a stopping point, then words
 * them as report lines. Started settles names, slots and a first idea of the plug-in's kind. Frame
 * then needs the frames in order from index 0, as its followers build on the state the previous
 * frame left. Finished closes what is open and fills the results that depend on the final kind,
 * which Lines and its helpers only read. Bell, lamp and handle overrides share the Tracker
 * mechanism; the emergency brake has its own states because the driver's emergency brake can mask
 * it.
 */
#include "host/judge/run_summary.h"

#include "host/messages/messages.h"
#include "host/run/plugin_identity.h"
#include "host/run/run_recorder.h"
#include "host/text/number_text.h"
#include "platform/platform_folder.h"
#include "protection/sf_ats_log_texts.h"

namespace {

// Caps two things separately: the override intervals stored and the items shown for one driven
// slot. What goes past it is still counted, so 9 items show as 6 and a remainder of 3.
constexpr size_t kShown = 6;

std::string At(const RunSummary::FramePoint& p) {
    return Messages::Text("summary.at", {{"time", NumberText::Seconds(p.Time)},
                                         {"location", NumberText::Fixed(p.Location, 1)},
                                         {"speed", NumberText::Fixed(p.Speed, 1)}});
}

RunSummary::FramePoint PointOf(const FrameRecord& f) {
    return {f.Time, f.Location, f.Speed};
}

// A prefix test: rfind from position 0 can match only at the start of the call, and the
// parenthesis in each prefix keeps a longer name that begins alike from matching.
bool IsDriverAction(const std::string& call) {
    for (const char* start : {"KeyDown(", "KeyUp(", "SetBrake(", "SetPower(", "SetReverser("}) {
        if (call.rfind(start, 0) == 0) return true;
    }
    return false;
}

std::string SlotValue(bool sound, int32_t value) {
    return sound ? NumberText::SoundInstruction(value) : std::to_string(value);
}

std::string ChangeAt(bool sound, int32_t value, int32_t time) {
    return Messages::Text("summary.change_at", {{"value", SlotValue(sound, value)},
                                                {"time", NumberText::Seconds(time)}});
}

// The plug-in's library as the user gave it, found from the folder it lies in: the run goes on
// in the vehicle folder's copy, where a path given relative to the user's directory does not lead.
std::string LibraryPath(const RunRecord& head) {
    if (head.PluginFolder.empty()) return head.PluginPath;
    // Either slash ends a directory here, so out/x.dll and out\x.dll both leave x.dll; a path
    // without a slash is taken whole.
    const size_t cut = head.PluginPath.find_last_of("/\\");
    return head.PluginFolder + PlatformFolder::Separator() +
           (cut == std::string::npos ? head.PluginPath : head.PluginPath.substr(cut + 1));
}

// Lists just the handles that differ, so the text is empty when the plug-in returned what the
// driver set. Intervals take it from their first frame; a different override later in the same
// interval does not change it.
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

void RunSummary::Watch::Next(const FrameRecord& frame) {
    // On keeps its value between frames, since a frame lists only changes. Without a slot there is
    // nothing to follow and On is left alone.
    if (!Slot) return;
    for (const SlotChange& c : Slot->Sound ? frame.SoundChanges : frame.PanelChanges) {
        if (c.Index != Slot->Index) continue;
        if (!Slot->Sound) {
            On = c.Value != 0;
        } else if (c.Value == AtsSoundControlInstruction::Stop) {
            On = false;
        } else if (c.Value != AtsSoundControlInstruction::Continue) {
            // Continue matches neither test and leaves On as it was: a Play followed by Continue
            // stays on until a Stop. Any other sound value turns it on.
            On = true;
        }
    }
}

RunSummary::RunSummary(const Scenario& scenario) : _scenario(scenario) {
    // The trackers hold the addresses of this object's own vectors, so a memberwise copy would go
    // on writing into the original's.
    _bellTrack.Into = &Bell;
    _lampTrack.Into = &RedLamp;
    _overriddenTrack.Into = &Overridden;
    _overriddenTrack.Limit = kShown;
    _sound.fill(HostInitialSoundValue);
    // A run that starts at speed counts as having moved, so standing from frame 0 on is still
    // reported as a stop. One that starts at 0 must first show a frame with speed above 0.
    _everMoved = scenario.StartSpeed > 0;
    StopSignalLocation = scenario.StopSignalAhead();
}

RunSummary::RunSummary(const Scenario& scenario, const RunRecord& record) : RunSummary(scenario) {
    // The delegated constructor has already pointed the trackers at their vectors, which the
    // replayed frames rely on.
    RunRecorder::Replay(record, *this);
}

void RunSummary::Started(const RunRecord& head) {
    _pluginName = head.PluginShownName;
    _pluginVersion = head.PluginVersion;
    _wrappedBy = head.WrappedBy;
    _names = head.Names;
    // Through a Recorder the library loaded is the Recorder: its resource and its bytes say
    // nothing of the plug-in it wraps, which only the run shows.
    if (head.WrappedBy.empty()) _libraryPath = LibraryPath(head);
    // An empty _libraryPath, as with a wrapped plug-in, skips the version resource. A kind found
    // there sets _identified, even when it maps to Other, and Identify then does nothing for the
    // whole run.
    if (std::optional<PluginIdentity::Kind> kind =
            _libraryPath.empty() ? std::nullopt : PluginIdentity::ByVersionResource(_libraryPath)) {
        _identified = true;
        Kind = *kind == PluginIdentity::Kind::Miravel   ? PluginKind::Miravel
               : *kind == PluginIdentity::Kind::Korvane ? PluginKind::Korvane
                                                        : PluginKind::Other;
    } else if (!_names.Korvane.empty()) {
        // Setting names alone leave _identified false, so Identify can still change this kind to
        // Miravel if the run shows it.
        Kind = PluginKind::Korvane;
    }
    // A later change on one of these slots is what Identify takes as a sign of the protection. A
    // key without a slot adds nothing.
    for (const char* key : {"WhiteLamp", "ChimeLeft", "ChimeRight"}) {
        if (std::optional<NamedSlot> slot = SlotNames::Find(_names.Miravel, key)) {
            _protectionSlots.push_back(*slot);
        }
    }
    // Followed from the start whatever the kind; they count at the end only for Miravel.
    auto fromSettings = [&](const char* key) -> std::optional<WatchedSlot> {
        std::optional<NamedSlot> named = SlotNames::Find(_names.Miravel, key);
        if (!named) return std::nullopt;
        return WatchedSlot{named->Sound, named->Index};
    };
    // A slot the scenario watches wins over the plug-in's own setting; with neither, Slot stays
    // empty and the watch ignores the frames.
    _bell.Slot =
        _scenario.BellWatched ? std::optional<WatchedSlot>(_scenario.Bell) : fromSettings("Bell");
    _lamp.Slot = _scenario.RedLampWatched ? std::optional<WatchedSlot>(_scenario.RedLamp)
                                          : fromSettings("RedLamp");
}

// Miravel, by the run: the framework's export line, and a line of the protection's own classes or
// a change on a slot only the protection drives (another plug-in on the same framework writes the
// first but neither of the others), or, once the framework shows, the library's own bytes.
void RunSummary::Identify(const FrameRecord& frame) {
    if (_identified || Kind == PluginKind::Miravel) return;
    for (const std::string& line : frame.Log) {
        // Both flags latch, so the framework's line and the sign of the protection may come in
        // different frames and in either order.
        if (line == "Called: Load()") _framework = true;
        for (const char* prefix :
             {SfAtsLogTexts::TypeSClass, SfAtsLogTexts::TypeSnClass, SfAtsLogTexts::TypeStClass,
              SfAtsLogTexts::IllegalDepartureClass}) {
            if (line.rfind(prefix, 0) == 0) _protection = true;
        }
    }
    auto protectionSlot = [&](bool sound, const SlotChange& c) {
        for (const NamedSlot& slot : _protectionSlots) {
            // Panel and sound slots are numbered separately, so the index alone is not enough: a
            // change on panel slot 2 says nothing of sound slot 2.
            if (slot.Sound == sound && slot.Index == c.Index) return true;
        }
        return false;
    };
    for (const SlotChange& c : frame.PanelChanges) _protection |= protectionSlot(false, c);
    for (const SlotChange& c : frame.SoundChanges) _protection |= protectionSlot(true, c);
    // A Miravel that failed at Load writes the framework's line and its error, nothing of the
    // protection: its library holds the protection's setting name (read once).
    if (_framework && !_protection && !_libraryLooked && !_libraryPath.empty()) {
        // Set before the search, so a library without the setting is not read again on each later
        // frame.
        _libraryLooked = true;
        _protection = PluginIdentity::HoldsMiravelSetting(_libraryPath);
    }
    if (_framework && _protection) Kind = PluginKind::Miravel;
}

void RunSummary::Frame(size_t index, const FrameRecord& frame) {
    // The order in this method matters: the watches and brake flags must describe this frame
    // before Track and FollowEmergency read them, and _cause must have taken the frame before
    // OfLastFrame is asked.
    Identify(frame);
    const FramePoint point = PointOf(frame);
    if (index == 0) FirstFrame = point;
    LastFrame = point;
    // Relies on the index running from 0 without gaps; a skipped index would be counted as a
    // frame.
    FrameCount = index + 1;
    _cause.Frame(frame);
    _bell.Next(frame);
    _lamp.Next(frame);
    const int32_t last = _scenario.Vehicle.BrakeNotches;
    _emergencyBefore = _emergencyOn;
    // A brake value above BrakeNotches is the emergency brake. With 8 notches, a returned 9
    // against the driver's 5 is the plug-in's demand; with the driver at 9 as well the two cannot
    // be told apart, so this flag drops and _driverEmergency rises instead.
    _emergencyOn = frame.Returned.Brake > last && frame.Driver.Brake <= last;
    // Saved before it is overwritten: FollowEmergency needs the previous frame's value to mark a
    // demand that first shows as the driver's emergency brake comes off.
    _driverEmergencyBefore = _driverEmergency;
    _driverEmergency = frame.Driver.Brake > last;
    _everHidden = _everHidden || _driverEmergency;
    const bool overridden = frame.Returned.Brake != frame.Driver.Brake ||
                            frame.Returned.Power != frame.Driver.Power ||
                            frame.Returned.Reverser != frame.Driver.Reverser;
    Track(_bellTrack, _bell.On, index, frame, point);
    Track(_lampTrack, _lamp.On, index, frame, point);
    FollowEmergency(index, frame, point);
    Track(_overriddenTrack, overridden, index, frame, point);

    if (frame.Speed > 0) {
        _everMoved = true;
        _standingSince.reset();
    } else if (!_standingSince) {
        // Only the first frame of a standstill is kept. Later standing frames leave it alone, and
        // the reset above forgets it once the train moves again.
        _standingSince = index;
        _standingAt = point;
    }
    for (const SlotChange& c : frame.PanelChanges)
        Fold(_panelFolds[c.Index], false, c.Value, frame.Time);
    for (const SlotChange& c : frame.SoundChanges) {
        // Going from Play to Continue is the end of a one-shot sound: it updates the final value
        // but is not listed as a change. The test has to read _sound before the next line
        // overwrites it.
        bool oneShotOver = _sound[c.Index] == AtsSoundControlInstruction::Play &&
                           c.Value == AtsSoundControlInstruction::Continue;
        _sound[c.Index] = c.Value;
        SlotFold& slot = _soundFolds[c.Index];
        slot.Final = c.Value;
        if (!oneShotOver) Fold(slot, true, c.Value, frame.Time);
    }
}

std::optional<WatchedSlot> RunSummary::Counted(const Watch& watch, bool watched) const {
    // A slot the scenario watches counts for any kind of plug-in; one known only from the settings
    // counts for Miravel alone.
    return watched || Kind == PluginKind::Miravel ? watch.Slot : std::nullopt;
}

void RunSummary::Track(Tracker& t, bool on, size_t index, const FrameRecord& frame,
                       const FramePoint& point) {
    // Runs before the onset is handled below, so an action in the onset frame is not taken for the
    // one that ended the interval, while an action in the ending frame is.
    if (t.Open) {
        // The driver's last action in the frames after the onset, to the one that ends it.
        for (const std::string& call : frame.Calls) {
            if (IsDriverAction(call)) {
                t.LastAction =
                    Messages::Text("summary.action_at",
                                   {{"call", call}, {"time", NumberText::Seconds(frame.Time)}});
            }
        }
    }
    if (on && !t.Open) {
        t.Open = true;
        t.LastAction.clear();
        ++t.Count;
        // With a Limit of 6, the seventh onset raises Count to 7 and leaves KeptOpen false. The
        // branches below then leave back() alone, which is still the sixth interval.
        t.KeptOpen = t.Count <= t.Limit;
        if (t.KeptOpen) {
            Interval in;
            in.First = in.Last = index;
            in.Begin = in.End = point;
            in.Difference = HandleDifference(frame);
            t.Into->push_back(std::move(in));
        }
    } else if (on && t.KeptOpen) {
        t.Into->back().Last = index;
        t.Into->back().End = point;
    } else if (!on && t.Open) {
        t.Open = false;
        if (t.KeptOpen) {
            // End is the last frame on and After the first frame off. An interval that never gets
            // an After was still on when the run ended.
            t.Into->back().After = point;
            t.Into->back().EndingAction = t.LastAction;
        }
        t.KeptOpen = false;
    }
}

// The emergency brake's demand, frame by frame: its onset, its end in sight, or its going out of
// sight behind the driver's own emergency brake and its judging again at the first frame it can
// be seen (ended there, or still demanded).
void RunSummary::FollowEmergency(size_t index, const FrameRecord& frame, const FramePoint& point) {
    std::string action;  // the driver's last in this frame's calls
    for (const std::string& call : frame.Calls) {
        if (IsDriverAction(call)) {
            action = Messages::Text("summary.action_at",
                                    {{"call", call}, {"time", NumberText::Seconds(frame.Time)}});
        }
    }
    // Actions count only while a demand is open; one made in the onset frame is not kept, as
    // _demand is still None here.
    if (_demand != Demand::None && !action.empty()) _emergencyAction = action;
    if (_demand == Demand::None) {
        if (!_emergencyOn) return;
        Interval in;
        in.First = in.Last = index;
        in.Begin = in.End = point;
        in.Cause = _cause.OfLastFrame();
        in.Difference = HandleDifference(frame);
        // The demand may have begun earlier, behind the driver's emergency brake, so Begin is only
        // the first frame where it could be seen.
        in.SeenAfterHidden = _driverEmergencyBefore;
        EmergencyBrake.push_back(std::move(in));
        _demand = Demand::Seen;
        _emergencyAction.clear();
        return;
    }
    // Any state but None means an interval has been pushed, so back() exists.
    Interval& in = EmergencyBrake.back();
    if (_demand == Demand::Hidden) {
        // While the driver holds the emergency brake nothing can be judged, so Last and End stay
        // at the last frame where the demand was seen.
        if (_driverEmergency) return;
        HiddenSpan& span = in.Hidden.back();
        span.Seen = point;
        span.OutOf = _emergencyAction;
        span.StillDemanded = _emergencyOn;
        _emergencyAction.clear();
        // There is no return after this. If the demand is still there, the next branch extends the
        // interval to this frame; if it is gone, None keeps the last branch from ending the
        // interval a second time.
        _demand = _emergencyOn ? Demand::Seen : Demand::None;
        if (!_emergencyOn) in.After = point;
    }
    if (_emergencyOn) {
        in.Last = index;
        in.End = point;
    } else if (_demand == Demand::Seen && _driverEmergency) {
        // The span begins at the first frame out of sight, and `action` is empty if no driver call
        // came in that frame. Clearing _emergencyAction afterwards makes OutOf name something the
        // driver did since then.
        in.Hidden.push_back({point, action, std::nullopt, "", false});
        _demand = Demand::Hidden;
        _emergencyAction.clear();
    } else if (_demand == Demand::Seen) {
        in.After = point;
        in.EndingAction = _emergencyAction;
        _demand = Demand::None;
    }
}

void RunSummary::Item(SlotFold& slot, std::string item) {
    if (slot.Items.size() < kShown) slot.Items.push_back(std::move(item));
    ++slot.ItemCount;
}

// Decides the changes waiting in `slot`: a change starts a fold when the next two have its value
// at one steady period; otherwise it is an item of its own.
void RunSummary::Decide(SlotFold& slot, bool sound) {
    auto& p = slot.Pending;
    // Value 1 at 1000, 1500 and 2000 becomes a fold with period 500 and count 3. At 1000, 1500 and
    // 2200 the gaps of 500 and 700 differ, so the first becomes an item and the other two wait for
    // a fourth. At most two changes are left waiting on return, and values that alternate do not
    // fold.
    while (!slot.Folding && p.size() >= 2) {
        if (p[1].Value == p[0].Value) {
            if (p.size() < 3) return;
            const int32_t period = p[1].Time - p[0].Time;
            if (p[2].Value == p[0].Value && p[2].Time - p[1].Time == period) {
                slot.Folding = true;
                slot.FoldValue = p[0].Value;
                slot.FoldStart = p[0].Time;
                slot.Period = period;
                slot.Folded = 3;
                slot.LastTime = p[2].Time;
                p.clear();
                return;
            }
        }
        Item(slot, ChangeAt(sound, p[0].Value, p[0].Time));
        p.erase(p.begin());
    }
}

void RunSummary::Fold(SlotFold& slot, bool sound, int32_t value, int32_t time) {
    slot.Seen = true;
    // Sound slots get their Final in Frame, which also covers the end of a one-shot that is not
    // passed on to this method.
    if (!sound) slot.Final = value;
    if (slot.Folding) {
        // A fold of value 1 with period 500 and last time 2000 takes in a 1 at 2500; a 1 at 2600,
        // or another value, ends it.
        if (value == slot.FoldValue && time - slot.LastTime == slot.Period) {
            ++slot.Folded;
            slot.LastTime = time;
            return;
        }
        // The fold's item has to be written before the new change is queued, or the items would
        // leave time order.
        Close(slot, sound);
    }
    slot.Pending.push_back({value, time});
    Decide(slot, sound);
}

// Ends the fold in progress, if any.
void RunSummary::Close(SlotFold& slot, bool sound) {
    if (!slot.Folding) return;
    slot.Folding = false;
    Item(slot, Messages::Text("summary.change_run", {{"value", SlotValue(sound, slot.FoldValue)},
                                                     {"count", std::to_string(slot.Folded)},
                                                     {"period", std::to_string(slot.Period)},
                                                     {"from", NumberText::Seconds(slot.FoldStart)},
                                                     {"to", NumberText::Seconds(slot.LastTime)}}));
}

void RunSummary::Finished(const RunRecord&) {
    // Decided only now, because Kind can change up to the last frame. Intervals gathered for a
    // slot that does not count are dropped, so an empty Bell means "never came on" only when
    // BellSlot is set.
    BellSlot = Counted(_bell, _scenario.BellWatched);
    RedLampSlot = Counted(_lamp, _scenario.RedLampWatched);
    if (!BellSlot) Bell.clear();
    if (!RedLampSlot) RedLamp.clear();
    // Taken from the tracker, as Overridden itself stops growing at the cap.
    OverriddenCount = _overriddenTrack.Count;
    // The last frame must stand at exactly 0, so a halt followed by moving off is no stop. The
    // point reported is where that last standstill began.
    if (_everMoved && FrameCount > 0 && LastFrame.Speed == 0 && _standingSince) {
        StoppedFrame = *_standingSince;
        StoppedAt = _standingAt;
    }
    auto drive = [&](SlotFold& slot, bool sound, int32_t index) {
        Close(slot, sound);
        // Decide empties Pending when it starts a fold, so a slot has either an open fold or
        // waiting changes. The one or two still waiting can no longer fold and become items of
        // their own.
        for (const SlotFold::Change& c : slot.Pending) {
            Item(slot, ChangeAt(sound, c.Value, c.Time));
        }
        slot.Pending.clear();
        std::string text;
        const std::string separator = Messages::Text("summary.separator");
        for (const std::string& item : slot.Items) text += (text.empty() ? "" : separator) + item;
        if (slot.ItemCount > kShown) {
            text = Messages::Text(
                "summary.more",
                {{"list", text}, {"count", std::to_string(slot.ItemCount - kShown)}});
        }
        Driven.push_back({sound, index, text, slot.Final});
    };
    for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
        bool held = false;
        // Panel slots in the scenario's HeldPanel are left out of Driven even when changes were
        // recorded for them; sound slots have no such exception.
        for (const HeldPanelSlot& h : _scenario.HeldPanel) held = held || h.Index == i;
        if (_panelFolds[i].Seen && !held) drive(_panelFolds[i], false, i);
    }
    for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
        if (_soundFolds[i].Seen) drive(_soundFolds[i], true, i);
    }
}

std::string RunSummary::SlotLabel(bool sound, int32_t index) const {
    std::string name;
    // The name from the plug-in's settings comes first; the bell and red lamp names only fill in
    // for a slot still without one. If both are on the same slot, the bell's name is used.
    if (Kind == PluginKind::Miravel) name = SlotNames::NameOf(_names.Miravel, sound, index);
    if (Kind == PluginKind::Korvane) name = SlotNames::NameOf(_names.Korvane, sound, index);
    const std::optional<WatchedSlot> bell = Counted(_bell, _scenario.BellWatched);
    const std::optional<WatchedSlot> lamp = Counted(_lamp, _scenario.RedLampWatched);
    if (name.empty() && bell && bell->Sound == sound && bell->Index == index) {
        name = Messages::Text("summary.bell");
    }
    if (name.empty() && lamp && lamp->Sound == sound && lamp->Index == index) {
        name = Messages::Text("summary.red_lamp");
    }
    const std::string slot = Messages::Text(sound ? "summary.sound_slot" : "summary.panel_slot",
                                            {{"index", std::to_string(index)}});
    return name.empty() ? slot
                        : Messages::Text("summary.named_label", {{"slot", slot}, {"name", name}});
}

namespace {

// An onset: "<what> on: <when>[: cause]", and the log line under it.
void OnLine(const RunSummary::Interval& in, const std::string& what, bool withCause,
            std::vector<std::string>& lines) {
    const std::string at = At(in.Begin);
    // A default Found takes the place of the cause when none is wanted, which leaves out the log
    // line as well.
    const BrakeCause::Found cause = withCause ? in.Cause : BrakeCause::Found();
    lines.push_back(cause.Text.empty()
                        ? Messages::Text("summary.on", {{"what", what}, {"at", at}})
                        : Messages::Text("summary.on_because",
                                         {{"what", what}, {"at", at}, {"cause", cause.Text}}));
    if (!cause.LogLine.empty())
        lines.push_back(Messages::Text("summary.log", {{"line", cause.LogLine}}));
}

// The end in sight: "<what> off: <when>[, after <action>]", or on to the end.
void EndLine(const RunSummary::Interval& in, const std::string& what,
             std::vector<std::string>& lines) {
    if (!in.After) {
        lines.push_back(Messages::Text("summary.still_on", {{"what", what}}));
        return;
    }
    const std::string off = At(*in.After);
    lines.push_back(
        in.EndingAction.empty()
            ? Messages::Text("summary.off", {{"what", what}, {"at", off}})
            : Messages::Text("summary.off_after",
                             {{"what", what}, {"at", off}, {"action", in.EndingAction}}));
}

// Onsets and releases of a lamp or a sound; `never`: the whole line when it never came on.
void OnOffLines(const std::vector<RunSummary::Interval>& intervals, const std::string& what,
                const std::string& never, std::vector<std::string>& lines) {
    if (intervals.empty()) lines.push_back(never);
    for (const RunSummary::Interval& in : intervals) {
        OnLine(in, what, false, lines);
        EndLine(in, what, lines);
    }
}

// The stretches a demand spent behind the driver's own emergency brake; whether the last one
// ended it (out of sight to the end, or no longer demanded where it was seen).
bool HiddenLines(const RunSummary::Interval& in, const std::string& what,
                 std::vector<std::string>& lines) {
    for (const RunSummary::HiddenSpan& span : in.Hidden) {
        const std::string from = At(span.From);
        // Without Seen the driver's emergency brake stayed on to the last frame, so this is the
        // last span and the demand's end is unknown.
        if (!span.Seen) {
            lines.push_back(Messages::Text("summary.hidden_to_end",
                                           {{"what", what}, {"at", from}, {"action", span.Into}}));
            return true;
        }
        lines.push_back(Messages::Text("summary.hidden_from",
                                       {{"what", what}, {"at", from}, {"action", span.Into}}));
        lines.push_back(
            Messages::Text(span.StillDemanded ? "summary.still_on_seen" : "summary.off_seen",
                           {{"what", what}, {"at", At(*span.Seen)}, {"action", span.OutOf}}));
        if (!span.StillDemanded) return true;
    }
    // Also reached when there was no hidden span at all. The caller must then write the end
    // itself, with EndLine.
    return false;
}

// "the bell (sound slot 2)": a lamp's or sound's name with its slot.
std::string Named(const char* name, const WatchedSlot& slot) {
    return Messages::Text(
        "summary.named_slot",
        {{"name", Messages::Text(name)},
         {"slot", Messages::Text(slot.Sound ? "summary.sound_slot" : "summary.panel_slot",
                                 {{"index", std::to_string(slot.Index)}})}});
}

}  // namespace

std::vector<std::string> RunSummary::Lines() const {
    std::vector<std::string> lines;
    // Without a frame there are no times or positions to report, so the result is an empty list
    // rather than a report of zeros.
    if (FrameCount == 0) return lines;
    // A plug-in without GetPluginVersion (or one answering 0) is named without an interface.
    lines.push_back(Messages::Text(
        _pluginVersion != 0 ? "summary.plugin" : "summary.plugin_unversioned",
        {{"name", _wrappedBy.empty()
                      ? _pluginName
                      : Messages::Text("summary.plugin_through",
                                       {{"plugin", _pluginName}, {"recorder", _wrappedBy}})},
         {"version", NumberText::Interface(_pluginVersion)}}));
    lines.push_back(
        Messages::Text("summary.frames", {{"count", std::to_string(FrameCount)},
                                          {"step", std::to_string(_scenario.Step)},
                                          {"from", NumberText::Seconds(FirstFrame.Time)},
                                          {"to", NumberText::Seconds(LastFrame.Time)}}));
    EmergencyLines(lines);
    auto never = [](const std::string& what) {
        return Messages::Text("summary.slot_never", {{"what", what}});
    };
    // BellSlot is filled by Finished. Without it the report has no bell line at all, not even the
    // one for a bell that never came on.
    if (BellSlot) {
        const std::string bell = Named("summary.bell", *BellSlot);
        OnOffLines(Bell, bell, never(bell), lines);
    }
    if (RedLampSlot) {
        const std::string lamp = Named("summary.red_lamp", *RedLampSlot);
        OnOffLines(RedLamp, lamp, never(lamp), lines);
    }
    HandleLines(lines);
    if (!Driven.empty()) lines.push_back(Messages::Text("summary.slots_driven"));
    for (const DrivenSlot& slot : Driven) {
        lines.push_back(
            Messages::Text("summary.slot", {{"label", SlotLabel(slot.Sound, slot.Index)},
                                            {"changes", slot.Changes},
                                            {"final", SlotValue(slot.Sound, slot.Final)}}));
    }
    lines.push_back(StopLine());
    return lines;
}

// Every onset of the emergency brake (with Miravel's cause) and its end, told as far as the host
// can see it: behind the driver's own emergency brake it cannot.
void RunSummary::EmergencyLines(std::vector<std::string>& lines) const {
    const std::string what = Messages::Text("summary.emergency_brake");
    if (EmergencyBrake.empty()) {
        // If the driver used the emergency brake at some frame, a demand behind it would not have
        // shown, so the text says "never seen" rather than "never".
        lines.push_back(Messages::Text(_everHidden ? "summary.emergency_never_seen"
                                                   : "summary.emergency_never"));
    }
    for (const Interval& in : EmergencyBrake) {
        OnLine(in, what, Kind == PluginKind::Miravel, lines);
        if (in.SeenAfterHidden) lines.push_back(Messages::Text("summary.seen_after_hidden"));
        if (!HiddenLines(in, what, lines)) EndLine(in, what, lines);
    }
}

// Where the plug-in's handles differed from the driver's, or that they never did.
void RunSummary::HandleLines(std::vector<std::string>& lines) const {
    for (const Interval& in : Overridden) {
        // First and Last both belong to the interval: 10 to 12 is 3 frames.
        size_t count = in.Last - in.First + 1;
        lines.push_back(Messages::Text(
            !in.After ? "summary.overridden_to_end" : "summary.overridden",
            {{"from", NumberText::Seconds(in.Begin.Time)},
             {"to", NumberText::Seconds(in.End.Time)},
             {"frames", Messages::Text(count == 1 ? "summary.one_frame" : "summary.frame_count",
                                       {{"count", std::to_string(count)}})},
             {"difference", in.Difference}}));
    }
    if (OverriddenCount > kShown) {
        lines.push_back(Messages::Text("summary.overridden_more",
                                       {{"count", std::to_string(OverriddenCount - kShown)}}));
    }
    // Tests the total rather than the stored list, so this line and the intervals above exclude
    // each other.
    if (OverriddenCount == 0) lines.push_back(Messages::Text("summary.handles_as_driver"));
}

// Where the train stopped (or was at the end), and how far from the stop signal ahead.
std::string RunSummary::StopLine() const {
    if (StoppedAt) {
        const FramePoint& stop = *StoppedAt;
        // Positive means short of the signal. With the signal at 800.0, a stop at 795.5 gives 4.5
        // before it, and one at 801.2 gives -1.2, printed as 1.2 past it. A stop exactly at the
        // signal counts as before.
        const double gap = StopSignalLocation ? *StopSignalLocation - stop.Location : 0;
        return Messages::Text(!StopSignalLocation ? "summary.stopped"
                              : gap >= 0          ? "summary.stopped_before"
                                                  : "summary.stopped_past",
                              {{"time", NumberText::Seconds(stop.Time)},
                               {"location", NumberText::Fixed(stop.Location, 1)},
                               {"gap", NumberText::Fixed(gap >= 0 ? gap : -gap, 1)},
                               {"signal", NumberText::Fixed(StopSignalLocation.value_or(0), 1)}});
    }
    // The same sign rule, measured from the last frame: here the train was either still moving or
    // had never moved.
    const double gap = StopSignalLocation ? *StopSignalLocation - LastFrame.Location : 0;
    return Messages::Text(
        !StopSignalLocation ? "summary.not_stopped"
        : gap >= 0          ? "summary.not_stopped_before"
                            : "summary.not_stopped_past",
        {{"at", At(LastFrame)}, {"gap", NumberText::Fixed(gap >= 0 ? gap : -gap, 1)}});
}
