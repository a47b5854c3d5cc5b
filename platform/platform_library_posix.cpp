#include <dlfcn.h>

#include "platform/platform_library.h"

void* PlatformLibrary::Open(const std::string& path, std::string& error) {
    // A path with a slash is taken as it stands, so the loader never searches elsewhere.
    std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "the loader gave no reason";
    }
    return library;
}

void* PlatformLibrary::FindExport(void* library, const char* name) {
    return dlsym(library, name);
}

void PlatformLibrary::Close(void* library) {
    if (library != nullptr) dlclose(library);
}
