/*
 * Puts a HostCall into words for a message by using its number as the index into a fixed table of
 * texts.
 */
#include "host/run/plugin_call_watch.h"

// The texts must stand in the enum's order: a swapped pair compiles and names the wrong call, and
// one too few leaves a null pointer at the end.
const char* HostCallName(HostCall call) {
    static const char* const names[HostCallCount] = {"loading the library",
                                                     "unloading the library",
                                                     "Load",
                                                     "Dispose",
                                                     "GetPluginVersion",
                                                     "SetVehicleSpec",
                                                     "Initialize",
                                                     "Elapse",
                                                     "SetPower",
                                                     "SetBrake",
                                                     "SetReverser",
                                                     "KeyDown",
                                                     "KeyUp",
                                                     "HornBlow",
                                                     "DoorOpen",
                                                     "DoorClose",
                                                     "SetSignal",
                                                     "SetBeaconData"};
    // A HostCall can hold any int32_t, so the number is checked before it indexes: Elapse is 7 and
    // gives names[7], while -1 or 18 gives "a call".
    int32_t index = static_cast<int32_t>(call);
    return index >= 0 && index < HostCallCount ? names[index] : "a call";
}
