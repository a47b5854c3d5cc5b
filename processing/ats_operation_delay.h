// AtsOperationDelay: a first-order lag, dy/dt = (U - y) / Tp, built on AtsIntegrator.
//
// The owner sets U (and Tp, in the unit of its deltaTime; 1000.0 is one second of the
// environment's millisecond frames), calls Calculate(deltaTime) once per step and reads Y. The
// integrator works on the rate of the previous step, so the first Calculate after Reset(initial)
// outputs `initial` itself and a change of U starts to show one step later. One owner, one
// thread; nothing is validated (a Tp of zero makes the output infinite or not a number).
#pragma once

#include "processing/ats_integrator.h"

class AtsOperationDelay {
  public:
    // Tp = 1000.0, then Reset(initial).
    explicit AtsOperationDelay(double initial);

    // Starts again from `initial`: the integrator restarts there with rate 0.0. Tp, IsAbsolute,
    // U and Y keep their values.
    void Reset(double initial);

    // One lag step: rate = (U - previous output) * (1.0 / Tp), integrated over deltaTime.
    void Calculate(double deltaTime);

    double U() const { return _u; }
    void SetU(double value) { _u = value; }
    float UF() const { return static_cast<float>(_u); }
    void SetUF(float value) { _u = value; }

    // The output of the latest Calculate; 0.0 before the first one.
    double Y() const { return _y; }
    float YF() const { return static_cast<float>(_y); }

    double Tp() const { return _tp; }
    void SetTp(double value) { _tp = value; }
    float TpF() const { return static_cast<float>(_tp); }
    void SetTpF(float value) { _tp = value; }

    // When set, the output is held at zero or above.
    bool IsAbsolute() const { return _integrator.IsAbsolute(); }
    void SetIsAbsolute(bool value) { _integrator.SetIsAbsolute(value); }

  private:
    double _lastU;  // the previous output, compared with U
    AtsIntegrator _integrator{0.0, 0.0};
    double _u = 0.0;
    double _y = 0.0;
    double _tp = 1000.0;
};
