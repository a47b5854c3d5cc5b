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

#include "platform/ats_calling_convention.h"
#include "runtime/ats_host_interface.h"
#include "tests/plugin_library.h"

class PluginExports {
  public:
    using VoidFn = void(ATS_CALL*)();
    using VersionFn = int32_t(ATS_CALL*)();
    using IntFn = void(ATS_CALL*)(int32_t);
    using SpecFn = void(ATS_CALL*)(AtsVehicleSpec);
    using ElapseFn = AtsHandles(ATS_CALL*)(AtsVehicleState, int32_t*, int32_t*);
    using BeaconFn = void(ATS_CALL*)(AtsBeaconData);

    // Loads the library at `path` (a UTF-8 path; under Wine a Linux absolute path works too).
    explicit PluginExports(const std::string& path);
    PluginExports(const PluginExports&) = delete;
    PluginExports& operator=(const PluginExports&) = delete;

    // True when the library loaded and every one of the sixteen names was found.
    bool IsComplete() const { return _missing.empty() && _library->IsLoaded(); }
    // Why IsComplete() is false: the loader's error or the names not found.
    std::string Problem() const { return _library->IsLoaded() ? _missing : _library->Error(); }

    VoidFn Load = nullptr;
    VoidFn Dispose = nullptr;
    VersionFn GetPluginVersion = nullptr;
    SpecFn SetVehicleSpec = nullptr;
    IntFn Initialize = nullptr;
    ElapseFn Elapse = nullptr;
    IntFn SetPower = nullptr;
    IntFn SetBrake = nullptr;
    IntFn SetReverser = nullptr;
    IntFn KeyDown = nullptr;
    IntFn KeyUp = nullptr;
    IntFn HornBlow = nullptr;
    VoidFn DoorOpen = nullptr;
    VoidFn DoorClose = nullptr;
    IntFn SetSignal = nullptr;
    BeaconFn SetBeaconData = nullptr;

  private:
    template <class F>
    void Find(F& slot, const char* name);

    std::unique_ptr<PluginLibrary> _library;
    std::string _missing;
};
