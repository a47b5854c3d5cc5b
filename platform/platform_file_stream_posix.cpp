/*
 * Owns one POSIX descriptor, with -1 meaning closed, and passes it on by move so that one object
 * at a time closes it. The two factory methods return a closed stream and fill `error` when they
 * fail, and the other methods accept a closed stream. Reads carry their own offset, while writes
 * follow the descriptor's position.
 */
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/platform_file_stream.h"

PlatformFileStream::~PlatformFileStream() {
    Close();
}

// The source is left at -1, so its destructor does not close the descriptor that now belongs here.
PlatformFileStream::PlatformFileStream(PlatformFileStream&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _path(std::move(other._path)) {}

PlatformFileStream& PlatformFileStream::operator=(PlatformFileStream&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep -1.
    if (this != &other) {
        Close();
        _fd = std::exchange(other._fd, -1);
        _path = std::move(other._path);
    }
    return *this;
}

PlatformFileStream PlatformFileStream::OpenForReading(const std::string& path, std::string& error) {
    PlatformFileStream stream;
    stream._fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (stream._fd < 0) {
        error = path + ": " + std::strerror(errno);
        return stream;
    }
    struct stat info {};
    // POSIX lets a folder be opened for reading, so it is refused here. If fstat itself fails,
    // `info` is still zeroed, the folder test is false and errno supplies the reason.
    if (fstat(stream._fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        error = path + ": " + (S_ISDIR(info.st_mode) ? "is a folder" : std::strerror(errno));
        stream.Close();
        return stream;
    }
    stream._path = path;
    return stream;
}

PlatformFileStream PlatformFileStream::CreateNew(const std::string& path, std::string& error) {
    PlatformFileStream stream;
    stream._fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (stream._fd < 0) {
        error = path + ": " + std::strerror(errno);
    } else {
        stream._path = path;
    }
    return stream;
}

bool PlatformFileStream::IsOpen() const {
    return _fd >= 0;
}

uint64_t PlatformFileStream::Size() const {
    struct stat info {};
    if (_fd < 0 || fstat(_fd, &info) != 0) return 0;
    return static_cast<uint64_t>(info.st_size);
}

std::optional<PlatformFileStream::Status> PlatformFileStream::CurrentStatus() const {
    struct stat info {};
    if (_fd < 0 || fstat(_fd, &info) != 0) return std::nullopt;
    // A file whose last name went (unlinked, or another renamed over it) has no links left.
    return Status{static_cast<uint64_t>(info.st_size), info.st_nlink == 0};
}

size_t PlatformFileStream::ReadAt(uint64_t offset, void* buffer, size_t size) const {
    if (_fd < 0) return 0;
    size_t done = 0;
    while (done < size) {
        // pread leaves the descriptor's position alone. For 50 bytes at offset 100, a first piece
        // of 30 makes the next call ask for 20 at 130.
        ssize_t n = pread(_fd, static_cast<char*>(buffer) + done, size - done,
                          static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool PlatformFileStream::Write(const void* data, size_t size, std::string* error) {
    size_t done = 0;
    while (_fd >= 0 && done < size) {
        ssize_t n = write(_fd, static_cast<const char*>(data) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            if (error != nullptr) *error = std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return _fd >= 0;
}

std::string PlatformFileStream::FinalPath() const {
    char resolved[PATH_MAX];
    if (_fd >= 0 && realpath(_path.c_str(), resolved) != nullptr) return resolved;
    return _path;
}

void PlatformFileStream::Close() {
    if (_fd >= 0) close(_fd);
    // Marking the stream closed makes a second Close harmless, as when the destructor follows an
    // explicit one.
    _fd = -1;
}
