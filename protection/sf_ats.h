// SfAts: the train protection Miravel ships, a behaviour the environment creates at Load, wakes
// once and drives with the host's events and one Update per frame.
//
// It simulates the ATS-S family: the ATS-S warning at a stop signal (bell, red lamp, chime,
// confirmation within 5000 ms or the emergency brake), the ATS-SN checks (immediate brake at a
// short beacon, immediate speed check, illegal-departure prevention) and the ATS-ST check against
// a stop pattern. SfAts holds no protection logic of its own: it feeds keys and the panel lines E4
// and A4 into the ATS-S controller, runs the controllers in a fixed order, routes every beacon to
// the controller of its logical type, writes two lamps and four sound slots and overrides brake
// and power while the emergency brake is demanded. Every check ends in the ATS-S controller, so
// there is one set of lamps, one bell, one chime and one brake demand.
//
// Slots are read and written by the names that Awake registers, so a slot moved in
// "PluginParameters.txt" moves the lamp, line or sound; with nothing configured the names sit at
// the constants' values. Two settings of the plug-in's section, SupplyLineE4 and SupplyLineA4
// (absent: false), make the line count as energised whatever its slot holds, so that confirmation
// and reset work without another plug-in writing the lines.
//
// Host thread only; created inside Load with AtsSimulationEnvironment::Instance() already set (the
// ATS-ST controller reads its table then), and reaches the environment through Instance() from
// then on. Creation fails when the stop-pattern table cannot be had (StStopPatternTablePath
// missing, file missing or malformed); Awake fails on a slot or beacon setting that is no
// integer and on a supply setting that is no boolean.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/ats_constants_set.h"
#include "model/ats_named_io_array.h"
#include "model/ats_named_io_array_slot_group.h"
#include "runtime/ats_behaviour.h"

class SfAts final : public IAtsBehaviour {
  public:
    class TypeSController;
    class TypeSNController;
    class TypeSTController;
    class Pattern;
    class BeaconTranslator;
    class WarningBell;
    class ContinuousWarningChime;
    class FrameInputs;

    // Slots of the host's panel array; the names are setting keys, the values their defaults.
    struct PanelTypes {
        static constexpr int32_t WhiteLamp = 0;  // written: 1 lit, 0 dark
        static constexpr int32_t RedLamp = 1;    // written: 1 lit, 0 dark
        static constexpr int32_t LineE4 = 241;   // read: non-zero energised; enables the reset
        static constexpr int32_t LineA4 = 242;   // read: non-zero energised; enables confirmation
        // The set's name and its constants in declaration order.
        static const AtsConstantsSet& Set();
    };

    // Slots of the host's sound array.
    struct SoundTypes {
        static constexpr int32_t Bell = 0;         // warning bell, looping while on
        static constexpr int32_t Chime = 1;        // continuous chime, looping while on
        static constexpr int32_t ChimeLeft = 21;   // single strokes, alternating with ChimeRight
        static constexpr int32_t ChimeRight = 22;  // single strokes, alternating with ChimeLeft
        // The set's name and its constants in declaration order.
        static const AtsConstantsSet& Set();
    };

    // Logical beacon types; each value is also the host beacon number used when nothing else is
    // configured. Declaration order is the order of the translation map.
    struct BeaconTypes {
        static constexpr int32_t Long = 0;
        static constexpr int32_t Short = 1;
        static constexpr int32_t SpeedLimitBySignal = 50;
        static constexpr int32_t SpeedLimitImmediately = 55;
        static constexpr int32_t SpeedLimitByPoint = 56;
        static constexpr int32_t IllegalDeparturePreventionTimerStart = 60;
        static constexpr int32_t IllegalDeparturePrevention = 61;
        static constexpr int32_t InitializationMode = 25;
        // The set's name and its constants in declaration order.
        static const AtsConstantsSet& Set();
    };

    // Setting keys of the plug-in's own section.
    static constexpr const char* StopPatternTablePathKey = "StStopPatternTablePath";
    static constexpr const char* SupplyLineE4Key = "SupplyLineE4";
    static constexpr const char* SupplyLineA4Key = "SupplyLineA4";

    SfAts();
    ~SfAts() override;

    void Awake(AtsSimulationEnvironment& environment) override;
    void OnDestroy() override {}
    void OnActivate() override {}
    void OnStart(AtsInitialHandlePosition initialHandlePosition) override;
    void OnDoorStateChanged(AtsSimulationStates::DoorStateType) override {}
    void OnHornBlew(AtsHornType) override {}
    void OnControlHandleMoved(int32_t, AtsSimulationEnvironment::ControlHandleType) override {}
    void OnSignalChanged(int32_t) override {}
    void OnBeaconDataReceived(AtsBeaconData beaconData) override;
    void Update() override;

  private:
    // The translator's callback: acts on a beacon recognised as logical type `beaconTypeIndex`
    // (a BeaconTypes value), after the initialisation and stop gates of that type.
    void ReceiveBeacon(int32_t beaconTypeIndex, const AtsBeaconData& beaconData);
    void UpdatePanel();
    void UpdateSound();

    // The line of a speed check, "<check>Limit: <limit>km/h, Actual: <speed>km/h", where
    // `check` is one of SfAtsLogTexts' checks ("TypeSTController: ReceiveScs: "); formatted only
    // when a log output is attached.
    static void LogSpeedCheck(const char* check, int32_t limit, float actual);
    static void LogSpeedCheck(const char* check, float limit, float actual);

    // The panel and sound slots by name, looked up once per frame rather than at every access;
    // positions in the order of PanelTypes and SoundTypes. First, so the parts can borrow them.
    enum PanelSlot : size_t { WhiteLampSlot, RedLampSlot, LineE4Slot, LineA4Slot };
    enum SoundSlot : size_t { BellSlot, ChimeSlot, ChimeLeftSlot, ChimeRightSlot };
    AtsNamedIoArray::SlotGroup _panel;
    AtsNamedIoArray::SlotGroup _sound;
    // Reads DeltaTime, location and speed from the environment; first, so the parts can borrow it.
    std::unique_ptr<FrameInputs> _frame;
    std::unique_ptr<TypeSController> SLogic;
    std::unique_ptr<TypeSNController> SnLogic;
    std::unique_ptr<TypeSTController> StLogic;
    std::unique_ptr<BeaconTranslator> BeaconTranslation;
    std::unique_ptr<WarningBell> Bell;
    std::unique_ptr<ContinuousWarningChime> Chime;
    bool _supplyLineE4 = false;
    bool _supplyLineA4 = false;
};
