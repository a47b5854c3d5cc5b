// RunSummary: what a run came to, read from its record: every onset and release of the
// emergency brake (for Miravel with its cause, BrakeCause), of the bell and of the red lamp, each
// with time, location and speed; the frames in which the handles the plug-in returned differ from
// the driver's; the changes and the final value of every slot the plug-in drove; and where the
// train came to a stand relative to the first stop signal ahead of the start.
//
// Computed once after the run by the command-line host and the tests; plain data afterwards.
// The plug-in counts as Miravel when its log holds the framework's "Called: Load()" line and a
// line of the protection's classes or a change of a slot only the protection drives (the white
// lamp, the chime strokes); as Korvane when its settings name Korvane's slots. The bell and the red
// lamp are the slots the scenario's `watch` names; without it, Miravel's own (`Bell` and `RedLamp`
// in the settings the run used, so a moved bell is still the bell), and none for any other plug-in.
// A sound slot counts as sounding from any value but Stop until Stop, Continue keeping the state; a
// panel slot as lit while non-zero. The emergency brake counts as demanded while the returned brake
// notch is above the last service notch and the driver's is not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class RunSummary {
  public:
    // Frames [First, Last] in which a state held.
    struct Interval {
        size_t First = 0;
        size_t Last = 0;
    };

    enum class PluginKind { Miravel, Korvane, Other };

    RunSummary(const Scenario& scenario, const RunRecord& record);

    PluginKind Kind = PluginKind::Other;
    // The bell and the red lamp, when known (see above).
    std::optional<WatchedSlot> BellSlot;
    std::optional<WatchedSlot> RedLampSlot;

    std::vector<Interval> Bell;
    std::vector<Interval> RedLamp;
    std::vector<Interval> EmergencyBrake;
    // Frames whose returned brake, power or reverser differs from the driver's.
    std::vector<Interval> Overridden;

    // The frame of the first stand after the train had moved, if it stood still at the end.
    std::optional<size_t> StoppedFrame;
    // The first signal showing 0 at or ahead of the start, if any.
    std::optional<double> StopSignalLocation;

    // Per frame: bell, red lamp, emergency brake.
    std::vector<bool> BellOn;
    std::vector<bool> RedLampOn;
    std::vector<bool> EmergencyOn;

    // The slots the plug-in wrote (panel slots the scenario holds left out), in slot order,
    // panel before sound, with every change but a sound's return from Play to Continue.
    struct SlotChangeAt {
        size_t Frame = 0;
        int32_t Value = 0;
    };
    struct DrivenSlot {
        bool Sound = false;
        int32_t Index = 0;
        std::vector<SlotChangeAt> Changes;
        int32_t Final = 0;
    };
    std::vector<DrivenSlot> Driven;

    // "sound 21 (chime left)": the slot with its name by the settings in use, if it has one.
    std::string SlotLabel(const RunRecord& record, bool sound, int32_t index) const;

    // The summary lines the host prints after the verdict (the last one says where the train
    // stopped).
    std::vector<std::string> Lines(const Scenario& scenario, const RunRecord& record) const;
};
