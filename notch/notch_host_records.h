// The records that travel through the host's plug-in interface, as the notch indicator declares
// them for itself (it shares no code with the protection plug-in).
//
// Plain structs laid out exactly as the host lays them out: little-endian 32-bit fields, one
// 64-bit field, natural alignment, no other padding; the static_asserts pin sizes and offsets.
// The host owns every record; the indicator copies them by value and keeps no pointer into them.
// They carry the interface's own names at global scope, so that a host declaring the same records
// calls these entry points with exactly their parameter types.
#pragma once

#include <cstddef>
#include <cstdint>

// The vehicle's handle and car data (SetVehicleSpec); the indicator does not keep it.
struct AtsVehicleSpec {
    int32_t BrakeNotches;
    int32_t PowerNotches;
    int32_t AtsNotch;
    int32_t B67Notch;
    int32_t Cars;
};

// The vehicle's state at the start of a frame (Elapse); the indicator uses only Time.
struct AtsVehicleState {
    double Location;
    float Speed;
    int32_t Time;  // simulation time, milliseconds
    float BcPressure;
    float MrPressure;
    float ErPressure;
    float BpPressure;
    float SapPressure;
    float Current;
};

// Handle positions: the result of Elapse.
struct AtsHandles {
    int32_t Brake;
    int32_t Power;
    int32_t Reverser;
    int32_t ConstantSpeed;
};

// One trackside beacon (SetBeaconData); the indicator ignores it.
struct AtsBeaconData {
    int32_t Type;
    int32_t Signal;
    float Distance;
    int32_t Optional;
};

// The constant-speed instruction that leaves the host's control as it is.
constexpr int32_t KorvaneCscInstructionContinue = 0;

// The interface version GetPluginVersion answers.
constexpr int32_t KorvanePluginVersion = 0x00020000;

static_assert(sizeof(AtsVehicleSpec) == 20);
static_assert(offsetof(AtsVehicleSpec, Cars) == 16);
static_assert(sizeof(AtsVehicleState) == 40);
static_assert(alignof(AtsVehicleState) == 8);
static_assert(offsetof(AtsVehicleState, Speed) == 8);
static_assert(offsetof(AtsVehicleState, Time) == 12);
static_assert(offsetof(AtsVehicleState, BcPressure) == 16);
static_assert(offsetof(AtsVehicleState, Current) == 36);
static_assert(sizeof(AtsHandles) == 16);
static_assert(offsetof(AtsHandles, Power) == 4);
static_assert(offsetof(AtsHandles, Reverser) == 8);
static_assert(offsetof(AtsHandles, ConstantSpeed) == 12);
static_assert(sizeof(AtsBeaconData) == 16);
static_assert(offsetof(AtsBeaconData, Distance) == 8);
static_assert(offsetof(AtsBeaconData, Optional) == 12);
