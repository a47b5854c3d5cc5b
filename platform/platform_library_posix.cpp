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

// The sanitizers' runtimes refuse libraries opened with RTLD_DEEPBIND.
#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_NO_DEEPBIND 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_NO_DEEPBIND 1
#endif
#endif

void* PlatformLibrary::OpenApart(const std::string& path, std::string& error) {
    std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    int flags = RTLD_NOW | RTLD_LOCAL;
#if !defined(PLATFORM_NO_DEEPBIND) && defined(RTLD_DEEPBIND)
    flags |= RTLD_DEEPBIND;
#endif
    void* library = dlopen(name.c_str(), flags);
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
