#include "recorder/recorder_module.h"

#include "platform/platform_module.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

std::string OwnFolder() {
    const std::string path = PlatformModule::OwnModulePath();
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

}  // namespace

Recorder& TheRecorder() {
    // Made at the first call, destroyed when the library unloads.
    static Recorder recorder(OwnFolder());
    return recorder;
}

#if defined(_WIN32)
// Process attach only: the folder is checked (files read, nothing loaded); the other reasons do
// nothing. Nothing may leave the routine.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    try {
        return Recorder::CheckFolder(OwnFolder()) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}
#endif
