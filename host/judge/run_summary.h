// RunSummary: what a run came to: every onset and release of the emergency brake (for Miravel
// with its cause, BrakeCause), of the bell and of the red lamp, each with time, location and
// speed; the frames in which the handles the plug-in returned differ from the driver's; the
// changes and the final value of every slot the plug-in drove; and where the train came to a
// stand relative to the first stop signal ahead of the start.
//
// A RunObserver: it folds each frame as it passes and keeps only what it reports, so its memory
// does not grow with the run's length (only with what the summary lists). The outputs that run
// beside it (timeline, CSV, chart) read its state of the frame just passed (BellIsOn and the
// like), so it is handed each frame before them. Plain data once the run finished; the
// constructor from a whole RunRecord feeds it that record at once (tests, short runs).
//
// Which plug-in ran is told by its version resource where it has one (PluginIdentity; not through
// a Recorder, whose resource is its own); otherwise it counts as Miravel when its log holds the
// framework's "Called: Load()" line and a line of the protection's classes or a change of a slot
// only the protection drives (the white lamp, the chime strokes), or when it loaded the framework
// and its library holds the protection's own setting name (a Miravel that failed at Load); as
// Korvane when its settings name Korvane's slots. While the run goes, Kind is what the frames so
// far show. The bell and the red lamp are the slots the scenario's
// `watch` names; without it, Miravel's own (`Bell` and `RedLamp` in the settings the run used, so
// a moved bell is still the bell), and none for any other plug-in. A sound slot counts as sounding
// from any value but Stop until Stop, Continue keeping the state; a panel slot as lit while
// non-zero. The emergency brake counts as demanded while the returned brake notch is above the
// last service notch and the driver's is not. While the driver's own handle is at the emergency
// position the host cannot see whether the plug-in demands it: a demand that goes out of sight so
// is judged again at the first frame it can be seen (it ended there, or it goes on).
//
// Borrows the scenario for its life.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/judge/brake_cause.h"
#include "host/run/run_observer.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class RunSummary : public RunObserver {
  public:
    // Where and when a frame was.
    struct FramePoint {
        int32_t Time = 0;
        double Location = 0;
        float Speed = 0;
    };
    // Frames [First, Last] in which a state held, with the points of the first frame, the last
    // and the one after (none when the state held to the end), the cause of an emergency brake
    // and the driver's last action before it ended.
    // A stretch in which the driver's own emergency brake hid a demand of the plug-in's: from the
    // frame the driver's handle reached emergency (with his action in it) to the first frame it
    // could be seen again (none: to the end), with his last action before that, and whether the
    // plug-in still demanded it there.
    struct HiddenSpan {
        FramePoint From;
        std::string Into;
        std::optional<FramePoint> Seen;
        std::string OutOf;
        bool StillDemanded = false;
    };
    struct Interval {
        size_t First = 0;
        size_t Last = 0;
        FramePoint Begin;
        FramePoint End;
        std::optional<FramePoint> After;
        BrakeCause::Found Cause;
        std::string EndingAction;  // "KeyDown(B1) at 21.000 s"
        std::string Difference;    // for overridden handles: "brake 9 (driver 0)"
        // The emergency brake only: the frame before the onset was hidden by the driver's own
        // emergency brake, and the stretches the demand spent hidden (the last one may end it).
        bool SeenAfterHidden = false;
        std::vector<HiddenSpan> Hidden;
    };

    enum class PluginKind { Miravel, Korvane, Other };

    explicit RunSummary(const Scenario& scenario);
    RunSummary(const Scenario& scenario, const RunRecord& record);

    void Started(const RunRecord& head) override;
    void Frame(size_t index, const FrameRecord& frame) override;
    void Finished(const RunRecord& head) override;

    PluginKind Kind = PluginKind::Other;
    // The bell and the red lamp, when known (see above; set when the run finished).
    std::optional<WatchedSlot> BellSlot;
    std::optional<WatchedSlot> RedLampSlot;

    std::vector<Interval> Bell;
    std::vector<Interval> RedLamp;
    std::vector<Interval> EmergencyBrake;
    // Frames whose returned brake, power or reverser differs from the driver's: the first few
    // (Lines shows them), and how many there were.
    std::vector<Interval> Overridden;
    size_t OverriddenCount = 0;

    // The frame of the first stand after the train had moved, if it stood still at the end.
    std::optional<size_t> StoppedFrame;
    std::optional<FramePoint> StoppedAt;
    // The first signal showing 0 at or ahead of the start, if any.
    std::optional<double> StopSignalLocation;

    size_t FrameCount = 0;
    FramePoint FirstFrame;
    FramePoint LastFrame;

    // The state in the frame passed last: bell, red lamp (by the slots the settings or the
    // scenario name, whatever the kind; BellSlot says at the end whether they count) and
    // emergency brake, and whether this frame is an onset of the emergency brake.
    bool BellIsOn() const { return _bell.On; }
    bool RedLampIsOn() const { return _lamp.On; }
    bool EmergencyIsOn() const { return _emergencyOn; }
    bool EmergencyWasOn() const { return _emergencyBefore; }
    // The driver's own handle at the emergency position in the frame passed last: the plug-in's
    // demand cannot be seen then.
    bool DriverEmergencyIsOn() const { return _driverEmergency; }
    // The cause of the emergency brake's onset in the frame passed last.
    BrakeCause::Found LastCause() const { return _cause.OfLastFrame(); }

    // The slots the plug-in wrote (panel slots the scenario holds left out), in slot order,
    // panel before sound, with their changes in words (a sound's return from Play to Continue
    // left out) and the value at the end. Set when the run finished.
    struct DrivenSlot {
        bool Sound = false;
        int32_t Index = 0;
        std::string Changes;
        int32_t Final = 0;
    };
    std::vector<DrivenSlot> Driven;

    // "sound 21 (chime left)": the slot with its name by the settings in use, if it has one.
    std::string SlotLabel(bool sound, int32_t index) const;

    // The summary lines the host prints after the verdict (the last one says where the train
    // stopped).
    std::vector<std::string> Lines() const;

  private:
    void Identify(const FrameRecord& frame);
    void FollowEmergency(size_t index, const FrameRecord& frame, const FramePoint& point);
    void EmergencyLines(std::vector<std::string>& lines) const;
    void HandleLines(std::vector<std::string>& lines) const;
    std::string StopLine() const;

    struct Watch {
        std::optional<WatchedSlot> Slot;
        bool On = false;
        void Next(const FrameRecord& frame);
    };
    // Follows one state frame by frame into intervals.
    struct Tracker {
        std::vector<Interval>* Into = nullptr;
        bool Open = false;
        size_t Limit = SIZE_MAX;  // intervals kept; more are only counted
        size_t Count = 0;
        bool KeptOpen = false;  // the open interval is in Into
        std::string LastAction;
    };
    // The changes of one slot folded as they come: a run of three or more equal values at a
    // steady period is one item.
    struct SlotFold {
        struct Change {
            int32_t Value;
            int32_t Time;
        };
        bool Seen = false;
        int32_t Final = 0;
        std::vector<Change> Pending;  // at most three changes not yet decided
        bool Folding = false;
        int32_t FoldValue = 0;
        int32_t FoldStart = 0;
        int32_t Period = 0;
        size_t Folded = 0;
        int32_t LastTime = 0;
        std::vector<std::string> Items;  // the first few
        size_t ItemCount = 0;
    };
    // The slot a watch follows, when it counts: named by the scenario, or Miravel's own.
    std::optional<WatchedSlot> Counted(const Watch& watch, bool watched) const;
    void Track(Tracker& tracker, bool on, size_t index, const FrameRecord& frame,
               const FramePoint& point);
    void Fold(SlotFold& slot, bool sound, int32_t value, int32_t time);
    void Item(SlotFold& slot, std::string item);
    void Decide(SlotFold& slot, bool sound);
    void Close(SlotFold& slot, bool sound);

    const Scenario& _scenario;
    std::string _pluginName;  // as a person reads it (RunRecord::PluginShownName)
    int32_t _pluginVersion = 0;
    std::string _wrappedBy;  // the Recorder the plug-in ran through, if any
    SlotNames _names;
    bool _framework = false;
    bool _protection = false;
    std::vector<NamedSlot> _protectionSlots;
    Watch _bell;
    Watch _lamp;
    // Told by the version resource (or through a Recorder, by the run alone); the library, and
    // whether its bytes were looked at, for a Miravel that failed at Load.
    bool _identified = false;
    std::string _libraryPath;
    bool _libraryLooked = false;
    bool _emergencyOn = false;
    bool _emergencyBefore = false;
    bool _driverEmergency = false;
    bool _driverEmergencyBefore = false;
    bool _everHidden = false;
    // The demand in progress: in sight, out of sight behind the driver's emergency brake, or none.
    enum class Demand { None, Seen, Hidden } _demand = Demand::None;
    BrakeCause _cause;
    Tracker _bellTrack;
    Tracker _lampTrack;
    std::string _emergencyAction;  // the driver's last, since the demand began or changed
    Tracker _overriddenTrack;
    bool _everMoved = false;
    std::optional<size_t> _standingSince;
    FramePoint _standingAt;
    std::array<int32_t, AtsHostArrayLength> _sound;
    std::array<SlotFold, AtsHostArrayLength> _panelFolds;
    std::array<SlotFold, AtsHostArrayLength> _soundFolds;
};
