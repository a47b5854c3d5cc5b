// The behaviour classes Miravel ships, in the order they are defined in the library.
#include "runtime/ats_behaviour_registry.h"

const AtsBehaviourRegistry& AtsBehaviourRegistry::Shipped() {
    static const AtsBehaviourRegistry registry = [] {
        AtsBehaviourRegistry r;
        return r;
    }();
    return registry;
}
