// AtsIntegrator: a discrete-time integrator (explicit rectangle rule) that behaviours use to
// shape a signal frame by frame, and the inner part of AtsOperationDelay.
//
// The owner sets U, calls Calculate(deltaTime) once per step and reads Y. The input captured at
// one step is integrated at the next, so a change of U shows in Y one step later. deltaTime is in
// any unit; the owner keeps it consistent. One owner, one thread; nothing is validated, so
// non-finite inputs propagate through the arithmetic.
#pragma once

class AtsIntegrator {
  public:
    // Same as Reset(initialY, initialLastU).
    AtsIntegrator(double initialY, double initialLastU);

    // Restarts from output `initialY` with `initialLastU` as the input to integrate next.
    // U, Y and IsAbsolute keep their values.
    void Reset(double initialY, double initialLastU);

    // One step: y = LastY + deltaTime * LastU, clipped at 0.0 from below when IsAbsolute is set
    // (a not-a-number y passes); then LastY = y, LastU = U, Y = y.
    void Calculate(double deltaTime);

    bool IsAbsolute() const { return _isAbsolute; }
    void SetIsAbsolute(bool value) { _isAbsolute = value; }

    double U() const { return _u; }
    void SetU(double value) { _u = value; }
    float UF() const { return static_cast<float>(_u); }
    void SetUF(float value) { _u = value; }

    // The output of the latest Calculate; 0.0 before the first one.
    double Y() const { return _y; }
    float YF() const { return static_cast<float>(_y); }

  private:
    double _lastU = 0.0;
    double _lastY = 0.0;
    bool _isAbsolute = false;
    double _u = 0.0;
    double _y = 0.0;
};
