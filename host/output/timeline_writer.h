// TimelineWriter: the readable account of a run that the host prints: one line per change, each
// led by the frame's time, location, speed and the handles the plug-in returned (brake, power,
// reverser) under a header that stays in line with them, then what changed: a call the host
// made, the returned handles (with the onset and release of the emergency brake and, for
// Miravel, its cause in words), the panel and sound slots (named by the settings in use:
// `sound 21 (chime left)`), a line of the plug-in's log. A sound slot's return from Play to
// Continue is left out, so a one-shot sound shows once.
//
// A run of three or more identical events at a steady period (a chime stroke every 520 ms, a
// line logged every frame) shows once, with its count, period and last time, unless
// `AllEvents`; `Kinds` keeps only some kinds of event. Nothing is folded or left out of the CSV.
// The summary follows.
//
// Called once after a run by the command-line host; pure formatting.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/judge/run_summary.h"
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

class TimelineWriter {
  public:
    // The header (RunHeader), the timeline and the summary (`withTimeline` false: header and
    // summary only); `verdict` (RunVerdict) leads the summary.
    static std::string Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary, bool withTimeline,
                             const std::vector<std::string>& verdict = {},
                             const TimelineOptions& options = TimelineOptions());

    TimelineWriter() = delete;
};
