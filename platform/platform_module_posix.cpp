#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/platform_module.h"

namespace {

std::string DirectoryOf(const std::string& path) {
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return std::string();
    return cut == 0 ? std::string("/") : path.substr(0, cut);
}

// dladdr reports the name the library was opened by, which may be relative to the working
// directory of that moment; the directory part is made absolute, the file name kept as loaded.
std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    size_t cut = path.find_last_of('/');
    std::string dir = cut == std::string::npos ? std::string(".") : path.substr(0, cut);
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    char resolved[PATH_MAX];
    if (realpath(dir.c_str(), resolved) == nullptr) return path;
    std::string result(resolved);
    if (result != "/") result += '/';
    return result + name;
}

}  // namespace

std::string PlatformModule::OwnModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PlatformModule::OwnModulePath), &info) != 0 &&
        info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        return Absolute(info.dli_fname);
    }
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string PlatformModule::HostExecutableDirectory() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    return DirectoryOf(std::string(buffer, static_cast<size_t>(n)));
}
