// PlatformFileStream: one open file, read or written in pieces, for data too large to hold whole
// (a trace that a recorder appends to for hours, a trace that a replay reads block by block).
//
// Created by the trace writer (the Recorder's writer thread), the trace reader and the follower
// of a plug-in's log file. Paths are
// UTF-8 (wide-character calls on Windows). One thread at a time per object; the handle is closed
// when the object is destroyed. Movable, not copyable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class PlatformFileStream {
  public:
    PlatformFileStream() = default;
    ~PlatformFileStream();
    PlatformFileStream(PlatformFileStream&& other) noexcept;
    PlatformFileStream& operator=(PlatformFileStream&& other) noexcept;
    PlatformFileStream(const PlatformFileStream&) = delete;
    PlatformFileStream& operator=(const PlatformFileStream&) = delete;

    // Opens an existing file for reading, shared with writers (a trace still being written can
    // be read). On failure the stream is closed and `error` holds the system's reason.
    static PlatformFileStream OpenForReading(const std::string& path, std::string& error);

    // Creates a new file for writing; fails when a file of that name is there already, so that
    // nothing is ever overwritten. Other programs may read it meanwhile.
    static PlatformFileStream CreateNew(const std::string& path, std::string& error);

    bool IsOpen() const;

    // The file's size in bytes now (0 when closed).
    uint64_t Size() const;

    // The file's size and whether it still has its name, in one call on the open handle (no path
    // is looked up), for following a file that another program writes.
    struct Status {
        uint64_t Size = 0;
        // The file was deleted, or another renamed over its name, while this stream held it:
        // what the stream reads is no longer what the path names.
        bool Removed = false;
    };
    // Nothing when the stream is closed or the system cannot say.
    std::optional<Status> CurrentStatus() const;

    // Reads up to `size` bytes at `offset` into `buffer`; returns how many were read (fewer at
    // the end of the file, 0 on failure).
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) const;

    // Appends `size` bytes at the end of what this stream wrote; false when the system refuses
    // (a full disk), with `error` set. No allocation: called by a writer thread in steady state.
    bool Write(const void* data, size_t size, std::string* error = nullptr);

    // The path the system actually opened, which may differ from the one given (Windows
    // redirects writes under protected folders); the given path when the system cannot say.
    std::string FinalPath() const;

    void Close();

  private:
#if defined(_WIN32)
    void* _handle = nullptr;  // HANDLE, nullptr when closed
#else
    int _fd = -1;
#endif
    std::string _path;
};
