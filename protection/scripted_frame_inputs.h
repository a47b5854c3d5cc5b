// ScriptedFrameInputs: the frame as a test scripts it, for running the protection's parts without
// an environment: the test sets the frame step, position and speed before each call.
#pragma once

#include "protection/sf_ats_frame_inputs.h"

class ScriptedFrameInputs final : public SfAts::FrameInputs {
  public:
    ScriptedFrameInputs() { Delta = 16.0; }

    double Location() const override { return Position; }
    float AbsoluteVelocity() const override { return Speed; }

    // The frame step the parts read (DeltaTime()).
    double& Delta = DeltaTimeValue();
    double Position = 0.0;
    float Speed = 0.0f;
};
