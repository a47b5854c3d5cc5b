/*
 * Owns one Windows file handle, with nullptr meaning closed, and passes it on by move so that one
 * object at a time closes it. The factory methods store a handle only after CreateFileW has
 * succeeded; otherwise they return a closed stream and fill `error`. Reads carry their own offset,
 * while writes follow the handle's file pointer. Large transfers are split into pieces because the
 * API counts bytes in 32 bits.
 */
#include <windows.h>

#include <utility>

#include "platform/platform_file_stream.h"
#include "platform/platform_text_utf.h"

namespace {

// The system's message for the last error, with the path.
std::string Reason(const std::string& path) {
    return path + ": " + PlatformTextUtf::SystemMessage(GetLastError());
}

}  // namespace

PlatformFileStream::~PlatformFileStream() {
    Close();
}

// The source is left with nullptr, so its destructor does not close the handle that now belongs
// here.
PlatformFileStream::PlatformFileStream(PlatformFileStream&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)), _path(std::move(other._path)) {}

PlatformFileStream& PlatformFileStream::operator=(PlatformFileStream&& other) noexcept {
    // Without this test a self-move would close the handle and then keep nullptr.
    if (this != &other) {
        Close();
        _handle = std::exchange(other._handle, nullptr);
        _path = std::move(other._path);
    }
    return *this;
}

PlatformFileStream PlatformFileStream::OpenForReading(const std::string& path, std::string& error) {
    PlatformFileStream stream;
    // Sharing deletion lets another program delete or rename the file while it is being read;
    // CurrentStatus is how the holder learns of it.
    HANDLE file = CreateFileW(PlatformTextUtf::Utf8ToWide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW signals failure with INVALID_HANDLE_VALUE, which is not null. Stored in
    // `_handle`, it would make IsOpen report an open stream.
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(path);
        return stream;
    }
    stream._handle = file;
    stream._path = path;
    return stream;
}

PlatformFileStream PlatformFileStream::CreateNew(const std::string& path, std::string& error) {
    PlatformFileStream stream;
    // CREATE_NEW makes the check for an existing file and the creation one step. Sharing only
    // reads keeps other programs from writing to, deleting or renaming the file while this stream
    // is open.
    HANDLE file = CreateFileW(PlatformTextUtf::Utf8ToWide(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(path);
        return stream;
    }
    stream._handle = file;
    stream._path = path;
    return stream;
}

bool PlatformFileStream::IsOpen() const {
    return _handle != nullptr;
}

uint64_t PlatformFileStream::Size() const {
    LARGE_INTEGER size{};
    if (_handle == nullptr || !GetFileSizeEx(static_cast<HANDLE>(_handle), &size)) return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

std::optional<PlatformFileStream::Status> PlatformFileStream::CurrentStatus() const {
    FILE_STANDARD_INFO info{};
    if (_handle == nullptr || !GetFileInformationByHandleEx(static_cast<HANDLE>(_handle),
                                                            FileStandardInfo, &info, sizeof info)) {
        return std::nullopt;
    }
    // Deleted while open (the handles share deletion): the name goes once the last handle
    // closes (DeletePending), or at once where the system removes names the POSIX way.
    return Status{static_cast<uint64_t>(info.EndOfFile.QuadPart),
                  info.DeletePending != FALSE || info.NumberOfLinks == 0};
}

size_t PlatformFileStream::ReadAt(uint64_t offset, void* buffer, size_t size) const {
    if (_handle == nullptr) return 0;
    size_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const uint64_t position = offset + done;
        // The 64-bit position travels in two halves: 0x100000010 becomes Offset 0x10 and
        // OffsetHigh 1.
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        // At most 256 MiB per call. Casting the whole remainder instead would lose its high bits:
        // 0x100000000 would become 0.
        DWORD piece = static_cast<DWORD>(size - done > 0x10000000 ? 0x10000000 : size - done);
        DWORD read = 0;
        // With an explicit offset the end of the file can show up as a failed call rather than as
        // 0 bytes. Both end the loop, and the bytes already read are still returned.
        if (!ReadFile(static_cast<HANDLE>(_handle), static_cast<char*>(buffer) + done, piece, &read,
                      &at) ||
            read == 0) {
            break;
        }
        done += read;
    }
    return done;
}

bool PlatformFileStream::Write(const void* data, size_t size, std::string* error) {
    size_t done = 0;
    while (_handle != nullptr && done < size) {
        DWORD piece = static_cast<DWORD>(size - done > 0x10000000 ? 0x10000000 : size - done);
        DWORD written = 0;
        // No offset is given, so each piece lands at the file pointer, which starts at 0 in a new
        // file and moves on by what was written.
        if (!WriteFile(static_cast<HANDLE>(_handle), static_cast<const char*>(data) + done, piece,
                       &written, nullptr) ||
            written == 0) {
            if (error != nullptr) *error = PlatformTextUtf::SystemMessage(GetLastError());
            return false;
        }
        done += written;
    }
    return _handle != nullptr;
}

std::string PlatformFileStream::FinalPath() const {
    if (_handle == nullptr) return _path;
    wchar_t buffer[4096];
    DWORD length = GetFinalPathNameByHandleW(static_cast<HANDLE>(_handle), buffer, 4096,
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, so 4096 or more means there is no usable text.
    if (length == 0 || length >= 4096) return _path;
    std::wstring path(buffer, length);
    // The system's form carries the long-path prefix "\\?\"; people read the path without it.
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        // The network form is tested first because it also begins with the shorter prefix.
        // Dropping 8 characters from "\\?\UNC\server\share" leaves "server\share", which gets its
        // two leading backslashes back.
        path = L"\\\\" + path.substr(8);
    } else if (path.rfind(L"\\\\?\\", 0) == 0) {
        path = path.substr(4);
    }
    return PlatformTextUtf::WideToUtf8(path);
}

void PlatformFileStream::Close() {
    if (_handle != nullptr) CloseHandle(static_cast<HANDLE>(_handle));
    _handle = nullptr;
}
