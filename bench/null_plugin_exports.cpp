// NullPlugin: a plug-in whose sixteen entry points do nothing, built exactly as Miravel is (same
// compiler flags, same export macros, a shared library loaded through the same loader). Its Elapse
// is the floor the benchmark suite measures other plug-ins' frames against: the cost of the call
// itself, the vehicle state passed by value and the handles returned.
#include <cstdint>

#include "platform/ats_calling_convention.h"
#include "runtime/ats_host_interface.h"

ATS_EXPORT void ATS_CALL Load() noexcept {}
ATS_EXPORT void ATS_CALL Dispose() noexcept {}
ATS_EXPORT int32_t ATS_CALL GetPluginVersion() noexcept {
    return 0x00020000;
}
ATS_EXPORT void ATS_CALL SetVehicleSpec(AtsVehicleSpec) noexcept {}
ATS_EXPORT void ATS_CALL Initialize(int32_t) noexcept {}
ATS_EXPORT AtsHandles ATS_CALL Elapse(AtsVehicleState, int32_t*, int32_t*) noexcept {
    return AtsHandles{};
}
ATS_EXPORT void ATS_CALL SetPower(int32_t) noexcept {}
ATS_EXPORT void ATS_CALL SetBrake(int32_t) noexcept {}
ATS_EXPORT void ATS_CALL SetReverser(int32_t) noexcept {}
ATS_EXPORT void ATS_CALL KeyDown(int32_t) noexcept {}
ATS_EXPORT void ATS_CALL KeyUp(int32_t) noexcept {}
ATS_EXPORT void ATS_CALL HornBlow(int32_t) noexcept {}
ATS_EXPORT void ATS_CALL DoorOpen() noexcept {}
ATS_EXPORT void ATS_CALL DoorClose() noexcept {}
ATS_EXPORT void ATS_CALL SetSignal(int32_t) noexcept {}
ATS_EXPORT void ATS_CALL SetBeaconData(AtsBeaconData) noexcept {}
