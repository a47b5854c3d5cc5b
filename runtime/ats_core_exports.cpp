// Miravel's sixteen host entry points. Each is a noexcept trampoline into AtsCore, which logs,
// forwards to the environment and contains every error, so nothing unwinds into the host.
#include <cstdint>

#include "platform/ats_calling_convention.h"
#include "runtime/ats_core.h"
#include "runtime/ats_host_interface.h"

ATS_EXPORT void ATS_CALL Load() noexcept {
    AtsCore::Load();
}
// Safe to call twice in a row or without a Load before it: the out-of-order test ends with two
// Dispose calls and one more Elapse.
ATS_EXPORT void ATS_CALL Dispose() noexcept {
    AtsCore::Dispose();
}
// Needs no environment, so the host gets the same answer before Load and after Dispose.
ATS_EXPORT int32_t ATS_CALL GetPluginVersion() noexcept {
    return AtsCore::GetPluginVersion();
}
// The parameter list has to stay equal to SetVehicleSpecFunction in ats_host_entry_points.h:
// callers cast a bare address to that type, so neither compiler nor linker notices a difference.
ATS_EXPORT void ATS_CALL SetVehicleSpec(AtsVehicleSpec vehicleSpec) noexcept {
    AtsCore::SetVehicleSpec(vehicleSpec);
}
ATS_EXPORT void ATS_CALL Initialize(int32_t initialHandlePosition) noexcept {
    AtsCore::Initialize(initialHandlePosition);
}
// The panel and sound arrays belong to the host and are written in place; the handles go back by
// value.
ATS_EXPORT AtsHandles ATS_CALL Elapse(AtsVehicleState vehicleState, int32_t* panel,
                                      int32_t* sound) noexcept {
    return AtsCore::Elapse(vehicleState, panel, sound);
}
// The position is forwarded unchecked and comes back to the host in the handles of the next
// Elapse.
ATS_EXPORT void ATS_CALL SetPower(int32_t handlePosition) noexcept {
    AtsCore::SetPower(handlePosition);
}
ATS_EXPORT void ATS_CALL SetBrake(int32_t handlePosition) noexcept {
    AtsCore::SetBrake(handlePosition);
}
ATS_EXPORT void ATS_CALL SetReverser(int32_t handlePosition) noexcept {
    AtsCore::SetReverser(handlePosition);
}
ATS_EXPORT void ATS_CALL KeyDown(int32_t keyIndex) noexcept {
    AtsCore::KeyDown(keyIndex);
}
ATS_EXPORT void ATS_CALL KeyUp(int32_t keyIndex) noexcept {
    AtsCore::KeyUp(keyIndex);
}
ATS_EXPORT void ATS_CALL HornBlow(int32_t hornIndex) noexcept {
    AtsCore::HornBlow(hornIndex);
}
ATS_EXPORT void ATS_CALL DoorOpen() noexcept {
    AtsCore::DoorOpen();
}
ATS_EXPORT void ATS_CALL DoorClose() noexcept {
    AtsCore::DoorClose();
}
ATS_EXPORT void ATS_CALL SetSignal(int32_t signalIndex) noexcept {
    AtsCore::SetSignal(signalIndex);
}
ATS_EXPORT void ATS_CALL SetBeaconData(AtsBeaconData beaconData) noexcept {
    AtsCore::SetBeaconData(beaconData);
}
