// Free functions on the environment: key edges and the speed derived from the change of location.
//
// The key queries are for behaviours, during Update (they compare the keys as last reported with
// the keys at the end of the previous frame). UpdateVelocityFromDeltaLocation is the environment's
// own step of every frame.
#pragma once

#include "runtime/ats_host_interface.h"

class AtsSimulationEnvironment;

class AtsSimulationEnvironmentExtensions {
  public:
    // The key is down now.
    static bool IsPressedKey(const AtsSimulationEnvironment& self, AtsKey keyType);
    // The key is down now and was up at the end of the previous frame.
    static bool IsTriggeredKey(const AtsSimulationEnvironment& self, AtsKey keyType);
    // The key is up now and was down at the end of the previous frame.
    static bool IsReleasedKey(const AtsSimulationEnvironment& self, AtsKey keyType);
    // Derived speed of the current snapshot: change of location over change of time, in km/h;
    // kept as it was when the time did not advance.
    static void UpdateVelocityFromDeltaLocation(AtsSimulationEnvironment& self);

    AtsSimulationEnvironmentExtensions() = delete;
};
