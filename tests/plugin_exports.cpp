#include "tests/plugin_exports.h"

#if defined(__clang__)
#define HOST_CALL __attribute__((no_sanitize("function")))
#else
#define HOST_CALL
#endif

template <class F>
void PluginExports::Find(F& slot, const char* name) {
    slot = _library->Get<F>(name);
    if (slot == nullptr) _missing += std::string(_missing.empty() ? "missing: " : ", ") + name;
}

PluginExports::PluginExports(const std::string& path)
    : _library(std::make_unique<PluginLibrary>(path)) {
    if (!_library->IsLoaded()) return;
    Find(_load, "Load");
    Find(_dispose, "Dispose");
    Find(_getPluginVersion, "GetPluginVersion");
    Find(_setVehicleSpec, "SetVehicleSpec");
    Find(_initialize, "Initialize");
    Find(_elapse, "Elapse");
    Find(_setPower, "SetPower");
    Find(_setBrake, "SetBrake");
    Find(_setReverser, "SetReverser");
    Find(_keyDown, "KeyDown");
    Find(_keyUp, "KeyUp");
    Find(_hornBlow, "HornBlow");
    Find(_doorOpen, "DoorOpen");
    Find(_doorClose, "DoorClose");
    Find(_setSignal, "SetSignal");
    Find(_setBeaconData, "SetBeaconData");
}

HOST_CALL void PluginExports::Load() const {
    _load();
}

HOST_CALL void PluginExports::Dispose() const {
    _dispose();
}

HOST_CALL int32_t PluginExports::GetPluginVersion() const {
    return _getPluginVersion();
}

HOST_CALL void PluginExports::SetVehicleSpec(AtsVehicleSpec vehicleSpec) const {
    _setVehicleSpec(vehicleSpec);
}

HOST_CALL void PluginExports::Initialize(int32_t initialHandlePosition) const {
    _initialize(initialHandlePosition);
}

HOST_CALL AtsHandles PluginExports::Elapse(AtsVehicleState vehicleState, int32_t* panel,
                                           int32_t* sound) const {
    return _elapse(vehicleState, panel, sound);
}

HOST_CALL void PluginExports::SetPower(int32_t handlePosition) const {
    _setPower(handlePosition);
}

HOST_CALL void PluginExports::SetBrake(int32_t handlePosition) const {
    _setBrake(handlePosition);
}

HOST_CALL void PluginExports::SetReverser(int32_t handlePosition) const {
    _setReverser(handlePosition);
}

HOST_CALL void PluginExports::KeyDown(int32_t keyIndex) const {
    _keyDown(keyIndex);
}

HOST_CALL void PluginExports::KeyUp(int32_t keyIndex) const {
    _keyUp(keyIndex);
}

HOST_CALL void PluginExports::HornBlow(int32_t hornIndex) const {
    _hornBlow(hornIndex);
}

HOST_CALL void PluginExports::DoorOpen() const {
    _doorOpen();
}

HOST_CALL void PluginExports::DoorClose() const {
    _doorClose();
}

HOST_CALL void PluginExports::SetSignal(int32_t signalIndex) const {
    _setSignal(signalIndex);
}

HOST_CALL void PluginExports::SetBeaconData(AtsBeaconData beaconData) const {
    _setBeaconData(beaconData);
}
