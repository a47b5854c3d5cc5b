// PlatformOutputStream: one output of the host being written in pieces: a new file (the
// temporary file beside an output's target, renamed onto it when complete) or an existing
// character device or pipe that the output is written through to (/dev/null, /dev/stdout, a
// shell's >(...), NUL, CON).
//
// Used by OutputFile. Paths are UTF-8 (wide-character calls on Windows). One thread at a time;
// the handle is closed when the object goes. Movable, not copyable.
#pragma once

#include <cstddef>
#include <string>

class PlatformOutputStream {
  public:
    PlatformOutputStream() = default;
    ~PlatformOutputStream();
    PlatformOutputStream(PlatformOutputStream&& other) noexcept;
    PlatformOutputStream& operator=(PlatformOutputStream&& other) noexcept;
    PlatformOutputStream(const PlatformOutputStream&) = delete;
    PlatformOutputStream& operator=(const PlatformOutputStream&) = delete;

    // Creates the new file `path`; fails when anything is there already (a link included), so
    // nothing is ever overwritten. On failure the stream is closed and `error` holds the
    // system's reason; `exists` tells a name that is taken from other failures.
    static PlatformOutputStream CreateNew(const std::string& path, std::string& error,
                                          bool* exists = nullptr);

    // Opens what is at `path` for writing at its end, neither creating nor truncating it, and
    // without waiting: a FIFO that no program reads fails at once instead of hanging.
    static PlatformOutputStream OpenExisting(const std::string& path, std::string& error);

    bool IsOpen() const;

    // Writes all `size` bytes; false when the system refuses (a full disk, a closed pipe), with
    // `error` set.
    bool Write(const char* data, size_t size, std::string& error);

    // Closes the stream; false when the system reports that what was written did not arrive.
    bool Close(std::string& error);

  private:
#if defined(_WIN32)
    void* _handle = nullptr;  // HANDLE, nullptr when closed
#else
    int _fd = -1;
#endif
};
