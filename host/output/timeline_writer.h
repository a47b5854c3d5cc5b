// TimelineWriter: the readable account of a run that the host prints: one line per change, each
// led by the frame's time, location, speed and the handles the plug-in returned (brake, power,
// reverser) under a header that stays in line with them, then what changed: a call the host
// made, the returned handles (with the onset and release of the emergency brake and, for
// Miravel, its cause in words; where the driver's own emergency brake hides the plug-in's, that
// it went out of sight and, at the first frame it can be seen, whether it is still demanded), the
// panel and sound slots (named by the settings in use: `sound 21 (chime left)`), a line of the
// plug-in's log. A sound slot's return from Play to Continue is left out, so a one-shot sound
// shows once.
//
// A run of three or more identical events at a steady period (a chime stroke every 520 ms, a
// line logged every frame) is folded unless `AllEvents`: its first two show as they come, the
// rest are counted, and one line gives its count, period and first time, led by the time of its
// last event, as soon as the next event fails to come at its time (or the run ends). `Kinds` keeps
// only some kinds of event. Nothing is folded or left out of the CSV. The summary follows.
//
// A RunObserver: each line is written to the sink as soon as it is known, so the timeline
// appears as the run goes and memory stays flat. The summary (RunSummary) must be handed each
// frame before it, and the verdict (RunVerdict) the end; both are borrowed, with the scenario,
// for the writer's life.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/run/run_observer.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

struct TimelineOptions {
    enum Kind : unsigned { Calls = 1, Handles = 2, Panel = 4, Sound = 8, Log = 16, All = 31 };
    bool AllEvents = false;
    unsigned Kinds = All;

    // The kinds named in `list` ("calls,log"); nothing when a name is not a kind, with
    // `problem` saying which and what the kinds are.
    static std::optional<unsigned> ParseKinds(const std::string& list, std::string& problem);
};

class RunSummary;

class TimelineWriter : public RunObserver {
  public:
    using Sink = std::function<void(const std::string&)>;

    // The lines that lead the summary (the verdict), asked for when the run finished.
    using VerdictLines = std::function<std::vector<std::string>(const RunRecord& head)>;

    // The header (RunHeader), the timeline (`withTimeline` false: none) and at the end the
    // summary, led by the verdict's lines, into `sink`.
    TimelineWriter(const Scenario& scenario, const RunSummary& summary, VerdictLines verdict,
                   bool withTimeline, const TimelineOptions& options, Sink sink);

    void Started(const RunRecord& head) override;
    void Frame(size_t index, const FrameRecord& frame) override;
    void Finished(const RunRecord& head) override;

    // The whole text for a run kept in `record` (tests, short runs); `verdict` leads the summary.
    static std::string Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary, bool withTimeline,
                             const std::vector<std::string>& verdict = {},
                             const TimelineOptions& options = TimelineOptions());

  private:
    // A sequence of events that may fold: the events of one slot, or those of one kind and text.
    struct Sequence {
        std::string Text;
        size_t Count = 0;
        int32_t First = 0;
        int32_t Last = 0;
        int32_t Period = 0;
        std::string LastPrefix;  // the lead of the last event, once folding
        TimelineOptions::Kind Kind = TimelineOptions::Calls;
    };
    void Event(TimelineOptions::Kind kind, const std::string& text, const std::string& key,
               int32_t time, const std::string& prefix, std::string& slotLine);
    void Close(Sequence& sequence);
    void CloseOverdue(std::optional<int32_t> time);
    void Line(const std::string& text) { _sink(text); }
    std::string HandlesEvent(size_t index, const FrameRecord& frame) const;
    std::string EmergencyEvent();
    void Summary(const RunRecord& head);

    const Scenario& _scenario;
    const RunSummary& _summary;
    VerdictLines _verdict;
    bool _withTimeline;
    TimelineOptions _options;
    Sink _sink;
    bool _headerWritten = false;
    std::string _lastPrefix;
    int32_t _lastTime = 0;
    size_t _frames = 0;
    AtsHandles _last{};
    bool _hiddenDemand = false;  // a demand went out of sight behind the driver's emergency brake
    std::array<int32_t, AtsHostArrayLength> _sound;
    std::map<std::string, Sequence> _sequences;
    std::vector<Sequence*> _folding;  // the sequences of `_sequences` with three or more events
};
