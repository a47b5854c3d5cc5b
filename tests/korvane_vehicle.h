// KorvaneVehicle: the built Korvane library, copied into a TestVehicleFolder of its own beside its
// settings file "Korvane.ini", and loaded and unloaded through the platform's loader as a host does
// it, so that every load runs the library's entry-point routine on the files the test laid out.
// The folder is made the current folder for the object's life, so "./ATS.ini", which the library
// reads while it initialises, is the folder's too.
//
// Test thread only. The library is unloaded before the folder is removed and the previous current
// folder restored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/expected_handles.h"
#include "tests/plugin_exports.h"
#include "tests/test_vehicle_folder.h"

class KorvaneVehicle {
  public:
    static constexpr int32_t Sentinel = 0x5EED5EED;
    static constexpr int ArrayLength = 256;

    // The five settings, in the order of the file's keys.
    struct Settings {
        int32_t PowerPanel, BrakePanel, ReverserPanel, HoldingSpeedNotchCount, NotchLag;
    };
    static constexpr Settings Defaults{-1, -1, -1, 0, 100};
    static constexpr Settings Good{10, 11, 12, 0, 100};

    explicit KorvaneVehicle(const std::string& builtLibrary);
    ~KorvaneVehicle();
    KorvaneVehicle(const KorvaneVehicle&) = delete;
    KorvaneVehicle& operator=(const KorvaneVehicle&) = delete;

    TestVehicleFolder& Folder() { return _folder; }
    ExpectedHandles& Expected() { return _expected; }
    static std::string SettingsText(const Settings& settings);

    // Loads the copy (running its entry point), or unloads it (running it once more).
    void LoadLibrary();
    void UnloadLibrary();
    bool IsLoaded() const { return _exports != nullptr; }
    PluginExports& Exports() { return *_exports; }

    void SetPower(int32_t position);
    void SetBrake(int32_t position);
    void SetReverser(int32_t position);

    // One Elapse with sentinel-filled arrays; `panel` and `sound` receive them.
    AtsHandles Elapse(int32_t time, std::vector<int32_t>& panel, std::vector<int32_t>& sound);

    // A run as a host makes one: Load, a vehicle, power 3, brake 2, reverser backward, a start of a
    // run (which makes the notches show at once, whatever the lag) and one frame. Returns the panel
    // of that frame; fails the test when the handles were not passed through or a sound slot or a
    // panel slot the settings do not name was written.
    std::vector<int32_t> DriveOneRun();

    // The panel that DriveOneRun must show with `settings` in force.
    static std::vector<int32_t> ExpectedPanel(const Settings& settings);

  private:
    TestVehicleFolder _folder;
    std::filesystem::path _savedCurrent;
    std::string _copy;
    std::unique_ptr<PluginExports> _exports;
    ExpectedHandles _expected{false};
};
