/*
 * Loads a plug-in library, binds its host entry points by name once at construction, and
 * afterwards passes every host call unchanged through the bound entry. A library that cannot be
 * loaded or lacks a name does not throw; the outcome stays in the object for IsComplete() and
 * Problem(). The forwarding methods make no check of their own, so IsComplete() has to be asked
 * before the first of them is called.
 */
#include "tests/plugin_exports.h"

PluginExports::PluginExports(const std::string& path)
    : _library(std::make_unique<PluginLibrary>(path)) {
    // Nothing is bound and _missing stays empty here, so Problem() answers with the loader's error
    // instead.
    if (!_library->IsLoaded()) return;
    const uint32_t found =
        _entry.Bind([this](const char* name) { return _library->Get<void*>(name); });
    // The prefix goes in front of the first name only: two absent names A and B give "missing: A,
    // B".
    for (const std::string& name : AtsHostEntryPoints::MissingNames(found)) {
        _missing += (_missing.empty() ? "missing: " : ", ") + name;
    }
}

void PluginExports::Load() const {
    _entry.Load();
}

void PluginExports::Dispose() const {
    _entry.Dispose();
}

int32_t PluginExports::GetPluginVersion() const {
    return _entry.GetPluginVersion();
}

void PluginExports::SetVehicleSpec(AtsVehicleSpec vehicleSpec) const {
    _entry.SetVehicleSpec(vehicleSpec);
}

void PluginExports::Initialize(int32_t initialHandlePosition) const {
    _entry.Initialize(initialHandlePosition);
}

// No array lengths are passed on, so the caller must supply arrays as long as the plug-in expects.
AtsHandles PluginExports::Elapse(AtsVehicleState vehicleState, int32_t* panel,
                                 int32_t* sound) const {
    return _entry.Elapse(vehicleState, panel, sound);
}

void PluginExports::SetPower(int32_t handlePosition) const {
    _entry.SetPower(handlePosition);
}

void PluginExports::SetBrake(int32_t handlePosition) const {
    _entry.SetBrake(handlePosition);
}

void PluginExports::SetReverser(int32_t handlePosition) const {
    _entry.SetReverser(handlePosition);
}

void PluginExports::KeyDown(int32_t keyIndex) const {
    _entry.KeyDown(keyIndex);
}

void PluginExports::KeyUp(int32_t keyIndex) const {
    _entry.KeyUp(keyIndex);
}

void PluginExports::HornBlow(int32_t hornIndex) const {
    _entry.HornBlow(hornIndex);
}

void PluginExports::DoorOpen() const {
    _entry.DoorOpen();
}

void PluginExports::DoorClose() const {
    _entry.DoorClose();
}

void PluginExports::SetSignal(int32_t signalIndex) const {
    _entry.SetSignal(signalIndex);
}

void PluginExports::SetBeaconData(AtsBeaconData beaconData) const {
    _entry.SetBeaconData(beaconData);
}
