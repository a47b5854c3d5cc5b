// A plug-in that fails on purpose, for the tests of the isolated run: ATSHOST_TEST_FAULT names
// the call and the way, "CALL:KIND", with CALL one of the sixteen exports or LoadLibrary or
// UnloadLibrary, and KIND crash (a write through a null pointer), abort, exit (_exit(0), as a
// plug-in that ends the process would), hang (never returns) or sleep (a slow call that ends:
// it returns once the file ATSHOST_TEST_RELEASE names exists, or after a minute, so a test can
// interrupt atshost while the plug-in is in the call and then let the call end). Elapse fails in
// every frame at or after 100 ms, every other call each time it comes. Every call writes
// "Call: NAME()" into the file MIRAVEL_LOG names first, so a test sees the lines up to the fault.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/ats_calling_convention.h"
#include "platform/platform_environment.h"
#include "platform/platform_file.h"
#include "runtime/ats_host_interface.h"

namespace {

void Write(const std::string& line) {
    std::optional<std::string> path = PlatformEnvironment::GetVariable("MIRAVEL_LOG");
    if (path && !path->empty()) PlatformFile::AppendText(*path, line + "\n");
}

void Sleep100() {
#if defined(_WIN32)
    ::Sleep(100);
#else
    usleep(100000);
#endif
}

int* volatile g_nowhere = nullptr;
volatile bool g_forever = true;

// An access violation. Out of the undefined-behaviour sanitizer's sight: it would report the
// store and end the process with a status of its own, where this plug-in must crash.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize("undefined")))
#endif
void WriteThroughNull() {
    *g_nowhere = 1;
}

// Fails as ATSHOST_TEST_FAULT says when it names `call`.
void Call(const char* call) {
    Write(std::string("Call: ") + call + "()");
    std::string fault = PlatformEnvironment::GetVariable("ATSHOST_TEST_FAULT").value_or("");
    std::string name = fault.substr(0, fault.find(':'));
    std::string kind =
        fault.find(':') == std::string::npos ? "" : fault.substr(fault.find(':') + 1);
    if (name != call) return;
    if (kind == "crash") WriteThroughNull();
    if (kind == "abort") std::abort();
    if (kind == "exit") _exit(0);
    while (kind == "hang" && g_forever) Sleep100();
    if (kind == "sleep") {
        const std::string release =
            PlatformEnvironment::GetVariable("ATSHOST_TEST_RELEASE").value_or("");
        for (int i = 0; i < 600 && !PlatformFile::FileExists(release); ++i) Sleep100();
    }
}

// Loading and unloading the library.
struct Library {
    Library() { Call("LoadLibrary"); }
    ~Library() { Call("UnloadLibrary"); }
} g_library;

}  // namespace

ATS_EXPORT void ATS_CALL Load() noexcept {
    Call("Load");
}
ATS_EXPORT void ATS_CALL Dispose() noexcept {
    Call("Dispose");
}
ATS_EXPORT int32_t ATS_CALL GetPluginVersion() noexcept {
    Call("GetPluginVersion");
    return 0x00020000;
}
ATS_EXPORT void ATS_CALL SetVehicleSpec(AtsVehicleSpec) noexcept {
    Call("SetVehicleSpec");
}
ATS_EXPORT void ATS_CALL Initialize(int32_t) noexcept {
    Call("Initialize");
}
ATS_EXPORT AtsHandles ATS_CALL Elapse(AtsVehicleState state, int32_t*, int32_t*) noexcept {
    if (state.Time >= 100) {
        Call("Elapse");
    } else {
        Write("Call: Elapse()");
    }
    return AtsHandles{0, 0, 1, 0};
}
ATS_EXPORT void ATS_CALL SetPower(int32_t) noexcept {
    Call("SetPower");
}
ATS_EXPORT void ATS_CALL SetBrake(int32_t) noexcept {
    Call("SetBrake");
}
ATS_EXPORT void ATS_CALL SetReverser(int32_t) noexcept {
    Call("SetReverser");
}
ATS_EXPORT void ATS_CALL KeyDown(int32_t) noexcept {
    Call("KeyDown");
}
ATS_EXPORT void ATS_CALL KeyUp(int32_t) noexcept {
    Call("KeyUp");
}
ATS_EXPORT void ATS_CALL HornBlow(int32_t) noexcept {
    Call("HornBlow");
}
ATS_EXPORT void ATS_CALL DoorOpen() noexcept {
    Call("DoorOpen");
}
ATS_EXPORT void ATS_CALL DoorClose() noexcept {
    Call("DoorClose");
}
ATS_EXPORT void ATS_CALL SetSignal(int32_t) noexcept {
    Call("SetSignal");
}
ATS_EXPORT void ATS_CALL SetBeaconData(AtsBeaconData) noexcept {
    Call("SetBeaconData");
}
