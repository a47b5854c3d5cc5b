// IAtsBehaviour: what the environment drives. A behaviour is created at Load, woken once with
// Awake after all behaviours exist, then receives the host's events (in run order, each call
// finished before the next behaviour's starts) and one Update per frame, until OnDestroy at
// Dispose.
//
// All calls come on the host's thread inside a host call. The environment passed to Awake is the
// same object as AtsSimulationEnvironment::Instance() and outlives the behaviour. An error thrown
// by a behaviour ends the dispatch at that behaviour and leaves through the export.
//
// A behaviour class may declare a priority (lower runs earlier) with a public static member
//     static constexpr AtsBehaviourPriority BehaviourPriority{5};
// Classes without one run at AtsSimulationEnvironment::LowestPriority.
#pragma once

#include <cstdint>

#include "model/ats_simulation_states.h"
#include "runtime/ats_host_interface.h"
#include "runtime/ats_simulation_environment.h"

struct AtsBehaviourPriority {
    constexpr explicit AtsBehaviourPriority(int32_t priority) : Priority(priority) {}
    int32_t Priority;
};

class IAtsBehaviour {
  public:
    IAtsBehaviour() = default;
    virtual ~IAtsBehaviour() = default;
    IAtsBehaviour(const IAtsBehaviour&) = delete;
    IAtsBehaviour& operator=(const IAtsBehaviour&) = delete;

    virtual void Awake(AtsSimulationEnvironment& environment) = 0;
    virtual void OnDestroy() = 0;
    virtual void OnActivate() = 0;
    virtual void OnStart(AtsInitialHandlePosition initialHandlePosition) = 0;
    virtual void OnDoorStateChanged(AtsSimulationStates::DoorStateType doorState) = 0;
    virtual void OnHornBlew(AtsHornType hornType) = 0;
    virtual void OnControlHandleMoved(
        int32_t position, AtsSimulationEnvironment::ControlHandleType controlHandleType) = 0;
    virtual void OnSignalChanged(int32_t signalIndex) = 0;
    virtual void OnBeaconDataReceived(AtsBeaconData beaconData) = 0;
    virtual void Update() = 0;
};
