/*
 * Builds a flat list of labelled closures, each making one plug-in call with its arguments already
 * bound, so a caller can combine the calls in any order. The groups are appended in a fixed
 * sequence and come to 66 entries. A closure meets the plug-in and the handle model only when it
 * runs; those for vehicle data and handle positions update the model before calling the plug-in,
 * and the others leave it alone.
 */
#include "tests/host_call_catalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Value initialisation zeroes whatever is not set here. Speed is NaN even beside an ordinary
// location, so no Elapse entry supplies a usable speed.
AtsVehicleState StateAt(double location, int32_t time) {
    AtsVehicleState state{};
    state.Location = location;
    state.Time = time;
    state.Speed = std::numeric_limits<float>::quiet_NaN();
    return state;
}

}  // namespace

std::vector<HostCallCatalog::Call> HostCallCatalog::Every() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Call> calls;
    // Holds the local list by reference, so it is valid only inside this function. The closures
    // passed to it capture their arguments by value and can outlive the loops that create them.
    auto add = [&](std::string name, std::function<void(PluginExports&, ExpectedHandles&)> make) {
        calls.push_back({std::move(name), std::move(make)});
    };
    add("Load", [](PluginExports& e, ExpectedHandles&) { e.Load(); });
    add("Dispose", [](PluginExports& e, ExpectedHandles&) { e.Dispose(); });
    add("GetPluginVersion",
        [](PluginExports& e, ExpectedHandles&) { EXPECT_EQ(e.GetPluginVersion(), 131072); });
    for (AtsVehicleSpec vehicleSpec :
         {AtsVehicleSpec{8, 5, 1, 6, 10}, AtsVehicleSpec{0, 0, 0, 0, 0},
          AtsVehicleSpec{-1, -1, -1, -1, -1}, AtsVehicleSpec{kMax, kMax, kMax, kMax, kMax},
          AtsVehicleSpec{kMin, kMin, kMin, kMin, kMin}}) {
        // The label shows only BrakeNotches, so that field must differ between the specs to keep
        // the names distinct.
        add("SetVehicleSpec(" + std::to_string(vehicleSpec.BrakeNotches) + ")",
            [vehicleSpec](PluginExports& e, ExpectedHandles& expected) {
                expected.OnSetVehicleSpec(vehicleSpec);
                e.SetVehicleSpec(vehicleSpec);
            });
    }
    for (int32_t value : {0, 1, 2, -1, 3, kMin, kMax}) {
        std::string arg = "(" + std::to_string(value) + ")";
        add("Initialize" + arg,
            [value](PluginExports& e, ExpectedHandles&) { e.Initialize(value); });
        add("HornBlow" + arg, [value](PluginExports& e, ExpectedHandles&) { e.HornBlow(value); });
        add("SetSignal" + arg, [value](PluginExports& e, ExpectedHandles&) { e.SetSignal(value); });
    }
    for (int32_t value : {0, 4, -1, kMin, kMax}) {
        std::string arg = "(" + std::to_string(value) + ")";
        add("SetPower" + arg, [value](PluginExports& e, ExpectedHandles& expected) {
            expected.OnSetPower(value);
            e.SetPower(value);
        });
        add("SetBrake" + arg, [value](PluginExports& e, ExpectedHandles& expected) {
            expected.OnSetBrake(value);
            e.SetBrake(value);
        });
        add("SetReverser" + arg, [value](PluginExports& e, ExpectedHandles& expected) {
            expected.OnSetReverser(value);
            e.SetReverser(value);
        });
    }
    for (int32_t value : {0, 15, -1, 16, kMin, kMax}) {
        std::string arg = "(" + std::to_string(value) + ")";
        add("KeyDown" + arg, [value](PluginExports& e, ExpectedHandles&) { e.KeyDown(value); });
        add("KeyUp" + arg, [value](PluginExports& e, ExpectedHandles&) { e.KeyUp(value); });
    }
    add("DoorOpen", [](PluginExports& e, ExpectedHandles&) { e.DoorOpen(); });
    add("DoorClose", [](PluginExports& e, ExpectedHandles&) { e.DoorClose(); });
    // Beacon types that no map entry carries, with every field out of range.
    for (AtsBeaconData beacon :
         {AtsBeaconData{999, 0, 10.0f, 0}, AtsBeaconData{-1, kMin, nan, kMax},
          AtsBeaconData{kMin, kMax, inf, kMin}, AtsBeaconData{kMax, -1, -inf, -1}}) {
        add("SetBeaconData(" + std::to_string(beacon.Type) + ")",
            [beacon](PluginExports& e, ExpectedHandles&) { e.SetBeaconData(beacon); });
    }
    // Run in list order, the time jumps from kMin to kMax, a difference that does not fit in
    // int32_t. 1e308 is finite, but doubling it exceeds the largest double, about 1.8e308.
    for (AtsVehicleState state :
         {StateAt(100.0, 1000), StateAt(std::nan(""), kMin), StateAt(1e308, kMax),
          StateAt(-std::numeric_limits<double>::infinity(), 0)}) {
        add("Elapse(time " + std::to_string(state.Time) + ")",
            [state](PluginExports& e, ExpectedHandles&) {
                // Fresh zeroed arrays on each run keep one call's output from reaching the next.
                // The returned handles are dropped here.
                std::vector<int32_t> panel(256), sound(256);
                e.Elapse(state, panel.data(), sound.data());
            });
    }
    return calls;
}
