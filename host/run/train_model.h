// TrainModel: the host's simple train. It moves the train over one frame by the handles the
// plug-in returned: the brake notch picks a deceleration (above the last notch the emergency
// one), otherwise the power notch an acceleration, otherwise the train coasts. The model runs
// forward only: power acts only with the reverser forward, and braking stops the train at
// 0 km/h, never rolling it back.
//
// Created by the scenario runner for one run; host thread; pure arithmetic, no state but the
// scenario's numbers (copied).
#pragma once

#include <cstdint>
#include <vector>

#include "host/scenario/scenario.h"
#include "runtime/ats_host_interface.h"

class TrainModel {
  public:
    struct Motion {
        double Location = 0;  // m
        double Speed = 0;     // km/h, never negative
    };

    explicit TrainModel(const Scenario& scenario);

    // The acceleration (negative: deceleration) in km/h per second that `handles` ask for at
    // `speed`.
    double Acceleration(const AtsHandles& handles, double speed) const;

    // The motion `stepMs` milliseconds later, under a constant acceleration from `handles`. A
    // train that comes to a stand within the step stops exactly where the deceleration brings
    // it to 0 km/h.
    Motion Advance(const Motion& now, const AtsHandles& handles, int32_t stepMs) const;

  private:
    int32_t _brakeNotches;
    std::vector<double> _power;
    std::vector<double> _brake;
    double _emergency;
    double _coasting;
};
