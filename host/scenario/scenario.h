// Scenario: one scripted run of the command-line host, as read from a scenario file by
// ScenarioParser. Plain data: the vehicle, the train model, the start and the end of the run,
// the trackside objects, the driver's actions and the panel slots the host holds.
//
// Units: locations and distances in metres, times in milliseconds, speeds in km/h,
// accelerations and decelerations in km/h per second. Every element remembers the line of the
// scenario file it came from, so that later checks can name it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ats_host_interface.h"

// A settings file the plug-in reads: copied into the vehicle folder under `Name`.
struct ScenarioFile {
    std::string Path;  // as written, relative to the scenario file's folder unless absolute
    std::string Name;  // the file name in the vehicle folder
    int Line = 0;
};

// A signal standing at `Location`. The host reports the aspect of the next signal ahead with
// SetSignal: at the start, and again each time the train passes a signal.
struct ScenarioSignal {
    double Location = 0;
    int32_t Aspect = 0;
    int Line = 0;
};

// A trackside beacon, reported once with SetBeaconData in the frame the train passes it.
struct ScenarioBeacon {
    double Location = 0;
    AtsBeaconData Data{};
    int Line = 0;
};

enum class DriverActionKind { Power, Brake, Reverser, KeyDown, KeyUp, Horn, DoorOpen, DoorClose };

// A driver's action, done once: before the first frame whose time reaches `At` (a time) or
// whose location reaches `At` (a location).
struct DriverAction {
    bool AtLocation = false;
    double At = 0;
    DriverActionKind Kind = DriverActionKind::Power;
    int32_t Value = 0;
    int Line = 0;
};

// A panel slot the host sets to `Value` before every Elapse, as wiring outside the plug-in
// would (lines the protection reads, for example).
struct HeldPanelSlot {
    int32_t Index = 0;
    int32_t Value = 0;
    int Line = 0;
};

// One slot of the panel or sound array, named by the scenario for the summary and the chart.
struct WatchedSlot {
    bool Sound = false;
    int32_t Index = 0;
};

// What the scenario expects of the run, checked after it (ExpectationJudge). `Text` is the
// statement as written, for the message when it is not met.
enum class ExpectationKind { EmergencyBrake, Bell, RedLamp, Stopped, Slot, NoError };

struct Expectation {
    ExpectationKind Kind = ExpectationKind::NoError;
    bool Never = false;  // the state never holds (emergency brake, bell, red lamp)
    // The first onset (or, for Stopped, the stand) within [From, To] ms of run time.
    bool HasFrom = false;
    bool HasTo = false;
    int32_t From = 0;
    int32_t To = 0;
    // The first onset (or the stand) before this location; BeforeStopSignal: before the first
    // signal at stop ahead of the start.
    bool HasBefore = false;
    bool BeforeStopSignal = false;
    double Before = 0;
    // Slot: the slot's value after the last frame at or before `At` ms.
    WatchedSlot Slot;
    int32_t Value = 0;
    int32_t At = 0;
    int Line = 0;
    std::string Text;
};

struct Scenario {
    std::string SourceName;  // the scenario file's name, for messages and the summary
    std::string Title;

    AtsVehicleSpec Vehicle{};

    // Train model: acceleration per power notch (index 0 is notch 1), deceleration per brake
    // notch (index 0 is notch 1), the emergency deceleration (brake notches + 1 and above) and
    // the deceleration while coasting.
    std::vector<double> PowerAcceleration;
    std::vector<double> BrakeDeceleration;
    double EmergencyDeceleration = 0;
    double CoastingDeceleration = 0;

    double StartLocation = 0;
    double StartSpeed = 0;
    int32_t StartTime = 0;
    int32_t InitialHandlePosition = 0;  // AtsInitialHandlePosition
    int32_t Step = 20;                  // frame step, ms

    // The driver's handles when the run starts, reported before Initialize.
    int32_t StartBrake = 0;
    int32_t StartPower = 0;
    int32_t StartReverser = 1;

    // The run ends at EndTime, or, with EndWhenStopped, EndAfterStop ms after the train has come
    // to a stand (EndTime is then the limit).
    int32_t EndTime = 600000;
    bool EndWhenStopped = false;
    int32_t EndAfterStop = 0;

    std::vector<ScenarioFile> Files;
    std::vector<ScenarioSignal> Signals;  // in rising location
    std::vector<ScenarioBeacon> Beacons;  // in rising location, file order among equal ones
    std::vector<DriverAction> Actions;    // in file order
    std::vector<HeldPanelSlot> HeldPanel;

    // The bell and the red lamp the scenario's `watch` names. Unless it names them, the summary
    // takes them from the plug-in's settings when the plug-in is Miravel, and names none for
    // any other plug-in.
    WatchedSlot Bell{true, 0};
    WatchedSlot RedLamp{false, 1};
    bool BellWatched = false;
    bool RedLampWatched = false;

    std::vector<Expectation> Expectations;  // in file order

    // The location of the first signal at stop at or ahead of the start (the stop signal that
    // `before=stop-signal` and the summary mean), if there is one. `Signals` must be in rising
    // location, as the parser leaves them.
    std::optional<double> StopSignalAhead() const {
        for (const ScenarioSignal& signal : Signals) {
            if (signal.Location >= StartLocation && signal.Aspect == 0) return signal.Location;
        }
        return std::nullopt;
    }
};
