// KorvaneTestLibrary: one load of a built indicator library file, with its sixteen entry points,
// as a host would load it (LoadLibraryA on Windows, dlopen elsewhere). Test programs only.
//
// Loading runs the library's initialisation and its entry-point routine; Unload (or the
// destructor) runs them for the unload. The function pointers are valid until then.
#pragma once

#include <cstdint>
#include <string>

#include "notch/notch_host_records.h"
#include "platform/ats_calling_convention.h"

class KorvaneTestLibrary {
  public:
    // Loads the library at `path`; throws std::runtime_error when it does not load or lacks an
    // entry point.
    explicit KorvaneTestLibrary(const std::string& path);
    ~KorvaneTestLibrary();
    KorvaneTestLibrary(const KorvaneTestLibrary&) = delete;
    KorvaneTestLibrary& operator=(const KorvaneTestLibrary&) = delete;

    void Unload();

    void(ATS_CALL* Load)();
    void(ATS_CALL* Dispose)();
    int32_t(ATS_CALL* GetPluginVersion)();
    void(ATS_CALL* SetVehicleSpec)(AtsVehicleSpec);
    void(ATS_CALL* Initialize)(int32_t);
    AtsHandles(ATS_CALL* Elapse)(AtsVehicleState, int32_t*, int32_t*);
    void(ATS_CALL* SetPower)(int32_t);
    void(ATS_CALL* SetBrake)(int32_t);
    void(ATS_CALL* SetReverser)(int32_t);
    void(ATS_CALL* KeyDown)(int32_t);
    void(ATS_CALL* KeyUp)(int32_t);
    void(ATS_CALL* HornBlow)(int32_t);
    void(ATS_CALL* DoorOpen)();
    void(ATS_CALL* DoorClose)();
    void(ATS_CALL* SetSignal)(int32_t);
    void(ATS_CALL* SetBeaconData)(AtsBeaconData);

    // The extension of a built library on this platform (".dll", ".so").
    static std::string FileExtension();

  private:
    template <typename Function>
    void Resolve(Function& function, const char* name);

    void* _handle = nullptr;
};
