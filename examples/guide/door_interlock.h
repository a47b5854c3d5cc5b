// DoorInterlock: the small behaviour of the guide docs/writing-a-behaviour.md, built and tested
// with the framework but shipped in no plug-in. It shows what the motor-sound example does not:
// an event handler, keys, and the named panel and sound slots. It lights a lamp while the doors
// are closed, holds the power off while they are open, and plays a chime once each time the
// driver presses key D.
//
// Created by the environment at Load; Awake registers the slot names DoorLamp and DoorChime
// (movable in the plug-in's section of "PluginParameters.txt"). Host thread only; the slots it
// keeps are valid until Dispose.
#pragma once

#include <cstdint>
#include <memory>

#include "model/ats_constants_set.h"
#include "model/ats_named_io_array.h"
#include "runtime/ats_behaviour.h"

// [snippet: door-interlock-class]
class DoorInterlock final : public IAtsBehaviour {
  public:
    // Slots of the host's panel array: the names are setting keys, the values their defaults.
    struct PanelTypes {
        static constexpr int32_t DoorLamp = 50;  // 1 while the doors are closed
        static const AtsConstantsSet& Set();
    };
    // Slots of the host's sound array.
    struct SoundTypes {
        static constexpr int32_t DoorChime = 50;  // played once per press of key D
        static const AtsConstantsSet& Set();
    };

    void Awake(AtsSimulationEnvironment& environment) override;
    void OnDestroy() override {}
    void OnActivate() override {}
    void OnStart(AtsInitialHandlePosition) override {}
    void OnDoorStateChanged(AtsSimulationStates::DoorStateType doorState) override;
    void OnHornBlew(AtsHornType) override {}
    void OnControlHandleMoved(int32_t, AtsSimulationEnvironment::ControlHandleType) override {}
    void OnSignalChanged(int32_t) override {}
    void OnBeaconDataReceived(AtsBeaconData) override {}
    void Update() override;

  private:
    AtsSimulationEnvironment* _environment = nullptr;
    // Looked up by name once, kept for the frames.
    std::unique_ptr<AtsNamedIoArray::NamedSlot> _doorLamp;
    std::unique_ptr<AtsNamedIoArray::NamedSlot> _doorChime;
};
// [end snippet]
