// The records and constant sets that travel through the host's plug-in interface.
//
// Plain structs laid out exactly as the host lays them out (little-endian 32-bit fields, one 64-bit
// field, natural alignment); the static_asserts below pin every size and offset. The host owns
// every record; the plug-in copies them by value and keeps no pointer into them.
#pragma once

#include <cstddef>
#include <cstdint>

// The vehicle's handle and car data, presented once per vehicle by SetVehicleSpec.
struct AtsVehicleSpec {
    int32_t BrakeNotches;  // brake notches below the emergency position
    int32_t PowerNotches;
    int32_t AtsNotch;  // the notch reported as ServiceBrakeCanConfirmAts
    int32_t B67Notch;  // the notch reported as MaximumServiceBrake
    int32_t Cars;
};

// The vehicle's state at the start of a frame, passed to every Elapse.
struct AtsVehicleState {
    double Location;  // metres
    float Speed;      // km/h, signed
    int32_t Time;     // milliseconds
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
    int32_t ConstantSpeed;  // one of AtsCscInstruction
};

// One trackside beacon passed by the train.
struct AtsBeaconData {
    int32_t Type;
    int32_t Signal;
    float Distance;
    int32_t Optional;
};

static_assert(sizeof(AtsVehicleSpec) == 20, "AtsVehicleSpec is 20 bytes");
static_assert(offsetof(AtsVehicleSpec, BrakeNotches) == 0);
static_assert(offsetof(AtsVehicleSpec, PowerNotches) == 4);
static_assert(offsetof(AtsVehicleSpec, AtsNotch) == 8);
static_assert(offsetof(AtsVehicleSpec, B67Notch) == 12);
static_assert(offsetof(AtsVehicleSpec, Cars) == 16);

static_assert(sizeof(AtsVehicleState) == 40, "AtsVehicleState is 40 bytes");
static_assert(alignof(AtsVehicleState) == 8);
static_assert(offsetof(AtsVehicleState, Location) == 0);
static_assert(offsetof(AtsVehicleState, Speed) == 8);
static_assert(offsetof(AtsVehicleState, Time) == 12);
static_assert(offsetof(AtsVehicleState, BcPressure) == 16);
static_assert(offsetof(AtsVehicleState, MrPressure) == 20);
static_assert(offsetof(AtsVehicleState, ErPressure) == 24);
static_assert(offsetof(AtsVehicleState, BpPressure) == 28);
static_assert(offsetof(AtsVehicleState, SapPressure) == 32);
static_assert(offsetof(AtsVehicleState, Current) == 36);

static_assert(sizeof(AtsHandles) == 16, "AtsHandles is 16 bytes");
static_assert(offsetof(AtsHandles, Brake) == 0);
static_assert(offsetof(AtsHandles, Power) == 4);
static_assert(offsetof(AtsHandles, Reverser) == 8);
static_assert(offsetof(AtsHandles, ConstantSpeed) == 12);

static_assert(sizeof(AtsBeaconData) == 16, "AtsBeaconData is 16 bytes");
static_assert(offsetof(AtsBeaconData, Type) == 0);
static_assert(offsetof(AtsBeaconData, Signal) == 4);
static_assert(offsetof(AtsBeaconData, Distance) == 8);
static_assert(offsetof(AtsBeaconData, Optional) == 12);

// The sixteen plug-in keys. Values outside 0 to 15 can arrive from the host unchecked.
enum class AtsKey : int32_t {
    S = 0,
    A1 = 1,
    A2 = 2,
    B1 = 3,
    B2 = 4,
    C1 = 5,
    C2 = 6,
    D = 7,
    E = 8,
    F = 9,
    G = 10,
    H = 11,
    I = 12,
    J = 13,
    K = 14,
    L = 15,
};
constexpr int32_t AtsKeyCount = 16;

enum class AtsInitialHandlePosition : int32_t { ServiceBrake = 0, EmergencyBrake = 1, Removed = 2 };

enum class AtsHornType : int32_t { Primary = 0, Secondary = 1, Music = 2 };

// Values a plug-in writes into a sound slot.
struct AtsSoundControlInstruction {
    static constexpr int32_t Stop = -10000;
    static constexpr int32_t Play = 1;
    static constexpr int32_t PlayLooping = 0;
    static constexpr int32_t Continue = 2;
};

// Values of AtsHandles::ConstantSpeed.
struct AtsCscInstruction {
    static constexpr int32_t Continue = 0;
    static constexpr int32_t Enable = 1;
    static constexpr int32_t Disable = 2;
};

// Length the plug-ins assume for the host's panel and sound arrays.
constexpr int32_t AtsHostArrayLength = 256;
