// HostPluginLibrary: one loaded plug-in library and its sixteen entry points, found by name.
//
// The scenario runner and the check create one per run, after the vehicle folder is assembled,
// and call the entry points in the host's order; nothing here checks that order. A plug-in may
// leave out any entry point but Elapse, as many plug-ins export only the calls they use: the
// pointer of a missing one is null, and the caller skips that call. Before loading, the file's
// header is read, so that a library of the other width or platform gets a message saying which
// atshost to use instead of the loader's error number.
//
// Host thread only. The function pointers stay valid as long as the object; it unloads the
// library when destroyed. Neither copyable nor movable: it owns the loaded library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ats_errors.h"
#include "runtime/ats_host_entry_points.h"

// Marks a function that calls a plug-in's entry points. The plug-in declares its records with
// types of its own (same layout, other names), so the sanitizer's check that a call matches the
// callee's C++ type does not apply across this boundary; the interface binds by layout.
#if defined(__clang__)
#define HOST_CALLS_PLUGIN __attribute__((no_sanitize("function")))
#else
#define HOST_CALLS_PLUGIN
#endif

// A plug-in that cannot be loaded, or that lacks Elapse or all sixteen entry points.
// NotForThisHost: the file is a library of another platform or width, or no plug-in of this
// interface at all (no Elapse), so a folder's check lists it and goes on.
class HostPluginLoadError : public AtsError {
  public:
    explicit HostPluginLoadError(const std::string& message, bool notForThisHost = false)
        : AtsError(message), NotForThisHost(notForThisHost) {}
    bool NotForThisHost;
};

class HostPluginLibrary : public AtsHostEntryPoints {
  public:
    // Loads the library at `path` (the copy in the vehicle folder) and looks up every export.
    // Messages name `givenPath`, the file the user gave, never the copy. Throws
    // HostPluginLoadError when the file is no library of this platform and width (saying which
    // atshost loads it), when the loader refuses it (with the platform's reason), and when it
    // lacks Elapse or every export (the library is unloaded again).
    HostPluginLibrary(const std::string& path, const std::string& givenPath);

    // The kind of library a file holds, read from its header.
    enum class BinaryKind { Unknown, Windows32, Windows64, WindowsOther, Elf32, Elf64 };
    static BinaryKind KindOf(const std::string& bytes);
    // What is wrong with loading a library of `kind` into this host, or empty when nothing is.
    static std::string WrongKindMessage(BinaryKind kind, const std::string& givenPath);

    // A Recorder that refuses its load (on Windows, from its load routine) writes why into the
    // Recorder.log beside it, and the loader reports only an error number: the refusals ("; "
    // between them) in what the log gained after its first `before` bytes, or empty. At most
    // kMostRefusalBytes of the gain are read, whatever the log has grown to: a refusal line, or
    // the part of it, past that bound is not read.
    static constexpr size_t kMostRefusalBytes = 64 * 1024;  // 64 KiB, 65,536 bytes
    static std::string RecorderRefusals(const std::string& log, uint64_t before);

    // The exports the plug-in lacks, in the order of the interface's table; their calls are
    // skipped.
    const std::vector<std::string>& Missing() const { return _missing; }
    ~HostPluginLibrary();
    HostPluginLibrary(const HostPluginLibrary&) = delete;
    HostPluginLibrary& operator=(const HostPluginLibrary&) = delete;

  private:
    void* _library = nullptr;
    std::vector<std::string> _missing;
};
