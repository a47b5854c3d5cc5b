// MiravelVehicle: the built Miravel library, copied into a TestVehicleFolder of its own with its
// settings files, loaded through the platform's loader and driven through its sixteen exports as a
// host drives it. Every handle call is also fed to an ExpectedHandles, so a test can ask whether an
// Elapse answered one of the records the rules allow; every Elapse gets panel and sound arrays
// filled with a sentinel, so a test sees exactly which slots the plug-in wrote.
//
// The log goes to the folder's log file (MIRAVEL_LOG is set before the library is loaded and
// again before every Load). Test thread only; the library is unloaded, then the folder removed,
// when the object is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/expected_handles.h"
#include "tests/plugin_exports.h"
#include "tests/test_vehicle_folder.h"

class MiravelVehicle {
  public:
    static constexpr int32_t Sentinel = 0x5EED5EED;
    static constexpr int ArrayLength = 256;
    // The vehicle that DriveOneRun presents: 8 brake notches (emergency 9), 5 power notches.
    static constexpr AtsVehicleSpec TestVehicleSpec{8, 5, 1, 6, 10};

    // `builtLibrary`: the path of the library the build produced (copied, never loaded in place).
    explicit MiravelVehicle(const std::string& builtLibrary);
    MiravelVehicle(const MiravelVehicle&) = delete;
    MiravelVehicle& operator=(const MiravelVehicle&) = delete;

    TestVehicleFolder& Folder() { return _folder; }
    PluginExports& Exports() { return *_exports; }
    ExpectedHandles& Expected() { return _expected; }
    // The library's file name, which is also the default section of its parameter file.
    const std::string& LibraryName() const { return _libraryName; }

    // PluginParameters.txt naming pattern.csv, and a five-row stop pattern.
    void WriteGoodFiles();
    std::string GoodParameters() const;
    static std::string GoodPattern();

    // Host calls, recorded in Expected() where they move a handle or present a vehicle.
    void Load();
    void Dispose() { _exports->Dispose(); }
    void SetVehicleSpec(const AtsVehicleSpec& vehicleSpec);
    void SetPower(int32_t position);
    void SetBrake(int32_t position);
    void SetReverser(int32_t position);

    struct Frame {
        AtsHandles Handles{};
        std::vector<int32_t> Panel;
        std::vector<int32_t> Sound;
        // Indices of the slots that no longer hold the sentinel.
        std::vector<int> PanelWritten() const;
        std::vector<int> SoundWritten() const;
    };
    Frame Elapse(const AtsVehicleState& state);
    Frame Elapse(int32_t time, double location = 0.0);

    // Load, present TestVehicleSpec, start a run, driver at power 3 and reverser forward, two
    // frames; returns the second frame. Used wherever a test asks "does Miravel work with these
    // files".
    Frame DriveOneRun();

    // Lines a contained error wrote ("<Export>: <message>") since the log offset `offset`.
    std::vector<std::string> ErrorLinesSince(std::uintmax_t offset) const;

  private:
    TestVehicleFolder _folder;
    std::string _libraryName;
    std::unique_ptr<PluginExports> _exports;
    ExpectedHandles _expected{true};
};
