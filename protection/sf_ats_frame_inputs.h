// SfAts::FrameInputs: what the protection's parts read of the running simulation: the frame step
// and the train's position and speed. SfAts hands its parts one that reads the environment; tests
// hand them a scripted one, so that every part can run without an environment or files.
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

    // The frame step in ms (1 to MaximumDeltaTime).
    virtual double DeltaTime() const = 0;
    // The train's position in m.
    virtual double Location() const = 0;
    // Magnitude of the speed derived from the change of location, km/h.
    virtual float AbsoluteVelocity() const = 0;
};
