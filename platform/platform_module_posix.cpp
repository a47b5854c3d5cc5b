#include <dlfcn.h>
#include <limits.h>
#include <link.h>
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

// The name the library holding this code was opened by (for the main program, the name it was
// started by); null when unknown. glibc 2.35 and later find the library of an address directly
// (_dl_find_object, made for unwinders), where dladdr also searches its symbols, which takes as
// long as the rest of a settings lookup; dladdr stays for the main program, whose link map has no
// name.
const char* OwnFileName() {
    void* self = reinterpret_cast<void*>(&PlatformModule::OwnModulePath);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
    dl_find_object found{};
    if (_dl_find_object(self, &found) == 0 && found.dlfo_link_map != nullptr &&
        found.dlfo_link_map->l_name != nullptr && found.dlfo_link_map->l_name[0] != '\0') {
        return found.dlfo_link_map->l_name;
    }
#endif
    Dl_info info{};
    return dladdr(self, &info) != 0 ? info.dli_fname : nullptr;
}

}  // namespace

std::string PlatformModule::OwnModulePath() {
    const char* name = OwnFileName();
    if (name != nullptr && name[0] != '\0') return Absolute(name);
    return HostExecutablePath();
}

std::string PlatformModule::PathOf(const void* module) {
    Dl_info info{};
    if (dladdr(module, &info) != 0 && info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        return Absolute(info.dli_fname);
    }
    return HostExecutablePath();
}

std::string PlatformModule::HostExecutablePath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string PlatformModule::HostExecutableDirectory() {
    return DirectoryOf(HostExecutablePath());
}
