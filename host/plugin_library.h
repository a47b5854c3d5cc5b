// HostPluginLibrary: one loaded plug-in library and its sixteen entry points, found by name.
//
// The scenario runner creates one per run, after it has assembled the vehicle folder, and calls
// the entry points in the host's order; nothing here checks that order. Host thread only. The
// function pointers stay valid as long as the object; it unloads the library when destroyed.
// Neither copyable nor movable: it owns the loaded library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ats_calling_convention.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_host_interface.h"

// Marks a function that calls a plug-in's entry points. The plug-in declares its records with
// types of its own (same layout, other names), so the sanitizer's check that a call matches the
// callee's C++ type does not apply across this boundary; the interface binds by layout.
#if defined(__clang__)
#define HOST_CALLS_PLUGIN __attribute__((no_sanitize("function")))
#else
#define HOST_CALLS_PLUGIN
#endif

// A plug-in that cannot be loaded or lacks an export.
class HostPluginLoadError : public AtsError {
  public:
    using AtsError::AtsError;
};

class HostPluginLibrary {
  public:
    using LoadFunction = void(ATS_CALL*)();
    using DisposeFunction = void(ATS_CALL*)();
    using GetPluginVersionFunction = int32_t(ATS_CALL*)();
    using SetVehicleSpecFunction = void(ATS_CALL*)(AtsVehicleSpec);
    using InitializeFunction = void(ATS_CALL*)(int32_t);
    using ElapseFunction = AtsHandles(ATS_CALL*)(AtsVehicleState, int32_t*, int32_t*);
    using IntFunction = void(ATS_CALL*)(int32_t);
    using VoidFunction = void(ATS_CALL*)();
    using SetBeaconDataFunction = void(ATS_CALL*)(AtsBeaconData);

    // The export names, in the order of the interface's table.
    static const std::vector<std::string>& ExportNames();

    // Loads the library at `path` and looks up every export. Throws HostPluginLoadError with the
    // platform's reason when the library cannot be loaded, or naming every missing export (the
    // library is unloaded again) when one or more are absent.
    explicit HostPluginLibrary(const std::string& path);
    ~HostPluginLibrary();
    HostPluginLibrary(const HostPluginLibrary&) = delete;
    HostPluginLibrary& operator=(const HostPluginLibrary&) = delete;

    LoadFunction Load = nullptr;
    DisposeFunction Dispose = nullptr;
    GetPluginVersionFunction GetPluginVersion = nullptr;
    SetVehicleSpecFunction SetVehicleSpec = nullptr;
    InitializeFunction Initialize = nullptr;
    ElapseFunction Elapse = nullptr;
    IntFunction SetPower = nullptr;
    IntFunction SetBrake = nullptr;
    IntFunction SetReverser = nullptr;
    IntFunction KeyDown = nullptr;
    IntFunction KeyUp = nullptr;
    IntFunction HornBlow = nullptr;
    VoidFunction DoorOpen = nullptr;
    VoidFunction DoorClose = nullptr;
    IntFunction SetSignal = nullptr;
    SetBeaconDataFunction SetBeaconData = nullptr;

  private:
    void* _library = nullptr;
};
