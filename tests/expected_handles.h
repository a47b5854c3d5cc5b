// ExpectedHandles: what a host has reported to a plug-in (vehicle vehicleSpec, driver's handle
// positions) and, from that, which records an Elapse may return: the driver's own positions, or the
// emergency brake (brake notches + 1, power 0, the driver's reverser). Whole-system tests feed it
// the same calls they make and classify every record the plug-in answers.
//
// A plain value, used on the test thread.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/ats_host_interface.h"

class ExpectedHandles {
  public:
    enum class Kind { Driver, Emergency, Other };

    // `resetOnVehicleSpec`: a new vehicle vehicleSpec puts the driver's positions back to 0
    // (Miravel's handle model does; Korvane keeps the last reported positions).
    explicit ExpectedHandles(bool resetOnVehicleSpec) : _resetOnVehicleSpec(resetOnVehicleSpec) {}

    void OnSetVehicleSpec(const AtsVehicleSpec& vehicleSpec);
    void OnSetPower(int32_t position) { _driver.Power = position; }
    void OnSetBrake(int32_t position) { _driver.Brake = position; }
    void OnSetReverser(int32_t position) { _driver.Reverser = position; }

    // The driver's positions with ConstantSpeed 0.
    AtsHandles Driver() const;
    // Power 0, the emergency notch of the last vehicleSpec (the driver's brake while none is
    // known), the driver's reverser, ConstantSpeed 0. The notch is brake notches + 1 in 32-bit
    // wrap-around.
    AtsHandles Emergency() const;
    Kind Classify(const AtsHandles& handles) const;

    static bool Same(const AtsHandles& a, const AtsHandles& b);
    static std::string Describe(const AtsHandles& handles);

  private:
    bool _resetOnVehicleSpec;
    bool _specKnown = false;
    AtsVehicleSpec _vehicleSpec{};
    AtsHandles _driver{};
};
