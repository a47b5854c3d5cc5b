// AtsSimulationStates: a snapshot of one frame: the host's vehicle state, the door state and the
// speed derived from the change of location.
//
// The environment keeps two of them (current and previous frame) for its whole life and is the only
// writer: behaviours read them through the accessors during any call the environment makes.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/ats_host_interface.h"

class AtsSimulationStates {
  public:
    enum class DoorStateType : int32_t { NotInitialized = 0, Open = 1, Close = 2 };

    AtsSimulationStates() = default;
    AtsSimulationStates(const AtsSimulationStates&) = delete;
    AtsSimulationStates& operator=(const AtsSimulationStates&) = delete;

    DoorStateType DoorState() const { return _doorState; }
    double Location() const { return _vehicleState.Location; }
    float Velocity() const { return _vehicleState.Speed; }
    float AbsoluteVelocity() const { return std::fabs(_vehicleState.Speed); }
    float VelocityFromDeltaLocation() const { return _velocityFromDeltaLocation; }
    float AbsoluteVelocityFromDeltaLocation() const {
        return std::fabs(_velocityFromDeltaLocation);
    }
    int32_t SimulationTime() const { return _vehicleState.Time; }
    float BcPressure() const { return _vehicleState.BcPressure; }
    float MrPressure() const { return _vehicleState.MrPressure; }
    float ErPressure() const { return _vehicleState.ErPressure; }
    float BpPressure() const { return _vehicleState.BpPressure; }
    float SapPressure() const { return _vehicleState.SapPressure; }
    float MainCircuitCurrent() const { return _vehicleState.Current; }

    // Runtime only.
    void SetVehicleState(const AtsVehicleState& vehicleState) { _vehicleState = vehicleState; }
    void SetDoorState(DoorStateType doorState) { _doorState = doorState; }
    void SetVelocityFromDeltaLocation(float velocity) { _velocityFromDeltaLocation = velocity; }
    // Copies the vehicle and door state of `source`; the derived speed stays as it is.
    void CopyFrom(const AtsSimulationStates& source) {
        _vehicleState = source._vehicleState;
        _doorState = source._doorState;
    }

  private:
    AtsVehicleState _vehicleState{};
    DoorStateType _doorState = DoorStateType::NotInitialized;
    float _velocityFromDeltaLocation = 0.0f;
};
