#include "notch/notch_display.h"

namespace {

// 32-bit sum that wraps around instead of overflowing.
int32_t WrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Setting(const std::atomic<int32_t>& value) {
    return value.load(std::memory_order_relaxed);
}

bool IsPanelSlot(int32_t index) {
    return index >= 0 && index < NotchDisplay::PanelLength;
}

}  // namespace

void NotchDisplay::Initialize() {
    _powerChangeTime = 0;
    _brakeChangeTime = 0;
}

void NotchDisplay::SetPower(int32_t handlePosition) {
    _powerNotch = handlePosition;
    _powerChangeTime = WrappingSum(_frameTime, Setting(_settings.NotchLag));
}

void NotchDisplay::SetBrake(int32_t handlePosition) {
    _brakeNotch = handlePosition;
    _brakeChangeTime = WrappingSum(_frameTime, Setting(_settings.NotchLag));
}

void NotchDisplay::SetReverser(int32_t handlePosition) {
    _reverserValue = handlePosition;
}

AtsHandles NotchDisplay::Elapse(const AtsVehicleState& vehicleState, int32_t* panel) {
    _frameTime = vehicleState.Time;
    _outputHandles = {_brakeNotch, _powerNotch, _reverserValue, KorvaneCscInstructionContinue};
    if (_powerChangeTime < _frameTime) {
        _shownPower = WrappingSum(_powerNotch, Setting(_settings.HoldingSpeedNotchCount));
    }
    if (_brakeChangeTime < _frameTime) _shownBrake = _brakeNotch;
    // Each slot setting is read once, so the bounds check and the write use the same value.
    const int32_t powerPanel = Setting(_settings.PowerPanel);
    if (IsPanelSlot(powerPanel)) panel[powerPanel] = _shownPower;
    const int32_t brakePanel = Setting(_settings.BrakePanel);
    if (IsPanelSlot(brakePanel)) panel[brakePanel] = _shownBrake;
    const int32_t reverserPanel = Setting(_settings.ReverserPanel);
    if (IsPanelSlot(reverserPanel)) panel[reverserPanel] = WrappingSum(_reverserValue, 1);
    return _outputHandles;
}
