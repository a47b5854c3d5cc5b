// A plug-in for the host's own tests: it answers all sixteen exports and writes one line per
// call into the file MIRAVEL_LOG names ("Call: Name(arguments)"), so a test reads back the order
// and the arguments of the host's calls. Elapse returns the handles last reported, except that
// after a beacon of type 7 it demands the emergency brake (brake notches + 1, power 0) until B1
// is pressed with the driver's brake handle at the emergency position, as protection plug-ins
// for the simulator reset it; it counts beacons in panel slot 5, copies panel slot 241 into slot 7
// and plays sound slot 3 once in the frame after each beacon. Built a second time without KeyDown,
// KeyUp, HornBlow and SetSignal, as many plug-ins export only the calls they use, and a third time
// without Elapse, which no host can drive. At Load it also writes where it lies ("Module: PATH")
// and what the file Settings.txt beside it holds ("Settings: TEXT", or "none"). A beacon of type
// 666 ends the process at once (abort), one of type 667 writes through a null pointer (an access
// violation), as plug-ins that crash end their host.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ats_calling_convention.h"
#include "platform/platform_environment.h"
#include "platform/platform_file.h"
#include "platform/platform_folder.h"
#include "platform/platform_module.h"
#include "runtime/ats_host_interface.h"

namespace {

AtsVehicleSpec g_vehicleSpec{};
AtsHandles g_handles{};
bool g_emergency = false;
int32_t g_beacons = 0;
bool g_beaconThisFrame = false;
int* volatile g_nowhere = nullptr;

void Write(const std::string& line) {
    std::optional<std::string> path = PlatformEnvironment::GetVariable("MIRAVEL_LOG");
    if (path && !path->empty()) PlatformFile::AppendText(*path, line + "\n");
}

std::string I(int32_t value) {
    return std::to_string(value);
}

// An access violation. Out of the undefined-behaviour sanitizer's sight: it would report the
// store and end the process with a status of its own, where this plug-in must crash.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize("undefined")))
#endif
void WriteThroughNull() {
    *g_nowhere = 1;
}

}  // namespace

ATS_EXPORT void ATS_CALL Load() noexcept {
    g_emergency = false;
    g_beacons = 0;
    Write("Call: Load()");
    // Where the host put the library, and the settings file beside it.
    std::string module = PlatformModule::OwnModulePath();
    Write("Module: " + module);
    std::string folder = module.substr(0, module.find_last_of("/\\") + 1);
    std::optional<std::string> settings = PlatformFolder::ReadFile(folder + "Settings.txt");
    Write("Settings: " + (settings ? *settings : std::string("none")));
}
ATS_EXPORT void ATS_CALL Dispose() noexcept {
    Write("Call: Dispose()");
}
ATS_EXPORT int32_t ATS_CALL GetPluginVersion() noexcept {
    Write("Call: GetPluginVersion()");
    return 0x00020000;
}
ATS_EXPORT void ATS_CALL SetVehicleSpec(AtsVehicleSpec vehicleSpec) noexcept {
    g_vehicleSpec = vehicleSpec;
    Write("Call: SetVehicleSpec(" + I(vehicleSpec.BrakeNotches) + "," +
          I(vehicleSpec.PowerNotches) + "," + I(vehicleSpec.AtsNotch) + "," +
          I(vehicleSpec.B67Notch) + "," + I(vehicleSpec.Cars) + ")");
}
ATS_EXPORT void ATS_CALL Initialize(int32_t position) noexcept {
    Write("Call: Initialize(" + I(position) + ")");
}
#if !defined(HOST_TEST_PLUGIN_NO_ELAPSE)
ATS_EXPORT AtsHandles ATS_CALL Elapse(AtsVehicleState state, int32_t* panel,
                                      int32_t* sound) noexcept {
    Write("Call: Elapse(" + I(state.Time) + ")");
    AtsHandles result = g_handles;
    if (g_emergency) {
        result.Brake = g_vehicleSpec.BrakeNotches + 1;
        result.Power = 0;
    }
    panel[5] = g_beacons;
    panel[7] = panel[241];
    sound[3] =
        g_beaconThisFrame ? AtsSoundControlInstruction::Play : AtsSoundControlInstruction::Continue;
    g_beaconThisFrame = false;
    return result;
}
#endif
ATS_EXPORT void ATS_CALL SetPower(int32_t notch) noexcept {
    g_handles.Power = notch;
    Write("Call: SetPower(" + I(notch) + ")");
}
ATS_EXPORT void ATS_CALL SetBrake(int32_t notch) noexcept {
    g_handles.Brake = notch;
    Write("Call: SetBrake(" + I(notch) + ")");
}
ATS_EXPORT void ATS_CALL SetReverser(int32_t position) noexcept {
    g_handles.Reverser = position;
    Write("Call: SetReverser(" + I(position) + ")");
}
#if !defined(HOST_TEST_PLUGIN_INCOMPLETE)
ATS_EXPORT void ATS_CALL KeyDown(int32_t key) noexcept {
    Write("Call: KeyDown(" + I(key) + ")");
    // B1 with the driver's handle at the emergency position resets the emergency brake.
    if (key == static_cast<int32_t>(AtsKey::B1) && g_handles.Brake > g_vehicleSpec.BrakeNotches) {
        g_emergency = false;
    }
}
ATS_EXPORT void ATS_CALL KeyUp(int32_t key) noexcept {
    Write("Call: KeyUp(" + I(key) + ")");
}
ATS_EXPORT void ATS_CALL HornBlow(int32_t horn) noexcept {
    Write("Call: HornBlow(" + I(horn) + ")");
}
#endif
ATS_EXPORT void ATS_CALL DoorOpen() noexcept {
    Write("Call: DoorOpen()");
}
#if !defined(HOST_TEST_PLUGIN_INCOMPLETE)
ATS_EXPORT void ATS_CALL SetSignal(int32_t aspect) noexcept {
    Write("Call: SetSignal(" + I(aspect) + ")");
}
#endif
ATS_EXPORT void ATS_CALL DoorClose() noexcept {
    Write("Call: DoorClose()");
}
ATS_EXPORT void ATS_CALL SetBeaconData(AtsBeaconData beacon) noexcept {
    ++g_beacons;
    g_beaconThisFrame = true;
    if (beacon.Type == 7) g_emergency = true;
    if (beacon.Type == 666) std::abort();
    if (beacon.Type == 667) WriteThroughNull();
    Write("Call: SetBeaconData(" + I(beacon.Type) + "," + I(beacon.Signal) + "," +
          std::to_string(static_cast<int32_t>(beacon.Distance)) + "," + I(beacon.Optional) + ")");
}
