/*
 * Picks one acceleration from the handles and the speed at the start of the step, then holds it
 * for the whole step, so that speed and distance follow from closed formulas.
 */
#include "host/run/train_model.h"

#include <algorithm>

TrainModel::TrainModel(const Scenario& scenario)
    : _brakeNotches(scenario.Vehicle.BrakeNotches),
      _power(scenario.PowerAcceleration),
      _brake(scenario.BrakeDeceleration),
      _emergency(scenario.EmergencyDeceleration),
      _coasting(scenario.CoastingDeceleration) {}

double TrainModel::Acceleration(const AtsHandles& handles, double speed) const {
    if (handles.Brake > _brakeNotches) return -_emergency;
    if (handles.Brake > 0) {
        // Notches count from 1 and the table from 0; a notch beyond the table takes its last
        // entry.
        size_t notch = static_cast<size_t>(std::min<int32_t>(handles.Brake, _brake.size()));
        return -_brake[notch - 1];
    }
    if (handles.Power > 0 && handles.Reverser > 0 && !_power.empty()) {
        size_t notch = static_cast<size_t>(std::min<int32_t>(handles.Power, _power.size()));
        return _power[notch - 1];
    }
    return speed > 0 ? -_coasting : 0.0;
}

TrainModel::Motion TrainModel::Advance(const Motion& now, const AtsHandles& handles,
                                       int32_t stepMs) const {
    constexpr double kKmhToMs = 1.0 / 3.6;
    double a = Acceleration(handles, now.Speed);  // km/h per s
    double t = stepMs / 1000.0;                   // s
    Motion next;
    double end = now.Speed + a * t;
    if (end >= 0) {
        next.Speed = end;
        next.Location = now.Location + (now.Speed + end) / 2 * t * kKmhToMs;
    } else {
        // Comes to a stand within the step: v^2 / (2 |a|), in metres.
        next.Speed = 0;
        // Only a negative `a` leads here, so the divisor is above 0. From 1 km/h at -4 for 1 s,
        // `end` is -3 and the train moves 1 / 8 / 3.6, about 0.035 m.
        next.Location = now.Location + now.Speed * now.Speed / (2 * -a) * kKmhToMs;
    }
    return next;
}
