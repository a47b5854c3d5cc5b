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

#include "runtime/ats_host_entry_points.h"
#include "trace/trace_sha256.h"

class RecorderWrappedLibrary : public AtsHostEntryPoints {
  public:
    // Loads the library at `path`; IsLoaded() tells, Error() says why not.
    explicit RecorderWrappedLibrary(const std::string& path);
    ~RecorderWrappedLibrary();
    RecorderWrappedLibrary(const RecorderWrappedLibrary&) = delete;
    RecorderWrappedLibrary& operator=(const RecorderWrappedLibrary&) = delete;

    bool IsLoaded() const { return _library != nullptr; }
    const std::string& Error() const { return _error; }
    const std::string& Path() const { return _path; }
    // Bit i set: the i-th call of AtsHostEntryPointNames (and TraceCallNames) is exported.
    uint32_t Exports() const { return _exports; }
    // The file's size and digest, read when it was loaded.
    uint64_t Size() const { return _size; }
    const TraceSha256::Digest& Sha256() const { return _sha256; }

  private:
    void Digest();

    void* _library = nullptr;
    std::string _path;
    std::string _error;
    uint32_t _exports = 0;
    uint64_t _size = 0;
    TraceSha256::Digest _sha256{};
};
