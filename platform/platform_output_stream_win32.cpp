/*
 * A stream owns one Windows handle, with nullptr for closed, and a move hands it on so that it is
 * closed once. CreateNew and OpenExisting store a handle only after a successful open, Write sends
 * the data in bounded pieces, and Close reports the system's error. The destructor drops that
 * error, so a caller who needs it must call Close first.
 */
#include <windows.h>

#include <algorithm>

#include "platform/platform_output_stream.h"
#include "platform/platform_text_utf.h"

PlatformOutputStream::~PlatformOutputStream() {
    std::string ignored;
    Close(ignored);
}

PlatformOutputStream::PlatformOutputStream(PlatformOutputStream&& other) noexcept
    : _handle(other._handle) {
    // Otherwise both objects would close the same handle.
    other._handle = nullptr;
}

PlatformOutputStream& PlatformOutputStream::operator=(PlatformOutputStream&& other) noexcept {
    if (this != &other) {
        std::string ignored;
        // The handle held so far would leak if it were overwritten without closing.
        Close(ignored);
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

PlatformOutputStream PlatformOutputStream::CreateNew(const std::string& path, std::string& error,
                                                     bool* exists) {
    PlatformOutputStream stream;
    HANDLE file = CreateFileW(PlatformTextUtf::Utf8ToWide(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Read right after the open, before another system call can replace the code.
    DWORD code = GetLastError();
    if (exists != nullptr)
        *exists = file == INVALID_HANDLE_VALUE &&
                  (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS);
    if (file == INVALID_HANDLE_VALUE) {
        error = PlatformTextUtf::SystemMessage(code);
        return stream;
    }
    // A failed open gives INVALID_HANDLE_VALUE, which is not null; storing it would make IsOpen
    // true.
    stream._handle = file;
    return stream;
}

PlatformOutputStream PlatformOutputStream::OpenExisting(const std::string& path,
                                                        std::string& error) {
    PlatformOutputStream stream;
    // FILE_APPEND_DATA without FILE_WRITE_DATA makes writes to a file land at its end.
    HANDLE file = CreateFileW(PlatformTextUtf::Utf8ToWide(path).c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = PlatformTextUtf::SystemMessage(GetLastError());
        return stream;
    }
    stream._handle = file;
    return stream;
}

bool PlatformOutputStream::IsOpen() const {
    return _handle != nullptr;
}

bool PlatformOutputStream::Write(const char* data, size_t size, std::string& error) {
    if (_handle == nullptr) {
        error = "not open";
        return false;
    }
    size_t done = 0;
    while (done < size) {
        // WriteFile counts in 32 bits, so a piece is at most 1,048,576 bytes: 2,500,000 bytes go
        // out as two full pieces and one of 402,848.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 20));
        DWORD n = 0;
        if (!WriteFile(static_cast<HANDLE>(_handle), data + done, chunk, &n, nullptr) || n == 0) {
            error = PlatformTextUtf::SystemMessage(GetLastError());
            return false;
        }
        // Counts what was really taken, so a short write continues at the first byte not yet
        // written.
        done += n;
    }
    return true;
}

bool PlatformOutputStream::Close(std::string& error) {
    if (_handle == nullptr) return true;
    HANDLE file = static_cast<HANDLE>(_handle);
    // Cleared first, so a later Close or the destructor finds the stream closed even when
    // CloseHandle fails.
    _handle = nullptr;
    if (CloseHandle(file)) return true;
    error = PlatformTextUtf::SystemMessage(GetLastError());
    return false;
}
