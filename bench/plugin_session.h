// PluginSession: one loaded plug-in library driven the way the host drives it, for the benchmark
// suite, the frame allocation guard and the instruction-count driver.
//
// It loads the library through the platform's loader (tests/plugin_library.h), finds the sixteen
// entry points by their plain names and keeps what the host keeps between frames: a simulated
// vehicle state that Frame advances by one fixed step and the 256-element panel and sound arrays.
// Frame is inline and does the same work for every plug-in, so the do-nothing plug-in's frame is a
// fair floor for the others.
//
// Single thread. The library stays loaded for the object's life; Dispose is not called for the
// caller (a scenario that called Load calls it).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ats_calling_convention.h"
#include "runtime/ats_host_interface.h"
#include "tests/plugin_library.h"

class PluginSession {
  public:
    static constexpr int32_t FrameStepMs = 16;  // about 60 frames a second
    static constexpr int32_t ArrayLength = 256;

    // Loads the library at `path`; throws std::runtime_error when it cannot be loaded or lacks
    // one of the sixteen entry points.
    explicit PluginSession(const std::string& path);
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    void Load() { _load(); }
    void Dispose() { _dispose(); }
    void SetVehicleSpec(AtsVehicleSpec vehicleSpec) { _setVehicleSpec(vehicleSpec); }
    void Initialize(int32_t initialHandlePosition) { _initialize(initialHandlePosition); }
    void SetPower(int32_t position) { _setPower(position); }
    void SetBrake(int32_t position) { _setBrake(position); }
    void SetReverser(int32_t position) { _setReverser(position); }
    void KeyDown(int32_t key) { _keyDown(key); }
    void KeyUp(int32_t key) { _keyUp(key); }
    void SetSignal(int32_t signal) { _setSignal(signal); }
    void SetBeaconData(AtsBeaconData beacon) { _setBeaconData(beacon); }

    // Load, the vehicle below, Initialize with the service brake, then the driver's handles:
    // reverser forward, power notch 2, brake released. No frame has run yet.
    void StartRun();

    // One frame: the clock advances by FrameStepMs, the train by the distance its speed covers in
    // that time, and the plug-in's Elapse answers. Kept to two additions, so that the floor is the
    // call itself.
    AtsHandles Frame() {
        _state.Time += FrameStepMs;
        _state.Location += _stepDistance;
        _last = _elapse(_state, _panel.data(), _sound.data());
        return _last;
    }

    void SetSpeed(float kmh);
    const AtsVehicleSpec& VehicleSpec() const { return _vehicleSpec; }
    const AtsHandles& LastHandles() const { return _last; }
    const std::array<int32_t, ArrayLength>& Panel() const { return _panel; }
    const std::array<int32_t, ArrayLength>& Sound() const { return _sound; }

  private:
    using VoidFn = void(ATS_CALL*)();
    using IntFn = void(ATS_CALL*)(int32_t);
    using SpecFn = void(ATS_CALL*)(AtsVehicleSpec);
    using BeaconFn = void(ATS_CALL*)(AtsBeaconData);
    using ElapseFn = AtsHandles(ATS_CALL*)(AtsVehicleState, int32_t*, int32_t*);

    template <class F>
    F Need(const char* name) const;

    PluginLibrary _library;
    VoidFn _load, _dispose;
    SpecFn _setVehicleSpec;
    IntFn _initialize, _setPower, _setBrake, _setReverser, _keyDown, _keyUp, _setSignal;
    BeaconFn _setBeaconData;
    ElapseFn _elapse;

    AtsVehicleSpec _vehicleSpec{8, 5, 2, 7, 10};
    AtsVehicleState _state{};
    double _stepDistance = 0;  // metres per frame at _state.Speed
    AtsHandles _last{};
    std::array<int32_t, ArrayLength> _panel{};
    std::array<int32_t, ArrayLength> _sound{};
};
