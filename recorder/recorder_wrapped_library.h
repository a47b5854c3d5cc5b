// RecorderWrappedLibrary: the plug-in a Recorder wraps: loaded from its own path, so that its own
// folder and settings are what it reads, apart from the Recorder's names (PlatformLibrary::
// OpenApart), with its sixteen entry points found by name. A missing entry point is null; the
// Recorder records that call and does not forward it.
//
// Created by the Recorder on the host's thread, at the first call of the simulator after the
// writer thread has started (never from the Recorder's own load routine); destroyed at Dispose,
// which unloads the library. The pointers stay valid for the object's life.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ats_calling_convention.h"
#include "runtime/ats_host_interface.h"
#include "trace/trace_sha256.h"

class RecorderWrappedLibrary {
  public:
    // Loads the library at `path`; IsLoaded() tells, Error() says why not.
    explicit RecorderWrappedLibrary(const std::string& path);
    ~RecorderWrappedLibrary();
    RecorderWrappedLibrary(const RecorderWrappedLibrary&) = delete;
    RecorderWrappedLibrary& operator=(const RecorderWrappedLibrary&) = delete;

    bool IsLoaded() const { return _library != nullptr; }
    const std::string& Error() const { return _error; }
    const std::string& Path() const { return _path; }
    // Bit i set: the i-th call of TraceCallNames is exported.
    uint32_t Exports() const { return _exports; }
    // The file's size and digest, read when it was loaded.
    uint64_t Size() const { return _size; }
    const TraceSha256::Digest& Sha256() const { return _sha256; }

    void(ATS_CALL* Load)() = nullptr;
    void(ATS_CALL* Dispose)() = nullptr;
    int32_t(ATS_CALL* GetPluginVersion)() = nullptr;
    void(ATS_CALL* SetVehicleSpec)(AtsVehicleSpec) = nullptr;
    void(ATS_CALL* Initialize)(int32_t) = nullptr;
    AtsHandles(ATS_CALL* Elapse)(AtsVehicleState, int32_t*, int32_t*) = nullptr;
    void(ATS_CALL* SetPower)(int32_t) = nullptr;
    void(ATS_CALL* SetBrake)(int32_t) = nullptr;
    void(ATS_CALL* SetReverser)(int32_t) = nullptr;
    void(ATS_CALL* KeyDown)(int32_t) = nullptr;
    void(ATS_CALL* KeyUp)(int32_t) = nullptr;
    void(ATS_CALL* HornBlow)(int32_t) = nullptr;
    void(ATS_CALL* DoorOpen)() = nullptr;
    void(ATS_CALL* DoorClose)() = nullptr;
    void(ATS_CALL* SetSignal)(int32_t) = nullptr;
    void(ATS_CALL* SetBeaconData)(AtsBeaconData) = nullptr;

  private:
    void Digest();

    void* _library = nullptr;
    std::string _path;
    std::string _error;
    uint32_t _exports = 0;
    uint64_t _size = 0;
    TraceSha256::Digest _sha256{};
};
