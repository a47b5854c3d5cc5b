#include "tests/plugin_exports.h"

template <class F>
void PluginExports::Find(F& slot, const char* name) {
    slot = _library->Get<F>(name);
    if (slot == nullptr) _missing += std::string(_missing.empty() ? "missing: " : ", ") + name;
}

PluginExports::PluginExports(const std::string& path)
    : _library(std::make_unique<PluginLibrary>(path)) {
    if (!_library->IsLoaded()) return;
    Find(Load, "Load");
    Find(Dispose, "Dispose");
    Find(GetPluginVersion, "GetPluginVersion");
    Find(SetVehicleSpec, "SetVehicleSpec");
    Find(Initialize, "Initialize");
    Find(Elapse, "Elapse");
    Find(SetPower, "SetPower");
    Find(SetBrake, "SetBrake");
    Find(SetReverser, "SetReverser");
    Find(KeyDown, "KeyDown");
    Find(KeyUp, "KeyUp");
    Find(HornBlow, "HornBlow");
    Find(DoorOpen, "DoorOpen");
    Find(DoorClose, "DoorClose");
    Find(SetSignal, "SetSignal");
    Find(SetBeaconData, "SetBeaconData");
}
