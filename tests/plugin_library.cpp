/*
 * Wraps the platform's library loader twice, for Windows and for dlopen systems, with one variant
 * chosen at compile time. A failed load leaves a null handle and an error text rather than
 * throwing; Symbol() then answers null and the destructor releases nothing.
 */
#include "tests/plugin_library.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/platform_text_utf.h"

PluginLibrary::PluginLibrary(const std::string& path) {
    HMODULE module = LoadLibraryW(PlatformTextUtf::Utf8ToWide(NativePath(path)).c_str());
    // Read at once, because a later Windows call may replace the thread's last error code.
    if (module == nullptr) _error = "LoadLibrary failed, error " + std::to_string(GetLastError());
    _handle = reinterpret_cast<void*>(module);
}

PluginLibrary::~PluginLibrary() {
    if (_handle != nullptr) FreeLibrary(reinterpret_cast<HMODULE>(_handle));
}

void* PluginLibrary::Symbol(const char* name) const {
    if (_handle == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(_handle), name));
}

std::string PluginLibrary::NativePath(const std::string& path) {
    // "/tmp/a.dll" becomes "Z:/tmp/a.dll"; an empty path is left as it is.
    if (!path.empty() && path[0] == '/') return "Z:" + path;
    return path;
}

#else
#include <dlfcn.h>

PluginLibrary::PluginLibrary(const std::string& path) {
    // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL
    // keeps the library's symbols from resolving references in libraries loaded later.
    _handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (_handle == nullptr) _error = dlerror();
}

PluginLibrary::~PluginLibrary() {
    if (_handle != nullptr) dlclose(_handle);
}

void* PluginLibrary::Symbol(const char* name) const {
    return _handle == nullptr ? nullptr : dlsym(_handle, name);
}

std::string PluginLibrary::NativePath(const std::string& path) {
    return path;
}
#endif
