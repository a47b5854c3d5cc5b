#include "examples/motor-sound/traction_demand.h"

#include <algorithm>
#include <cmath>

#include "examples/motor-sound/motor_sound_settings.h"
#include "model/ats_control_handle.h"

double TractionDemand::Demand(int32_t power, int32_t maximumPower, int32_t brake,
                              int32_t maximumBrake, int32_t reverser, float speed) {
    if (brake > 0) {
        // A standing train makes no braking noise; the emergency brake counts as full.
        if (speed == 0.0f || maximumBrake <= 0) return 0.0;
        return -std::min(1.0, static_cast<double>(brake) / maximumBrake);
    }
    if (power > 0 && reverser != 0 && maximumPower > 0) {
        return std::min(1.0, static_cast<double>(power) / maximumPower);
    }
    return 0.0;
}

// [snippet: bus-publish]
void TractionDemand::Awake(AtsSimulationEnvironment& environment) {
    _environment = &environment;
    _lag.SetTp(MotorSoundSettings::Fp64(environment.PluginParameters(), SmoothingTimeKey,
                                        DefaultSmoothingTime));
    environment.Bus().AddFp64(TractionKey, 0.0);
    // Looked up once: the entry lives until Dispose, and the frame then finds it without a search.
    _traction = &environment.Bus()[TractionKey];
}

void TractionDemand::OnStart(AtsInitialHandlePosition /*initialHandlePosition*/) {
    // A new run starts from rest.
    _lag.Reset(0.0);
    _traction->ResetToDefaultValue();
}

void TractionDemand::Update() {
    const AtsControlHandle& handle = *_environment->ControlHandle();
    _lag.SetU(Demand(handle.TractionPosition(), handle.MaximumTractionPosition(),
                     handle.BrakePosition(), handle.EmergencyServiceBrake(),
                     handle.ReverserPosition(), _environment->CurrentStates().Velocity()));
    _lag.Calculate(_environment->DeltaTime());
    _traction->SetAsFp64(_lag.Y());
}
// [end snippet]
