// The synthesiser on DirectSound (Windows; under Wine its DirectSound with ALSA's null device):
// the values every update sets, read back through the buffers' own queries.
#include <windows.h>
//
#include <mmsystem.h>
//
#include <dsound.h>
#include <gtest/gtest.h>

#include <sstream>

#include "motornoise/ats_motor_noise.h"
#include "motornoise/ats_test_wave.h"
#include "platform/platform_direct_sound_audio_device.h"

namespace {

using Track = AtsMotorNoiseTable::Track;
using Tables = AtsMotorNoise::ParameterTables;

struct Reading {
    DWORD frequency = 0;
    LONG volume = 0;
    bool playing = false;
};

Reading Read(const AtsMotorNoise::MotorTrack& track) {
    const PlatformAudioBuffer* buffer = track.Audio().SecondaryBufferForTesting();
    IDirectSoundBuffer* native =
        buffer == nullptr ? nullptr : PlatformDirectSoundAudioDevice::NativeBuffer(*buffer);
    if (native == nullptr) throw std::logic_error("track has no DirectSound buffer");
    Reading reading;
    DWORD status = 0;
    EXPECT_EQ(native->GetFrequency(&reading.frequency), DS_OK);
    EXPECT_EQ(native->GetVolume(&reading.volume), DS_OK);
    EXPECT_EQ(native->GetStatus(&status), DS_OK);
    reading.playing = (status & DSBSTATUS_PLAYING) != 0;
    return reading;
}

std::shared_ptr<AtsMotorNoise::MotorTrack> MakeTrack(int32_t index, uint32_t rate) {
    std::istringstream stream(
        AtsTestWave::AsString(AtsTestWave::Mono16(rate, AtsTestWave::Ramp(4096))));
    return std::make_shared<AtsMotorNoise::MotorTrack>(
        index, "memory.wav", std::make_unique<AtsMotorNoise::MotorAudio>(stream, "memory.wav"));
}

TEST(AtsMotorNoiseDirectSoundTest, UpdatesReachTheBuffers) {
    AtsMotorNoise::Startup();
    // Sound 0: pitch 1 to 2 and volume 0 to 1 over positions 0 to 100. Sound 1: pitch 0.5,
    // volume 0.5 throughout.
    AtsMotorNoiseTable pitch({Track({{0.0f, 1.0f}, {100.0f, 2.0f}}), Track({{0.0f, 0.5f}})});
    AtsMotorNoiseTable volume({Track({{0.0f, 0.0f}, {100.0f, 1.0f}}), Track({{0.0f, 0.5f}})});
    AtsMotorNoise noise(
        Tables(std::move(pitch), std::move(volume)),
        Tables(AtsMotorNoiseTable(std::vector<Track>()), AtsMotorNoiseTable(std::vector<Track>())));
    noise.SetMotorTracks({MakeTrack(0, 22050), MakeTrack(1, 44100)});
    const auto& tracks = noise.MotorTracks();
    EXPECT_EQ(Read(*tracks[0]).volume, -10000);
    EXPECT_FALSE(Read(*tracks[0]).playing);

    struct Step {
        float position;
        DWORD frequency0;
        LONG volume0;
        bool playing0;
    };
    const Step steps[] = {
        {0.0f, 22050, -10000, false},
        {50.0f, 33075, -601, true},
        {-100.0f, 44100, 0, true},
        {10.0f, 24255, -1992, true},
    };
    for (const Step& step : steps) {
        noise.SetPosition(step.position);
        noise.Update();
        Reading first = Read(*tracks[0]);
        EXPECT_EQ(first.frequency, step.frequency0) << step.position;
        EXPECT_EQ(first.volume, step.volume0) << step.position;
        EXPECT_EQ(first.playing, step.playing0) << step.position;
        Reading second = Read(*tracks[1]);
        EXPECT_EQ(second.frequency, 22050u) << step.position;
        EXPECT_EQ(second.volume, -601) << step.position;
        EXPECT_TRUE(second.playing) << step.position;
    }

    AtsMotorNoise::Cleanup();
    EXPECT_EQ(AtsMotorNoise::DeviceForTesting(), nullptr);
    for (const auto& track : tracks) {
        EXPECT_EQ(track->Audio().SecondaryBufferForTesting(), nullptr);
    }
}

}  // namespace
