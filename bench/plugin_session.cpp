/*
 * Resolves a plug-in's entry points into typed function pointers when the session is built, so
 * that later calls go straight through them. The constructor also sets the vehicle to 60 km/h;
 * StartRun then sends the opening calls, after which Frame can run.
 */
#include "bench/plugin_session.h"

#include <stdexcept>

template <class F>
F PluginSession::Need(const char* name) const {
    F function = _library.Get<F>(name);
    if (function == nullptr) throw std::runtime_error(std::string("entry point missing: ") + name);
    return function;
}

PluginSession::PluginSession(const std::string& path)
    : _library(path),
      _load(nullptr),
      _dispose(nullptr),
      _setVehicleSpec(nullptr),
      _initialize(nullptr),
      _setPower(nullptr),
      _setBrake(nullptr),
      _setReverser(nullptr),
      _keyDown(nullptr),
      _keyUp(nullptr),
      _setSignal(nullptr),
      _setBeaconData(nullptr),
      _elapse(nullptr) {
    if (!_library.IsLoaded()) throw std::runtime_error(path + ": " + _library.Error());
    _load = Need<VoidFn>("Load");
    _dispose = Need<VoidFn>("Dispose");
    _setVehicleSpec = Need<SpecFn>("SetVehicleSpec");
    _initialize = Need<IntFn>("Initialize");
    _setPower = Need<IntFn>("SetPower");
    _setBrake = Need<IntFn>("SetBrake");
    _setReverser = Need<IntFn>("SetReverser");
    _keyDown = Need<IntFn>("KeyDown");
    _keyUp = Need<IntFn>("KeyUp");
    _setSignal = Need<IntFn>("SetSignal");
    _setBeaconData = Need<BeaconFn>("SetBeaconData");
    _elapse = Need<ElapseFn>("Elapse");
    // The remaining exports are not driven here but belong to every plug-in.
    Need<VoidFn>("DoorOpen");
    Need<VoidFn>("DoorClose");
    Need<IntFn>("HornBlow");
    // Only its presence is checked, so the pointer type does not matter and the result is dropped.
    Need<void*>("GetPluginVersion");
    SetSpeed(60.0f);
    _state.BpPressure = 490.0f;
    _state.MrPressure = 800.0f;
}

void PluginSession::SetSpeed(float kmh) {
    _state.Speed = kmh;
    // Dividing by 3.6 gives m/s: 60 km/h over 16 ms is about 0.267 m a frame, worked out here so
    // that Frame only adds.
    _stepDistance = kmh / 3.6 * FrameStepMs / 1000.0;
}

// Time, location and the panel and sound arrays are not reset, so a second run continues from the
// first one's.
void PluginSession::StartRun() {
    Load();
    SetVehicleSpec(_vehicleSpec);
    Initialize(static_cast<int32_t>(AtsInitialHandlePosition::ServiceBrake));
    SetReverser(1);
    SetBrake(0);
    SetPower(2);
}
