// AtsControlHandle: where the driver's handle positions meet the positions returned to the host.
//
// Made anew by the environment on every SetVehicleSpec and owned by it until the next one. It keeps
// the vehicle's handle data, the positions the driver ordered (recorded after the behaviours saw
// the event) and the output positions: reset to the ordered ones at the start of every frame
// (Update), overridden by behaviours during the frame, returned by Elapse at its end. Nothing is
// checked or clamped against the vehicle's notches.
#pragma once

#include <cstdint>

#include "runtime/ats_host_interface.h"
#include "runtime/ats_simulation_environment.h"

class AtsControlHandle {
  public:
    explicit AtsControlHandle(const AtsVehicleSpec& vehicleSpec) : _vehicle(vehicleSpec) {}
    AtsControlHandle(const AtsControlHandle&) = delete;
    AtsControlHandle& operator=(const AtsControlHandle&) = delete;

    const AtsVehicleSpec& Vehicle() const { return _vehicle; }
    const AtsHandles& Ordered() const { return _ordered; }
    const AtsHandles& Operation() const { return _operation; }

    int32_t OrderedTractionPosition() const { return _ordered.Power; }
    int32_t OrderedBrakePosition() const { return _ordered.Brake; }
    int32_t OrderedReverserPosition() const { return _ordered.Reverser; }

    int32_t TractionPosition() const { return _operation.Power; }
    void SetTractionPosition(int32_t position) { _operation.Power = position; }
    int32_t BrakePosition() const { return _operation.Brake; }
    void SetBrakePosition(int32_t position) { _operation.Brake = position; }
    int32_t ReverserPosition() const { return _operation.Reverser; }
    void SetReverserPosition(int32_t position) { _operation.Reverser = position; }

    int32_t MaximumTractionPosition() const { return _vehicle.PowerNotches; }
    // The highest notch below the emergency position.
    int32_t EmergencyServiceBrake() const { return _vehicle.BrakeNotches; }
    // The emergency position, one notch above the last service notch.
    int32_t EmergencyBrake() const { return EmergencyBrakeOf(_vehicle); }
    // The same for any vehicle; a host's absurd INT32_MAX notches wrap instead of overflowing.
    static int32_t EmergencyBrakeOf(const AtsVehicleSpec& vehicleSpec) {
        return static_cast<int32_t>(static_cast<uint32_t>(vehicleSpec.BrakeNotches) + 1u);
    }
    int32_t MaximumServiceBrake() const { return _vehicle.B67Notch; }
    int32_t ServiceBrakeCanConfirmAts() const { return _vehicle.AtsNotch; }

    // Predicates on the output positions.
    bool IsAppliedBrake() const { return BrakePosition() > 0; }
    bool IsAppliedServiceBrake() const {
        return BrakePosition() > 0 && BrakePosition() <= EmergencyServiceBrake();
    }
    bool IsAppliedEmergencyServiceBrake() const {
        return BrakePosition() == EmergencyServiceBrake();
    }
    bool IsAppliedEmergencyBrake() const { return BrakePosition() == EmergencyBrake(); }
    bool IsAppliedTraction() const { return TractionPosition() > 0; }
    bool IsPlacedOnReverserNeutral() const { return ReverserPosition() == 0; }
    bool IsPlacedOnReverserFront() const { return ReverserPosition() > 0; }
    bool IsPlacedOnReverserBack() const { return ReverserPosition() < 0; }

    // Start of a frame: the output becomes the ordered positions, every override discarded.
    void Update() { _operation = _ordered; }

    // Records a position the host reported; a type that names no handle changes nothing.
    void SetOrderedHandlePosition(int32_t position,
                                  AtsSimulationEnvironment::ControlHandleType controlHandleType);

  private:
    AtsVehicleSpec _vehicle;
    AtsHandles _ordered{};
    AtsHandles _operation{};
};
