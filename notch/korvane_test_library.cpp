#include "notch/korvane_test_library.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

void* OpenLibrary(const std::string& path) {
#if defined(_WIN32)
    // The path is UTF-8: loaded by its wide form, so that any folder name works.
    std::wstring wide(path.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(),
                                static_cast<int>(wide.size()));
    if (n <= 0) return nullptr;
    return reinterpret_cast<void*>(LoadLibraryW(wide.c_str()));
#else
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void* FindSymbol(void* handle, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

void CloseLibrary(void* handle) {
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

}  // namespace

template <typename Function>
void KorvaneTestLibrary::Resolve(Function& function, const char* name) {
    void* symbol = FindSymbol(_handle, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("no entry point ") + name);
    function = reinterpret_cast<Function>(symbol);
}

KorvaneTestLibrary::KorvaneTestLibrary(const std::string& path) : _handle(OpenLibrary(path)) {
    if (_handle == nullptr) throw std::runtime_error("cannot load " + path);
    try {
        Resolve(Load, "Load");
        Resolve(Dispose, "Dispose");
        Resolve(GetPluginVersion, "GetPluginVersion");
        Resolve(SetVehicleSpec, "SetVehicleSpec");
        Resolve(Initialize, "Initialize");
        Resolve(Elapse, "Elapse");
        Resolve(SetPower, "SetPower");
        Resolve(SetBrake, "SetBrake");
        Resolve(SetReverser, "SetReverser");
        Resolve(KeyDown, "KeyDown");
        Resolve(KeyUp, "KeyUp");
        Resolve(HornBlow, "HornBlow");
        Resolve(DoorOpen, "DoorOpen");
        Resolve(DoorClose, "DoorClose");
        Resolve(SetSignal, "SetSignal");
        Resolve(SetBeaconData, "SetBeaconData");
    } catch (...) {
        Unload();
        throw;
    }
}

KorvaneTestLibrary::~KorvaneTestLibrary() {
    Unload();
}

void KorvaneTestLibrary::Unload() {
    if (_handle == nullptr) return;
    CloseLibrary(_handle);
    _handle = nullptr;
}

std::string KorvaneTestLibrary::FileExtension() {
#if defined(_WIN32)
    return ".dll";
#else
    return ".so";
#endif
}
