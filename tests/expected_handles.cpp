/*
 * Builds the driver's record and the emergency record afresh from the reported state on each call,
 * Emergency starting from Driver, so Classify judges against the latest reports.
 */
#include "tests/expected_handles.h"

void ExpectedHandles::OnSetVehicleSpec(const AtsVehicleSpec& vehicleSpec) {
    _specKnown = true;
    _vehicleSpec = vehicleSpec;
    // Clears the reverser too, so Emergency gives reverser 0 until the next OnSetReverser.
    if (_resetOnVehicleSpec) _driver = AtsHandles{};
}

AtsHandles ExpectedHandles::Driver() const {
    AtsHandles handles = _driver;
    handles.ConstantSpeed = 0;
    return handles;
}

AtsHandles ExpectedHandles::Emergency() const {
    AtsHandles handles = Driver();
    handles.Power = 0;
    // Adding as unsigned avoids signed overflow, which is undefined: 2147483647 notches give
    // -2147483648.
    if (_specKnown)
        handles.Brake = static_cast<int32_t>(static_cast<uint32_t>(_vehicleSpec.BrakeNotches) + 1u);
    return handles;
}

ExpectedHandles::Kind ExpectedHandles::Classify(const AtsHandles& handles) const {
    // Driver wins when both records are equal: with 8 brake notches, a driver at brake 9 and power
    // 0 yields Driver.
    if (Same(handles, Driver())) return Kind::Driver;
    if (Same(handles, Emergency())) return Kind::Emergency;
    return Kind::Other;
}

bool ExpectedHandles::Same(const AtsHandles& a, const AtsHandles& b) {
    return a.Brake == b.Brake && a.Power == b.Power && a.Reverser == b.Reverser &&
           a.ConstantSpeed == b.ConstantSpeed;
}

std::string ExpectedHandles::Describe(const AtsHandles& handles) {
    return "{brake " + std::to_string(handles.Brake) + ", power " + std::to_string(handles.Power) +
           ", reverser " + std::to_string(handles.Reverser) + ", constant speed " +
           std::to_string(handles.ConstantSpeed) + "}";
}
