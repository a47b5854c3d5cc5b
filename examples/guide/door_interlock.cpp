#include "examples/guide/door_interlock.h"

#include "model/ats_control_handle.h"
#include "model/ats_named_io_array_extensions.h"
#include "model/ats_simulation_environment_extensions.h"
#include "runtime/ats_debug.h"

const AtsConstantsSet& DoorInterlock::PanelTypes::Set() {
    static constexpr AtsConstant constants[] = {{"DoorLamp", DoorLamp}};
    static constexpr AtsConstantsSet set("PanelTypes", constants);
    return set;
}

const AtsConstantsSet& DoorInterlock::SoundTypes::Set() {
    static constexpr AtsConstant constants[] = {{"DoorChime", DoorChime}};
    static constexpr AtsConstantsSet set("SoundTypes", constants);
    return set;
}

// [snippet: door-interlock-awake]
void DoorInterlock::Awake(AtsSimulationEnvironment& environment) {
    _environment = &environment;
    // Each name at the slot "PluginParameters.txt" gives it, else at the constant's value.
    AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(environment.PanelOperations(),
                                                                   PanelTypes::Set());
    AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(environment.SoundOperations(),
                                                                   SoundTypes::Set());
    _doorLamp =
        std::make_unique<AtsNamedIoArray::NamedSlot>(environment.PanelOperations(), "DoorLamp");
    _doorChime =
        std::make_unique<AtsNamedIoArray::NamedSlot>(environment.SoundOperations(), "DoorChime");
}
// [end snippet]

// [snippet: door-interlock-events]
void DoorInterlock::OnDoorStateChanged(AtsSimulationStates::DoorStateType doorState) {
    // Events come between frames; the arrays are written only in Update.
    AtsDebug::LogInfo(doorState == AtsSimulationStates::DoorStateType::Close
                          ? "DoorInterlock: OnDoorStateChanged: closed"
                          : "DoorInterlock: OnDoorStateChanged: open");
}

void DoorInterlock::Update() {
    AtsSimulationEnvironment& environment = *_environment;
    const AtsSimulationStates::DoorStateType doors = environment.CurrentStates().DoorState();
    *_doorLamp = doors == AtsSimulationStates::DoorStateType::Close ? 1 : 0;
    // The output handles start each frame at the driver's; a behaviour may override them.
    if (doors == AtsSimulationStates::DoorStateType::Open) {
        environment.ControlHandle()->SetTractionPosition(0);
    }
    // Play starts the sound once; Continue leaves it to finish.
    *_doorChime = AtsSimulationEnvironmentExtensions::IsTriggeredKey(environment, AtsKey::D)
                      ? AtsSoundControlInstruction::Play
                      : AtsSoundControlInstruction::Continue;
}
// [end snippet]
