// The sixteen entry points through which the host drives the indicator. Each forwards to the
// library's NotchDisplay or does nothing; the ones doing nothing still take and remove their
// arguments as the host passes them.
#include <cstdint>

#include "notch/korvane_module.h"
#include "notch/notch_display.h"
#include "notch/notch_host_records.h"
#include "platform/ats_calling_convention.h"

namespace {

// Constant-initialised (its constructor is constexpr): all zero when the library is loaded, before
// any code of it runs.
NotchDisplay Display{KorvaneSettings};

}  // namespace

ATS_EXPORT void ATS_CALL Load() noexcept {}

ATS_EXPORT void ATS_CALL Dispose() noexcept {}

ATS_EXPORT int32_t ATS_CALL GetPluginVersion() noexcept {
    return KorvanePluginVersion;
}

ATS_EXPORT void ATS_CALL SetVehicleSpec(AtsVehicleSpec) noexcept {}

ATS_EXPORT void ATS_CALL Initialize(int32_t) noexcept {
    Display.Initialize();
}

ATS_EXPORT AtsHandles ATS_CALL Elapse(AtsVehicleState vehicleState, int32_t* panel,
                                      int32_t*) noexcept {
    return Display.Elapse(vehicleState, panel);
}

ATS_EXPORT void ATS_CALL SetPower(int32_t handlePosition) noexcept {
    Display.SetPower(handlePosition);
}

ATS_EXPORT void ATS_CALL SetBrake(int32_t handlePosition) noexcept {
    Display.SetBrake(handlePosition);
}

ATS_EXPORT void ATS_CALL SetReverser(int32_t handlePosition) noexcept {
    Display.SetReverser(handlePosition);
}

ATS_EXPORT void ATS_CALL KeyDown(int32_t) noexcept {}

ATS_EXPORT void ATS_CALL KeyUp(int32_t) noexcept {}

ATS_EXPORT void ATS_CALL HornBlow(int32_t) noexcept {}

ATS_EXPORT void ATS_CALL DoorOpen() noexcept {}

ATS_EXPORT void ATS_CALL DoorClose() noexcept {}

ATS_EXPORT void ATS_CALL SetSignal(int32_t) noexcept {}

ATS_EXPORT void ATS_CALL SetBeaconData(AtsBeaconData) noexcept {}
