/*
 * Inspect asks for status twice, with lstat for the path itself and stat for what it leads to, so
 * a link and its target are both described without opening either. RealPath leaves the resolving
 * to realpath. IsSystemLocation compares text only, so it needs a path RealPath has already
 * resolved; a link or ".." in it would go unnoticed.
 */
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/platform_node.h"

namespace {

PlatformNode::Kind KindOf(mode_t mode) {
    using Kind = PlatformNode::Kind;
    if (S_ISREG(mode)) return Kind::File;
    if (S_ISDIR(mode)) return Kind::Folder;
    if (S_ISCHR(mode)) return Kind::CharacterDevice;
    if (S_ISFIFO(mode)) return Kind::Pipe;
    if (S_ISBLK(mode)) return Kind::BlockDevice;
    if (S_ISSOCK(mode)) return Kind::Socket;
    return Kind::Other;
}

bool Under(const std::string& path, const std::string& folder) {
    // The added slash ends the match at a folder boundary: "/dev/null" lies under "/dev",
    // "/devices" does not.
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

}  // namespace

PlatformNode::Info PlatformNode::Inspect(const std::string& path) {
    Info info;
    struct stat own {};
    // The defaults are the answer for a path that cannot be looked up: Kind::Missing, no link,
    // unknown identity.
    if (lstat(path.c_str(), &own) != 0) return info;
    if (S_ISLNK(own.st_mode)) {
        info.IsLink = true;
        char target[PATH_MAX];
        ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        // readlink writes no terminating zero, so its count sets the length.
        if (n >= 0) info.LinkTarget.assign(target, static_cast<size_t>(n));
    }
    struct stat led {};
    if (stat(path.c_str(), &led) != 0) return info;  // a dangling link leads nowhere
    info.Type = KindOf(led.st_mode);
    info.Id = {static_cast<uint64_t>(led.st_dev), static_cast<uint64_t>(led.st_ino)};
    if (info.Type == Kind::File) {
        info.Size = static_cast<uint64_t>(led.st_size);
        info.Executable = (led.st_mode & S_IXUSR) != 0;
    }
    return info;
}

std::optional<std::string> PlatformNode::RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return std::nullopt;
    std::string result = real;
    free(real);
    return result;
}

bool PlatformNode::IsSystemLocation(const std::string& path) {
    return Under(path, "/proc") || Under(path, "/sys") || Under(path, "/dev");
}
