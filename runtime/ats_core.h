// AtsCore: the C++ side of Miravel's sixteen exports. Each export (ats_core_exports.cpp) is a
// noexcept trampoline into one of these functions, which writes the export's log line, forwards to
// one handler of the current environment, and contains every error.
//
// Containment, because an exception unwinding into the host's frames kills the simulator: every
// function catches everything, logs the error's message at Error level ("<Export>: <message>") and
// puts Miravel into the failed state until the next Load succeeds. While failed, Elapse returns
// power 0, the emergency brake (brake notches + 1 of the last vehicle presented, else the
// driver's brake) and the driver's reverser. Into the arrays it writes only this: in the first
// frame after the failure, Stop into every sound slot a behaviour registered (so no bell or chime
// keeps looping), and in every frame 1 into the fault lamp's panel slot when the setting
// FailureLamp gives one (AtsFailureLamp; 0 there while Miravel works). Lamps keep what they show.
// Every other event is dropped; Dispose still reaches every behaviour's OnDestroy.
//
// Calls out of the host's order (before Load, after Dispose, Elapse or a handle call before
// SetVehicleSpec) are not failures: they are ignored, and Elapse then returns the driver's
// positions as far as they are known (all 0 otherwise).
//
// Host thread only, one call at a time.
#pragma once

#include <cstdint>

#include "runtime/ats_host_interface.h"

class AtsCore {
  public:
    // Interface version returned by GetPluginVersion.
    static constexpr int32_t Version = 0x00020000;

    static void Load() noexcept;
    static void Dispose() noexcept;
    static int32_t GetPluginVersion() noexcept { return Version; }
    static void SetVehicleSpec(AtsVehicleSpec vehicleSpec) noexcept;
    static void Initialize(int32_t initialHandlePosition) noexcept;
    static AtsHandles Elapse(AtsVehicleState vehicleState, int32_t* panel, int32_t* sound) noexcept;
    static void SetPower(int32_t handlePosition) noexcept;
    static void SetBrake(int32_t handlePosition) noexcept;
    static void SetReverser(int32_t handlePosition) noexcept;
    static void KeyDown(int32_t keyIndex) noexcept;
    static void KeyUp(int32_t keyIndex) noexcept;
    static void HornBlow(int32_t hornIndex) noexcept;
    static void DoorOpen() noexcept;
    static void DoorClose() noexcept;
    static void SetSignal(int32_t signalIndex) noexcept;
    static void SetBeaconData(AtsBeaconData beaconData) noexcept;

    // True between a contained error and the next successful Load.
    static bool IsFailed() noexcept;

    AtsCore() = delete;

  private:
    static void MoveHandle(const char* exportName, const char* line, int32_t position,
                           int32_t handleType) noexcept;
};
