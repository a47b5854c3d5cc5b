// The Recorder's sixteen host entry points. Each is a noexcept trampoline into the library's one
// Recorder, which records the call and forwards it to the wrapped plug-in.
#include <cstdint>

#include "platform/ats_calling_convention.h"
#include "recorder/recorder_module.h"
#include "runtime/ats_host_interface.h"

// TheRecorder() builds its function-local static on the first call through any of these entry
// points, so each one has an instance to forward to, whichever the simulator calls first.
ATS_EXPORT void ATS_CALL Load() noexcept {
    TheRecorder().Load();
}
// Ends the load, not the instance: the static Recorder outlives this call, so a later Load reaches
// the same object.
ATS_EXPORT void ATS_CALL Dispose() noexcept {
    TheRecorder().Dispose();
}
ATS_EXPORT int32_t ATS_CALL GetPluginVersion() noexcept {
    return TheRecorder().GetPluginVersion();
}
// The struct is received and passed on by value, so no pointer into the simulator's memory is
// kept.
ATS_EXPORT void ATS_CALL SetVehicleSpec(AtsVehicleSpec vehicleSpec) noexcept {
    TheRecorder().SetVehicleSpec(vehicleSpec);
}
ATS_EXPORT void ATS_CALL Initialize(int32_t initialHandlePosition) noexcept {
    TheRecorder().Initialize(initialHandlePosition);
}
// Both pointers go on as they came, with no null or length check here; the handles come back by
// value.
ATS_EXPORT AtsHandles ATS_CALL Elapse(AtsVehicleState vehicleState, int32_t* panel,
                                      int32_t* sound) noexcept {
    return TheRecorder().Elapse(vehicleState, panel, sound);
}
ATS_EXPORT void ATS_CALL SetPower(int32_t handlePosition) noexcept {
    TheRecorder().SetPower(handlePosition);
}
ATS_EXPORT void ATS_CALL SetBrake(int32_t handlePosition) noexcept {
    TheRecorder().SetBrake(handlePosition);
}
ATS_EXPORT void ATS_CALL SetReverser(int32_t handlePosition) noexcept {
    TheRecorder().SetReverser(handlePosition);
}
ATS_EXPORT void ATS_CALL KeyDown(int32_t keyIndex) noexcept {
    TheRecorder().KeyDown(keyIndex);
}
ATS_EXPORT void ATS_CALL KeyUp(int32_t keyIndex) noexcept {
    TheRecorder().KeyUp(keyIndex);
}
ATS_EXPORT void ATS_CALL HornBlow(int32_t hornIndex) noexcept {
    TheRecorder().HornBlow(hornIndex);
}
ATS_EXPORT void ATS_CALL DoorOpen() noexcept {
    TheRecorder().DoorOpen();
}
ATS_EXPORT void ATS_CALL DoorClose() noexcept {
    TheRecorder().DoorClose();
}
ATS_EXPORT void ATS_CALL SetSignal(int32_t signalIndex) noexcept {
    TheRecorder().SetSignal(signalIndex);
}
// By value like the vehicle spec, so the beacon data need not outlive the call.
ATS_EXPORT void ATS_CALL SetBeaconData(AtsBeaconData beaconData) noexcept {
    TheRecorder().SetBeaconData(beaconData);
}
