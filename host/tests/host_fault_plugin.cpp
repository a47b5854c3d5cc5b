// A plug-in that fails on purpose, for the tests of the isolated run: ATSHOST_TEST_FAULT names
// the call and the way, "CALL:KIND", with CALL one of the sixteen exports or LoadLibrary or
// UnloadLibrary, and KIND crash (a write through a null pointer), abort, exit (_exit(0), as a
// plug-in that ends the process would), hang (never returns), sleep (a slow call that ends:
// it returns once the file ATSHOST_TEST_RELEASE names exists, or after a minute, so a test can
// interrupt atshost while the plug-in is in the call and then let the call end), scribble
// (fills the memory atshost's child shares with its parent with junk, as a plug-in writing
// through a wild pointer may, and goes on), unmark (clears the record there that the child is
// in a call, then hangs) or closepipe (closes its end of the pipe to atshost, then hangs). Elapse
// fails in every frame at or after 100 ms
// ("Elapse:KIND@T": at or after T ms), every other call each time it comes. Every call writes
// "Call: NAME()" into the file MIRAVEL_LOG names first, so a test sees the lines up to the fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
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

// The first bytes of the block atshost's child shares with its parent.
constexpr uint32_t kSharedMagic = 0x32434841;

bool IsSharedBlock(const char* start) {
    uint32_t magic = 0;
    std::memcpy(&magic, start, sizeof magic);
    return magic == kSharedMagic;
}

// Calls `change` with the start and size of every shared, writable mapping that starts as the
// child's block does.
template <typename Change>
void EachSharedBlock(Change change) {
#if defined(_WIN32)
    MEMORY_BASIC_INFORMATION m;
    for (char* at = nullptr; VirtualQuery(at, &m, sizeof m) == sizeof m;
         at = static_cast<char*>(m.BaseAddress) + m.RegionSize) {
        if (m.State == MEM_COMMIT && m.Type == MEM_MAPPED && m.Protect == PAGE_READWRITE &&
            IsSharedBlock(static_cast<char*>(m.BaseAddress))) {
            change(static_cast<char*>(m.BaseAddress), m.RegionSize);
        }
    }
#else
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long long from = 0, to = 0;
        char permissions[8] = {};
        if (std::sscanf(line, "%llx-%llx %7s", &from, &to, permissions) != 3) continue;
        char* start = reinterpret_cast<char*>(static_cast<uintptr_t>(from));
        if (std::strcmp(permissions, "rw-s") == 0 && IsSharedBlock(start)) {
            change(start, static_cast<size_t>(to - from));
        }
    }
    std::fclose(maps);
#endif
}

// Fills the child's block with junk.
void Scribble() {
    EachSharedBlock([](char* start, size_t size) { std::memset(start, 0xAB, size); });
}

// Clears the block's mark that the child is in a call (the fifth 32-bit field), as a wild write
// may, so that a hang after it looks like a child that went no further between calls.
void Unmark() {
    EachSharedBlock([](char* start, size_t) { std::memset(start + 16, 0, 4); });
}

// Closes this process's end of the pipe to atshost, whose number is the first of the channel's
// argument ("--child-channel=PIPE,..."), as a plug-in that closes handles it does not own may.
void ClosePipe() {
#if defined(_WIN32)
    const wchar_t* line = GetCommandLineW();
    const wchar_t* at = wcsstr(line, L"--child-channel=");
    if (at == nullptr) return;
    CloseHandle(reinterpret_cast<HANDLE>(
        static_cast<uintptr_t>(wcstoull(at + wcslen(L"--child-channel="), nullptr, 10))));
#else
    FILE* file = std::fopen("/proc/self/cmdline", "rb");
    if (file == nullptr) return;
    char line[4096] = {};
    const size_t size = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    const std::string all(line, size);
    const std::string option = std::string("--child-channel=");
    const size_t at = all.find(option);
    if (at != std::string::npos) close(std::atoi(all.c_str() + at + option.size()));
#endif
}

// Fails as ATSHOST_TEST_FAULT says when it names `call`.
void Call(const char* call) {
    Write(std::string("Call: ") + call + "()");
    std::string fault = PlatformEnvironment::GetVariable("ATSHOST_TEST_FAULT").value_or("");
    std::string name = fault.substr(0, fault.find(':'));
    std::string kind =
        fault.find(':') == std::string::npos ? "" : fault.substr(fault.find(':') + 1);
    kind = kind.substr(0, kind.find('@'));
    if (name != call) return;
    if (kind == "crash") WriteThroughNull();
    if (kind == "abort") std::abort();
    if (kind == "exit") _exit(0);
    if (kind == "scribble") Scribble();
    if (kind == "unmark") Unmark();
    if (kind == "closepipe") ClosePipe();
    while ((kind == "hang" || kind == "unmark" || kind == "closepipe") && g_forever) Sleep100();
    if (kind == "sleep") {
        const std::string release =
            PlatformEnvironment::GetVariable("ATSHOST_TEST_RELEASE").value_or("");
        for (int i = 0; i < 600 && !PlatformFile::FileExists(release); ++i) Sleep100();
    }
}

// The time from which Elapse fails: 100 ms unless ATSHOST_TEST_FAULT ends "@T".
int32_t FaultTime() {
    static const int32_t time = [] {
        const std::string fault =
            PlatformEnvironment::GetVariable("ATSHOST_TEST_FAULT").value_or("");
        const size_t at = fault.find('@');
        return at == std::string::npos ? 100 : std::atoi(fault.c_str() + at + 1);
    }();
    return time;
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
    if (state.Time >= FaultTime()) {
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
