/*
 * Works on folders and whole files through POSIX calls, with each method opening and closing its
 * own descriptors. Copy is built from ReadFile and WriteFile, while CopyAtMost and ReadAtMost
 * stream through a fixed buffer and stop at a bound. Type checks that guard a read are made on the
 * open descriptor, so the file checked is the file read. Removal looks at links themselves,
 * whereas the queries and List follow them.
 */
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform_folder.h"

namespace {

// Repeats until everything is written, since write may take only part. On false, errno is still
// the one write left, which CopyAtMost uses for its reason.
bool WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

char PlatformFolder::Separator() {
    return '/';
}

std::optional<std::string> PlatformFolder::CreateTemporary(const std::string& prefix) {
    const char* base = getenv("TMPDIR");
    // TMPDIR unset or empty falls back to /tmp. mkdtemp replaces the six X characters in this
    // string and creates the folder with access for its owner only, so `pattern` is the final path
    // afterwards.
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return pattern;
}

bool PlatformFolder::MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0;
}

// Works depth first, because rmdir takes only an empty folder: the entries go by recursion, then
// the folder itself.
bool PlatformFolder::RemoveTree(const std::string& path, std::string* reason) {
    // Keeps the first reason only, so the caller's string must start empty. Returning false lets
    // it stand after `||` in the tests below.
    auto failed = [&](const std::string& what) {
        if (reason != nullptr && reason->empty()) *reason = what + ": " + strerror(errno);
        return false;
    };
    struct stat info {};
    // lstat describes a link itself, so a link to a folder is not taken for a folder and goes by
    // unlink, its target untouched.
    if (lstat(path.c_str(), &info) != 0) return failed(path);
    if (!S_ISDIR(info.st_mode)) return unlink(path.c_str()) == 0 || failed(path);
    bool ok = true;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            // The recursive call stands before `&& ok` so that the remaining entries are still
            // tried after one has failed.
            ok = RemoveTree(path + "/" + name, reason) && ok;
        }
        closedir(dir);
    } else {
        ok = failed(path);
    }
    // When an entry stayed, rmdir fails too, but `failed` keeps the entry's reason.
    return (rmdir(path.c_str()) == 0 || failed(path)) && ok;
}

bool PlatformFolder::Copy(const std::string& from, const std::string& to) {
    // The whole file passes through memory. If `from` cannot be opened, `to` is not touched.
    std::optional<std::string> bytes = ReadFile(from);
    return bytes && WriteFile(to, *bytes);
}

PlatformFolder::BoundedCopy PlatformFolder::CopyAtMost(const std::string& from,
                                                       const std::string& to, uint64_t maxBytes) {
    BoundedCopy result;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here. O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal.
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) {
        result.Problem = strerror(errno);
        return result;
    }
    struct stat info {};
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(in);
        result.Problem = "not a regular file";
        return result;
    }
    // Created only after the source has passed its checks, so a refused source leaves no empty
    // copy behind.
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        result.Problem = strerror(errno);
        close(in);
        return result;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        // One byte more than the bound allows tells a file that holds more.
        uint64_t room = maxBytes - result.Bytes + 1;
        // With a bound of 100000 the first read asks for 65536 bytes and the second for 34465. A
        // file of exactly 100000 gives 34464 there, and a last read of one byte finds the end.
        ssize_t n = read(in, buffer, static_cast<size_t>(std::min<uint64_t>(sizeof buffer, room)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.Problem = strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        // Tested before writing, so the copy never exceeds the bound: at 100001 bytes the second
        // piece is dropped and Bytes stays 65536.
        if (result.Bytes + static_cast<uint64_t>(n) > maxBytes) {
            result.OverBound = true;
            ok = false;
            break;
        }
        if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
            result.Problem = strerror(errno);
            ok = false;
            break;
        }
        result.Bytes += static_cast<uint64_t>(n);
    }
    close(in);
    // close can report a write error that was held back, so it counts as a failure of the copy;
    // `&& ok` keeps an earlier reason.
    if (close(out) != 0 && ok) {
        result.Problem = strerror(errno);
        ok = false;
    }
    result.Ok = ok;
    return result;
}

std::optional<std::string> PlatformFolder::ReadAtMost(const std::string& path, uint64_t maxBytes,
                                                      bool* overBound) {
    // Cleared first, so that after an empty result the flag tells "too large" from the other
    // failures.
    if (overBound != nullptr) *overBound = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // An empty regular file thus yields an empty string; the failures below reset it to
        // nothing.
        bytes.emplace();
        char buffer[65536];
        for (;;) {
            // The extra byte reveals a larger file, as in CopyAtMost. With a bound of 0 one byte
            // is asked for: an empty file passes, and any content is over.
            uint64_t room = maxBytes - bytes->size() + 1;
            ssize_t n =
                read(fd, buffer, static_cast<size_t>(std::min<uint64_t>(sizeof buffer, room)));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                bytes.reset();
                break;
            }
            if (n == 0) break;
            if (bytes->size() + static_cast<uint64_t>(n) > maxBytes) {
                if (overBound != nullptr) *overBound = true;
                bytes.reset();
                break;
            }
            bytes->append(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    return bytes;
}

bool PlatformFolder::Rename(const std::string& from, const std::string& to, std::string& reason) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = strerror(errno);
    return false;
}

std::optional<std::vector<std::string>> PlatformFolder::Names(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

std::optional<std::string> PlatformFolder::ReadFile(const std::string& path, uint64_t offset) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    // Seeking past the end succeeds, and the first read then gives 0 bytes, so such an offset
    // returns an empty string.
    if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0) {
        char buffer[65536];
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    return bytes;
}

bool PlatformFolder::WriteFile(const std::string& path, const std::string& bytes) {
    // An existing file is emptied before the new bytes arrive, so a reader may see part of it.
    // Writing to another name and then calling Rename avoids that.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    // close comes first in the test so that the descriptor is released even when writing failed.
    return close(fd) == 0 && ok;
}

bool PlatformFolder::IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<uint64_t> PlatformFolder::FileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
}

bool PlatformFolder::IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::vector<PlatformFolder::Entry>> PlatformFolder::List(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<Entry> entries;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        // An entry that vanished since readdir, or a link with no target, is left out without
        // failing the whole listing.
        if (stat((path + "/" + name).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            entries.push_back({name, true, 0, false});
        } else if (S_ISREG(info.st_mode)) {
            // Only the owner's execute bit counts, not the group's or others'.
            entries.push_back(
                {name, false, static_cast<uint64_t>(info.st_size), (info.st_mode & S_IXUSR) != 0});
        }
    }
    closedir(dir);
    return entries;
}

bool PlatformFolder::CanWrite(const std::string& path, std::string& reason) {
    // A file made here is the only one ever removed here.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        close(fd);
        unlink(path.c_str());
        return true;
    }
    // EEXIST alone means that something is already there and deserves a closer look; other errors,
    // such as a missing parent folder, are final.
    if (errno != EEXIST) {
        reason = strerror(errno);
        return false;
    }
    struct stat info {};
    // A link whose target is missing also ends here: the exclusive open reports it as existing,
    // but stat cannot follow it.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    // Neither O_CREAT nor O_TRUNC is given, so the open tests permission without creating or
    // emptying anything. O_NONBLOCK covers a FIFO put there after the stat.
    fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = strerror(errno);
        return false;
    }
    close(fd);
    return true;
}

std::string PlatformFolder::CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

bool PlatformFolder::ChangeDirectory(const std::string& path) {
    return chdir(path.c_str()) == 0;
}

std::string PlatformFolder::Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    // Only joins the two, without tidying: in /home, "a/../b" becomes "/home/a/../b".
    return CurrentDirectory() + "/" + path;
}
