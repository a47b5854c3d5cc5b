#include "notch/korvane_module.h"

#include "notch/notch_entry_point.h"

#if defined(_WIN32)
#include <windows.h>
#endif

NotchSettings KorvaneSettings{std::string()};

namespace {

// Nothing may leave the routine: it runs inside the OS loader, where an exception has no one to
// catch it. A failed run leaves the values as they were, like an unwritable file does.
int RunEntryPoint(const void* module) noexcept {
    try {
        return NotchEntryPoint::Run(KorvaneSettings, module);
    } catch (...) {
        return 1;
    }
}

#if !defined(_WIN32)
// Process attach and detach of the shared object. Defined after KorvaneSettings in this file, so
// it is constructed after the settings and destroyed before them.
struct LoadHooks {
    LoadHooks() { RunEntryPoint(&KorvaneSettings); }
    ~LoadHooks() { RunEntryPoint(&KorvaneSettings); }
};
LoadHooks loadHooks;
#endif

}  // namespace

#if defined(_WIN32)
// Whatever the reason code (process or thread, attach or detach), the settings file is read again.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD, LPVOID) {
    return RunEntryPoint(module);
}
#endif
