// The behaviour classes Miravel ships, in the order they are defined in the library.
#include "protection/sf_ats.h"
#include "runtime/ats_behaviour_registry.h"

const AtsBehaviourRegistry& AtsBehaviourRegistry::Shipped() {
    static const AtsBehaviourRegistry registry = [] {
        AtsBehaviourRegistry r;
        r.Add<SfAts>("SfAts");
        return r;
    }();
    return registry;
}
