/*
 * Turns each caller's path into a POSIX one with NativePath, then does the work on a descriptor or
 * a stat that does not outlive the call. SystemMessage quotes the path as the caller wrote it, not
 * the converted one. Failures come back in the return value.
 */
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform_file.h"

namespace {

// The Windows path rules on POSIX: `\` becomes `/`, and trailing blanks and dots of the last
// component go (a component of dots only, "." or "..", keeps its meaning).
std::string NativePath(const std::string& path) {
    std::string result = path;
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    // Backslashes are already converted, so the last slash starts the last component whichever
    // separator was used.
    size_t start = result.find_last_of('/');
    start = start == std::string::npos ? 0 : start + 1;
    size_t end = result.size();
    while (end > start && (result[end - 1] == ' ' || result[end - 1] == '.')) --end;
    bool onlyDots = result.find_first_not_of('.', start) == std::string::npos;
    // "logs/pattern.csv  " has 18 characters and is cut to 16. A last component of blanks only
    // brings `end` down to `start` and is left as it is, so the path never shrinks to its folder.
    if (end > start && !onlyDots) result.resize(end);
    return result;
}

std::string SystemMessage(int error, const std::string& path) {
    return std::string(strerror(error)) + ": " + path;
}

}  // namespace

bool PlatformFile::AppendText(const std::string& path, const std::string& text) {
    int fd = open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // write may take only part of the text, so the loop goes on from `done`. Empty text skips it:
    // the file is still created and the result is true.
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    return done == text.size();
}

bool PlatformFile::FileExists(const std::string& path) {
    struct stat info {};
    if (stat(NativePath(path).c_str(), &info) != 0) return false;
    return !S_ISDIR(info.st_mode);
}

PlatformFile::ReadResult PlatformFile::ReadAllShared(const std::string& path) {
    ReadResult result;
    int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.ErrorMessage = SystemMessage(errno, path);
        return result;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.ErrorMessage = SystemMessage(errno, path);
            // A read that fails midway drops what it had, so a failed result never carries part of
            // a file.
            result.Bytes.clear();
            close(fd);
            return result;
        }
        result.Bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    result.Ok = true;
    return result;
}
