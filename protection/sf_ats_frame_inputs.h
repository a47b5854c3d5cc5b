// SfAts::FrameInputs: what the protection's parts read of the running simulation: the frame step
// and the train's position and speed. SfAts hands its parts one that reads the environment; tests
// hand them a scripted one, so that every part can run without an environment or files.
//
// The frame step is a value set once per frame before the parts run (SfAts sets the environment's
// DeltaTime at the start of its Update), so that the parts that advance timers read it with a
// load rather than a call; the position and speed are read when asked for.
//
// Read on the host thread during Update and the beacon handlers. An implementation outlives every
// part that borrows it.
#pragma once

#include "protection/sf_ats.h"

class SfAts::FrameInputs {
  public:
    FrameInputs() = default;
    virtual ~FrameInputs() = default;
    FrameInputs(const FrameInputs&) = delete;
    FrameInputs& operator=(const FrameInputs&) = delete;

    // The frame step in ms (1 to MaximumDeltaTime), as last set.
    double DeltaTime() const { return _deltaTime; }
    void SetDeltaTime(double deltaTime) { _deltaTime = deltaTime; }
    // The train's position in m.
    virtual double Location() const = 0;
    // Magnitude of the speed derived from the change of location, km/h.
    virtual float AbsoluteVelocity() const = 0;

  protected:
    // The frame step itself, for an implementation that scripts it.
    double& DeltaTimeValue() { return _deltaTime; }

  private:
    double _deltaTime = 1.0;
};
