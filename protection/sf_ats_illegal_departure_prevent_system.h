// SfAts::TypeSNController::IllegalDeparturePreventSystem: the departure timer of the ATS-SN
// controller, which owns it. Stopped at 0 after Initialize; Start zeroes it and lets it run; every
// frame's Update adds the frame step while it runs. Evaluate compares a beacon's time limit with
// it and stops nothing, so later beacons are measured from the same start.
//
// Host thread only. `frame` is borrowed and must outlive the timer.
#pragma once

#include "protection/sf_ats_type_sn_controller.h"

class SfAts::TypeSNController::IllegalDeparturePreventSystem {
  public:
    explicit IllegalDeparturePreventSystem(const FrameInputs& frame);
    IllegalDeparturePreventSystem(const IllegalDeparturePreventSystem&) = delete;
    IllegalDeparturePreventSystem& operator=(const IllegalDeparturePreventSystem&) = delete;

    void Initialize();
    void Start();
    void Update();
    // True when beaconData.Optional (ms) is strictly less than the time since Start.
    bool Evaluate(const AtsBeaconData& beaconData) const;

    bool IsEnabled() const { return _isEnabled; }
    double CurrentTime() const { return _currentTime; }

  private:
    const FrameInputs& _frame;
    double _currentTime = 0.0;
    bool _isEnabled = false;
};
