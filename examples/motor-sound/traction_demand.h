// TractionDemand: the first behaviour of the motor-sound example. It turns the driver's demand
// into one smoothed value that other behaviours read from the value bus: the power notch as a
// fraction of the top notch (0 to 1) while the reverser is out of neutral, or the brake notch as
// a negative fraction of the highest service notch (down to -1, the emergency brake) while the
// train moves. A first-order lag (AtsOperationDelay) with the time constant SmoothingTime keeps
// a notch step from jumping.
//
// Created by the environment at Load; Awake declares the bus value TractionKey, which stays
// declared until Dispose, and reads SmoothingTime from the plug-in's section of
// "PluginParameters.txt". It declares a priority, so it runs before every behaviour without one
// and the value is fresh when they read it in the same frame. Host thread only.
#pragma once

#include <string>

#include "model/ats_bus.h"
#include "processing/ats_operation_delay.h"
#include "runtime/ats_behaviour.h"

class TractionDemand final : public IAtsBehaviour {
  public:
    static constexpr AtsBehaviourPriority BehaviourPriority{100};

    // The bus value, a float64 from -1 (full brake) to 1 (top power notch).
    static constexpr const char* TractionKey = "MotorSound.Traction";
    // Setting key: the lag's time constant in milliseconds.
    static constexpr const char* SmoothingTimeKey = "SmoothingTime";
    static constexpr double DefaultSmoothingTime = 500.0;

    // The demand of one frame, before smoothing: -1 to 1.
    static double Demand(int32_t power, int32_t maximumPower, int32_t brake, int32_t maximumBrake,
                         int32_t reverser, float speed);

    void Awake(AtsSimulationEnvironment& environment) override;
    void OnDestroy() override {}
    void OnActivate() override {}
    void OnStart(AtsInitialHandlePosition initialHandlePosition) override;
    void OnDoorStateChanged(AtsSimulationStates::DoorStateType) override {}
    void OnHornBlew(AtsHornType) override {}
    void OnControlHandleMoved(int32_t, AtsSimulationEnvironment::ControlHandleType) override {}
    void OnSignalChanged(int32_t) override {}
    void OnBeaconDataReceived(AtsBeaconData) override {}
    void Update() override;

  private:
    AtsSimulationEnvironment* _environment = nullptr;
    AtsBus::ValueSet* _traction = nullptr;  // owned by the bus, valid until Dispose
    AtsOperationDelay _lag{0.0};
};
