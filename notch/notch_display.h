// NotchDisplay: the indicator's frame logic. It mirrors the power notch, the brake notch and the
// reverser into three cab panel slots chosen by the settings, power and brake after a lag, and
// hands the driver's handles back unchanged.
//
// The exports (korvane_exports.cpp) forward to the library's one instance on the host's
// simulation thread, one call at a time; it needs no lock. The settings are borrowed for the
// object's whole life and read at every use, since the entry-point routine may rewrite them on
// another thread. All state starts at zero (the instance is constant-initialised) and is never
// reset as a whole; all sums are 32-bit and wrap around.
#pragma once

#include <cstdint>

#include "notch/notch_host_records.h"
#include "notch/notch_settings.h"

class NotchDisplay {
  public:
    // Panel and sound arrays as the host passes them: 256 elements, indices 0 to 255.
    static constexpr int32_t PanelLength = 256;

    explicit constexpr NotchDisplay(const NotchSettings& settings) : _settings(settings) {}
    NotchDisplay(const NotchDisplay&) = delete;
    NotchDisplay& operator=(const NotchDisplay&) = delete;

    // Start of a run: both change times become 0, so the next frame with a Time above 0 shows the
    // current notches whatever lag was pending. Nothing else is reset.
    void Initialize();
    // A handle moved: the new position is stored unchecked; power and brake are shown again only
    // at a frame later than the last frame's Time plus NotchLag.
    void SetPower(int32_t handlePosition);
    void SetBrake(int32_t handlePosition);
    void SetReverser(int32_t handlePosition);

    // One frame: writes the configured slots of `panel` (those in 0 to 255; the later of power,
    // brake and reverser wins a shared slot) and returns the last reported handles with
    // ConstantSpeed Continue. Only Time of the state is used.
    AtsHandles Elapse(const AtsVehicleState& vehicleState, int32_t* panel);

    int32_t FrameTime() const { return _frameTime; }
    int32_t PowerChangeTime() const { return _powerChangeTime; }
    int32_t BrakeChangeTime() const { return _brakeChangeTime; }
    int32_t ShownPower() const { return _shownPower; }
    int32_t ShownBrake() const { return _shownBrake; }

  private:
    const NotchSettings& _settings;
    int32_t _frameTime = 0;
    int32_t _powerNotch = 0;
    int32_t _brakeNotch = 0;
    int32_t _reverserValue = 0;
    int32_t _powerChangeTime = 0;
    int32_t _brakeChangeTime = 0;
    int32_t _shownPower = 0;
    int32_t _shownBrake = 0;
    AtsHandles _outputHandles{};
};
