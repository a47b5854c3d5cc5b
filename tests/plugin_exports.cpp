#include "tests/plugin_exports.h"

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

void PluginExports::Load() const {
    _load();
}

void PluginExports::Dispose() const {
    _dispose();
}

int32_t PluginExports::GetPluginVersion() const {
    return _getPluginVersion();
}

void PluginExports::SetVehicleSpec(AtsVehicleSpec vehicleSpec) const {
    _setVehicleSpec(vehicleSpec);
}

void PluginExports::Initialize(int32_t initialHandlePosition) const {
    _initialize(initialHandlePosition);
}

AtsHandles PluginExports::Elapse(AtsVehicleState vehicleState, int32_t* panel,
                                 int32_t* sound) const {
    return _elapse(vehicleState, panel, sound);
}

void PluginExports::SetPower(int32_t handlePosition) const {
    _setPower(handlePosition);
}

void PluginExports::SetBrake(int32_t handlePosition) const {
    _setBrake(handlePosition);
}

void PluginExports::SetReverser(int32_t handlePosition) const {
    _setReverser(handlePosition);
}

void PluginExports::KeyDown(int32_t keyIndex) const {
    _keyDown(keyIndex);
}

void PluginExports::KeyUp(int32_t keyIndex) const {
    _keyUp(keyIndex);
}

void PluginExports::HornBlow(int32_t hornIndex) const {
    _hornBlow(hornIndex);
}

void PluginExports::DoorOpen() const {
    _doorOpen();
}

void PluginExports::DoorClose() const {
    _doorClose();
}

void PluginExports::SetSignal(int32_t signalIndex) const {
    _setSignal(signalIndex);
}

void PluginExports::SetBeaconData(AtsBeaconData beaconData) const {
    _setBeaconData(beaconData);
}
