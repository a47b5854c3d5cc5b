/*
 * Prepares a private copy of the library, drives it through a scripted run and computes the panel
 * that run should leave. The constructor does not load anything, so LoadLibrary must come before
 * any call that reaches the exports. Handle positions go to the expectation model as well as to
 * the library, and DriveOneRun compares the two after one frame.
 */
#include "tests/korvane_vehicle.h"

#include <gtest/gtest.h>

#include <filesystem>

KorvaneVehicle::KorvaneVehicle(const std::string& builtLibrary)
    : _savedCurrent(std::filesystem::current_path()) {
    std::string name = std::filesystem::u8path(builtLibrary).filename().u8string();
    _copy = _folder.CopyLibrary(builtLibrary, name);
    std::filesystem::current_path(_folder.Path());
}

KorvaneVehicle::~KorvaneVehicle() {
    // Windows cannot delete a loaded library or a current folder, so both are let go before
    // _folder is destroyed after this body. The error code keeps a failed restore from throwing
    // out of the destructor.
    _exports.reset();
    std::error_code ignored;
    std::filesystem::current_path(_savedCurrent, ignored);
}

std::string KorvaneVehicle::SettingsText(const Settings& s) {
    return "[DATA]\r\nPowerPanel       =" + std::to_string(s.PowerPanel) +
           "\r\nBrakePanel       =" + std::to_string(s.BrakePanel) +
           "\r\nReverserPanel    =" + std::to_string(s.ReverserPanel) +
           "\r\nHoldingSpeedNotchCount=" + std::to_string(s.HoldingSpeedNotchCount) +
           "\r\nNotchLag         =" + std::to_string(s.NotchLag) + "\r\n";
}

void KorvaneVehicle::LoadLibrary() {
    // The new object is built before an old one is released, so call UnloadLibrary first for a
    // fresh load.
    _exports = std::make_unique<PluginExports>(_copy);
}

void KorvaneVehicle::UnloadLibrary() {
    _exports.reset();
}

void KorvaneVehicle::SetPower(int32_t position) {
    _expected.OnSetPower(position);
    _exports->SetPower(position);
}

void KorvaneVehicle::SetBrake(int32_t position) {
    _expected.OnSetBrake(position);
    _exports->SetBrake(position);
}

void KorvaneVehicle::SetReverser(int32_t position) {
    _expected.OnSetReverser(position);
    _exports->SetReverser(position);
}

AtsHandles KorvaneVehicle::Elapse(int32_t time, std::vector<int32_t>& panel,
                                  std::vector<int32_t>& sound) {
    // assign also resizes, so the vectors may arrive empty or still filled from an earlier frame.
    panel.assign(ArrayLength, Sentinel);
    sound.assign(ArrayLength, Sentinel);
    AtsVehicleState state{};
    state.Time = time;
    return _exports->Elapse(state, panel.data(), sound.data());
}

std::vector<int32_t> KorvaneVehicle::DriveOneRun() {
    _exports->Load();
    _exports->SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    SetPower(3);
    SetBrake(2);
    SetReverser(-1);
    _exports->Initialize(0);
    std::vector<int32_t> panel, sound;
    AtsHandles handles = Elapse(1, panel, sound);
    EXPECT_TRUE(ExpectedHandles::Same(handles, _expected.Driver()))
        << ExpectedHandles::Describe(handles) << " instead of the driver's "
        << ExpectedHandles::Describe(_expected.Driver());
    EXPECT_EQ(sound, std::vector<int32_t>(ArrayLength, Sentinel)) << "a sound slot was written";
    _exports->Dispose();
    return panel;
}

std::vector<int32_t> KorvaneVehicle::ExpectedPanel(const Settings& s) {
    std::vector<int32_t> panel(ArrayLength, Sentinel);
    // Slots outside 0 to 255 are skipped: Defaults, with -1 for all three, leaves only sentinels.
    // If settings share a slot, the last one shown wins.
    auto show = [&](int32_t slot, int32_t value) {
        if (slot >= 0 && slot < ArrayLength) panel[slot] = value;
    };
    // Unsigned addition wraps where signed would overflow: a count of 2147483647 gives
    // -2147483646.
    show(s.PowerPanel, static_cast<int32_t>(3u + static_cast<uint32_t>(s.HoldingSpeedNotchCount)));
    show(s.BrakePanel, 2);
    show(s.ReverserPanel, 0);
    return panel;
}
