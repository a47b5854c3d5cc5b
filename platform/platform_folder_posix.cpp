#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform_folder.h"

namespace {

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
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/" + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return pattern;
}

bool PlatformFolder::MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0;
}

bool PlatformFolder::RemoveTree(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) return unlink(path.c_str()) == 0;
    bool ok = true;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            ok = RemoveTree(path + "/" + name) && ok;
        }
        closedir(dir);
    } else {
        ok = false;
    }
    return rmdir(path.c_str()) == 0 && ok;
}

bool PlatformFolder::Copy(const std::string& from, const std::string& to) {
    std::optional<std::string> bytes = ReadFile(from);
    return bytes && WriteFile(to, *bytes);
}

std::optional<std::string> PlatformFolder::ReadFile(const std::string& path, uint64_t offset) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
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
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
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
        if (stat((path + "/" + name).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            entries.push_back({name, true, 0, false});
        } else if (S_ISREG(info.st_mode)) {
            entries.push_back(
                {name, false, static_cast<uint64_t>(info.st_size), (info.st_mode & S_IXUSR) != 0});
        }
    }
    closedir(dir);
    return entries;
}

bool PlatformFolder::CanWrite(const std::string& path, std::string& reason) {
    bool existed = IsFile(path);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = strerror(errno);
        return false;
    }
    close(fd);
    if (!existed) unlink(path.c_str());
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
    return CurrentDirectory() + "/" + path;
}
