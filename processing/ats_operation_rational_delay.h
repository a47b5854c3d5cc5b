// AtsOperationRationalDelay: a rate-limited follower. Each step moves the output towards U by at
// most DeltaY * deltaTime / Tp, reaching U exactly and never overshooting.
//
// The owner sets U (and Tp, DeltaY, with Tp in the unit of its deltaTime), calls
// Calculate(deltaTime) once per step and reads Y. One owner, one thread; nothing is validated
// (a Tp of zero makes the step infinite or not a number).
#pragma once

class AtsOperationRationalDelay {
  public:
    // Tp = 1000.0, DeltaY = 1.0, then Reset(initial).
    explicit AtsOperationRationalDelay(double initial);

    // The next step starts from `initial`. Settings, U and Y keep their values.
    void Reset(double initial);

    // One step from the remembered output towards U; equal or not-a-number values hold it.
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

    double DeltaY() const { return _deltaY; }
    void SetDeltaY(double value) { _deltaY = value; }
    float DeltaYF() const { return static_cast<float>(_deltaY); }
    void SetDeltaYF(float value) { _deltaY = value; }

  private:
    double _lastY;
    double _u = 0.0;
    double _y = 0.0;
    double _tp = 1000.0;
    double _deltaY = 1.0;
};
