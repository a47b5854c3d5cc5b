/*
 * One borrowed pointer decides which registry Current() returns; null, its starting value, means
 * the shipped list.
 */
#include "runtime/ats_behaviour_registry.h"

namespace {
const AtsBehaviourRegistry* g_override = nullptr;
}

const AtsBehaviourRegistry& AtsBehaviourRegistry::Current() {
    return g_override != nullptr ? *g_override : Shipped();
}

void AtsBehaviourRegistry::OverrideForTesting(const AtsBehaviourRegistry* registry) {
    g_override = registry;
}
