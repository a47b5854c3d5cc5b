// PluginExports: the sixteen host entry points of a plug-in library, loaded through the platform's
// own loader (PluginLibrary) and typed with the host's signatures and calling convention, so that a
// whole-system test calls the built library exactly as the host does.
//
// Owns the loaded library: the entry points stay valid for the object's life; destroying it
// unloads the library (its static data goes with it). Test thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/ats_host_entry_points.h"
#include "runtime/ats_host_interface.h"
#include "tests/plugin_library.h"

class PluginExports {
  public:
    // Loads the library at `path` (a UTF-8 path; under Wine a Linux absolute path works too).
    explicit PluginExports(const std::string& path);
    PluginExports(const PluginExports&) = delete;
    PluginExports& operator=(const PluginExports&) = delete;

    // True when the library loaded and every one of the sixteen names was found.
    bool IsComplete() const { return _missing.empty() && _library->IsLoaded(); }
    // Why IsComplete() is false: the loader's error or the names not found.
    std::string Problem() const { return _library->IsLoaded() ? _missing : _library->Error(); }

    // The sixteen calls, each through the entry point's address with the host's signature.
    void Load() const;
    void Dispose() const;
    int32_t GetPluginVersion() const;
    void SetVehicleSpec(AtsVehicleSpec vehicleSpec) const;
    void Initialize(int32_t initialHandlePosition) const;
    AtsHandles Elapse(AtsVehicleState vehicleState, int32_t* panel, int32_t* sound) const;
    void SetPower(int32_t handlePosition) const;
    void SetBrake(int32_t handlePosition) const;
    void SetReverser(int32_t handlePosition) const;
    void KeyDown(int32_t keyIndex) const;
    void KeyUp(int32_t keyIndex) const;
    void HornBlow(int32_t hornIndex) const;
    void DoorOpen() const;
    void DoorClose() const;
    void SetSignal(int32_t signalIndex) const;
    void SetBeaconData(AtsBeaconData beaconData) const;

  private:
    std::unique_ptr<PluginLibrary> _library;
    AtsHostEntryPoints _entry;
    std::string _missing;
};
