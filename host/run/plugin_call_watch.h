// PluginCallWatch: told by the scenario runner when it enters and leaves each call into the
// plug-in (loading and unloading the library included), so that someone outside the call can
// tell which call a crash or a hang happened in. The isolated run's child keeps this in memory
// its parent reads; an in-process run has none.
//
// Called on the run's thread only, twice per call: keep both cheap (no system call).
#pragma once

#include <cstdint>

// The calls of a run, in the interface's table order after the two library steps.
enum class HostCall : int32_t {
    LoadLibrary,
    UnloadLibrary,
    Load,
    Dispose,
    GetPluginVersion,
    SetVehicleSpec,
    Initialize,
    Elapse,
    SetPower,
    SetBrake,
    SetReverser,
    KeyDown,
    KeyUp,
    HornBlow,
    DoorOpen,
    DoorClose,
    SetSignal,
    SetBeaconData,
};
constexpr int32_t HostCallCount = 18;

// The call as a message names it: "Elapse", "loading the library".
const char* HostCallName(HostCall call);

class PluginCallWatch {
  public:
    // The run is about to call `call` in the frame at `time` (ms; the first frame's time for the
    // calls before it, the last frame's for those after it).
    virtual void Entering(HostCall call, int32_t time) = 0;
    // The call returned.
    virtual void Left() = 0;

  protected:
    ~PluginCallWatch() = default;
};
