/*
 * A stream owns one file descriptor, -1 meaning none, and a move hands it on so that it is closed
 * once. CreateNew or OpenExisting fills it, Write loops until all bytes are out, and Close reports
 * the system's last error. The destructor drops that error, so a caller who needs it must call
 * Close first. Write leaves SIGPIPE ignored for the whole process.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform_output_stream.h"

PlatformOutputStream::~PlatformOutputStream() {
    std::string ignored;
    Close(ignored);
}

PlatformOutputStream::PlatformOutputStream(PlatformOutputStream&& other) noexcept : _fd(other._fd) {
    // Otherwise both objects would close the same descriptor.
    other._fd = -1;
}

PlatformOutputStream& PlatformOutputStream::operator=(PlatformOutputStream&& other) noexcept {
    if (this != &other) {
        std::string ignored;
        // The descriptor held so far would leak if it were overwritten without closing.
        Close(ignored);
        _fd = other._fd;
        other._fd = -1;
    }
    return *this;
}

PlatformOutputStream PlatformOutputStream::CreateNew(const std::string& path, std::string& error,
                                                     bool* exists) {
    PlatformOutputStream stream;
    stream._fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (stream._fd < 0) error = strerror(errno);
    if (exists != nullptr) *exists = stream._fd < 0 && errno == EEXIST;
    return stream;
}

PlatformOutputStream PlatformOutputStream::OpenExisting(const std::string& path,
                                                        std::string& error) {
    PlatformOutputStream stream;
    stream._fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (stream._fd < 0) {
        // ENXIO is what a non-blocking open for writing gives on a FIFO without a reader.
        error = errno == ENXIO ? "no program reads from it" : strerror(errno);
        return stream;
    }
    // Opened without waiting; written with waiting, as a pipe's reader takes its time.
    int flags = fcntl(stream._fd, F_GETFL);
    // With O_NONBLOCK left on, a full pipe would give EAGAIN, which Write reports as a failure.
    if (flags >= 0) fcntl(stream._fd, F_SETFL, flags & ~O_NONBLOCK);
    return stream;
}

bool PlatformOutputStream::IsOpen() const {
    return _fd >= 0;
}

bool PlatformOutputStream::Write(const char* data, size_t size, std::string& error) {
    if (_fd < 0) {
        error = "not open";
        return false;
    }
    // A pipe whose reader is gone answers EPIPE instead of ending the program.
    signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(_fd, data + done, size - done);
        // A signal arrived before any byte was written, so the same piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? strerror(errno) : "nothing was written";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PlatformOutputStream::Close(std::string& error) {
    if (_fd < 0) return true;
    int fd = _fd;
    // Cleared before close, so a failed close is not repeated on a number the system may have
    // given out again.
    _fd = -1;
    if (close(fd) == 0) return true;
    error = strerror(errno);
    return false;
}
