// MotorNoiseFixture: a motor-noise synthesiser with 8 sounds on the audio device of the platform
// (the software device natively), for the benchmark suite and the frame allocation guard.
//
// Sound i has a pitch rising with speed and a volume swelling and fading over its own speed band,
// 24 points a curve, as a motor-noise file describes a traction motor; the same curves serve both
// directions. The constructor starts the class-wide audio device (AtsMotorNoise::Startup) and the
// destructor releases it (Cleanup): one fixture at a time. Host thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "motornoise/ats_motor_noise.h"

class MotorNoiseFixture {
  public:
    static constexpr int Sounds = 8;
    static constexpr uint32_t SampleRate = 22050;

    MotorNoiseFixture();
    ~MotorNoiseFixture();
    MotorNoiseFixture(const MotorNoiseFixture&) = delete;
    MotorNoiseFixture& operator=(const MotorNoiseFixture&) = delete;

    // One frame of the synthesiser at the speed of frame `frame` (up and down between 0 and
    // 115 km/h).
    void Update(int64_t frame) {
        _noise->SetPosition(SpeedAt(frame));
        _noise->Update();
    }

    static float SpeedAt(int64_t frame) { return static_cast<float>(frame % 2300) / 20.0f; }

  private:
    std::unique_ptr<AtsMotorNoise> _noise;
};
