/*
 * Builds a synthesiser from computed curves and ramp waves generated in memory. The constructor
 * starts the shared device before it makes the sounds, then hands over the tracks; the destructor
 * goes the other way round.
 */
#include "bench/motor_noise_fixture.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "motornoise/ats_test_wave.h"

namespace {

AtsMotorNoiseTable Curves(bool pitch) {
    std::vector<AtsMotorNoiseTable::Track> tracks;
    for (int sound = 0; sound < MotorNoiseFixture::Sounds; ++sound) {
        std::vector<AtsMotorNoiseTable::Track::Pair> points;
        for (int point = 0; point < 24; ++point) {
            const float speed = 5.0f * static_cast<float>(point);
            // Volume peaks at 15 km/h times the sound's index and reaches 0 at 30 km/h to either
            // side: sound 2 has 1 at 30, 0.5 at 45 and 0 from 60 up.
            const float band = std::fabs(speed - 15.0f * static_cast<float>(sound)) / 30.0f;
            points.emplace_back(speed, pitch ? 0.5f + speed / 100.0f : std::fmax(0.0f, 1 - band));
        }
        tracks.emplace_back(std::move(points));
    }
    return AtsMotorNoiseTable(std::move(tracks));
}

std::shared_ptr<AtsMotorNoise::MotorTrack> Sound(int index) {
    std::istringstream wave(AtsTestWave::AsString(
        AtsTestWave::Mono16(MotorNoiseFixture::SampleRate, AtsTestWave::Ramp(2048))));
    return std::make_shared<AtsMotorNoise::MotorTrack>(
        index, "motor" + std::to_string(index) + ".wav",
        std::make_unique<AtsMotorNoise::MotorAudio>(wave, "motor.wav"));
}

}  // namespace

MotorNoiseFixture::MotorNoiseFixture() {
    AtsMotorNoise::Startup();
    _noise = std::make_unique<AtsMotorNoise>(
        AtsMotorNoise::ParameterTables(Curves(true), Curves(false)),
        AtsMotorNoise::ParameterTables(Curves(true), Curves(false)));
    AtsMotorNoise::MotorTrackArray tracks;
    for (int i = 0; i < Sounds; ++i) tracks.push_back(Sound(i));
    _noise->SetMotorTracks(tracks);
    _noise->SetDirectionMixtureRatio(0.75f);
}

MotorNoiseFixture::~MotorNoiseFixture() {
    // Members are destroyed only after this body, so the synthesiser is reset by hand to be gone
    // before Cleanup releases the device.
    _noise.reset();
    AtsMotorNoise::Cleanup();
}
