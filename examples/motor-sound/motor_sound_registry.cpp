// The behaviour classes the motor-sound example ships, in the order they are defined in the
// library. TractionDemand declares a priority and so runs first whatever this order.
// [snippet: registry]
#include "examples/motor-sound/motor_sound.h"
#include "examples/motor-sound/traction_demand.h"
#include "runtime/ats_behaviour_registry.h"

const AtsBehaviourRegistry& AtsBehaviourRegistry::Shipped() {
    static const AtsBehaviourRegistry registry = [] {
        AtsBehaviourRegistry r;
        r.Add<TractionDemand>("TractionDemand");
        r.Add<MotorSound>("MotorSound");
        return r;
    }();
    return registry;
}
// [end snippet]
