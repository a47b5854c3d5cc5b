/*
 * Answers key queries from the environment's current and previous key states, and derives a speed
 * from its two state snapshots. An edge is a difference between the two key states, so a held key
 * triggers only once.
 */
#include "model/ats_simulation_environment_extensions.h"

#include "runtime/ats_simulation_environment.h"

bool AtsSimulationEnvironmentExtensions::IsPressedKey(const AtsSimulationEnvironment& self,
                                                      AtsKey keyType) {
    return self.CurrentKeyStates()[keyType].IsDown();
}

bool AtsSimulationEnvironmentExtensions::IsTriggeredKey(const AtsSimulationEnvironment& self,
                                                        AtsKey keyType) {
    return self.CurrentKeyStates()[keyType].IsDown() && self.LastKeyStates()[keyType].IsUp();
}

bool AtsSimulationEnvironmentExtensions::IsReleasedKey(const AtsSimulationEnvironment& self,
                                                       AtsKey keyType) {
    return self.CurrentKeyStates()[keyType].IsUp() && self.LastKeyStates()[keyType].IsDown();
}

void AtsSimulationEnvironmentExtensions::UpdateVelocityFromDeltaLocation(
    AtsSimulationEnvironment& self) {
    double dl = self.CurrentStates().Location() - self.LastStates().Location();
    // Time difference as 32-bit integers, wrapping like the host's clock.
    int32_t dtInt =
        static_cast<int32_t>(static_cast<uint32_t>(self.CurrentStates().SimulationTime()) -
                             static_cast<uint32_t>(self.LastStates().SimulationTime()));
    double dt = static_cast<double>(dtInt);
    // Also avoids dividing by zero; a clock that stepped back keeps the old speed too.
    if (dt > 0.0) {
        // 3600 turns metres per millisecond into km/h: 0.5 over 20 gives 0.025, thus 90.
        double v = dl / dt * 3600.0;
        self.MutableCurrentStates().SetVelocityFromDeltaLocation(static_cast<float>(v));
    }
}
