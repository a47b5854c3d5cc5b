// The synthesiser on DirectSound (Windows; under Wine its DirectSound with ALSA's null device):
// the values every update sets, read back through the buffers' own queries.
#include <windows.h>
//
#include <mmsystem.h>
//
#include <dsound.h>
#include <gtest/gtest.h>

#include "motornoise/ats_motor_noise.h"
#include "motornoise/ats_motor_noise_importer.h"
#include "motornoise/ats_test_wave.h"
#include "params/ats_test_folder.h"
#include "platform/platform_direct_sound_audio_device.h"
#include "runtime/ats_module.h"

namespace {

struct Reading {
    DWORD frequency = 0;
    LONG volume = 0;
    bool playing = false;
};

// Goes past the synthesiser's own Pitch and Volume fields and asks DirectSound, so the test sees
// what really reached the buffer. The track must be set up and not yet cleaned up.
Reading Read(const AtsMotorNoise::MotorTrack& track) {
    const PlatformAudioBuffer* buffer = track.Audio().SecondaryBufferForTesting();
    IDirectSoundBuffer* native =
        buffer == nullptr ? nullptr : PlatformDirectSoundAudioDevice::NativeBuffer(*buffer);
    // A missing buffer ends the test with an exception, since gtest's fatal assertions cannot be
    // used in a function that returns a value.
    if (native == nullptr) throw std::logic_error("track has no DirectSound buffer");
    Reading reading;
    DWORD status = 0;
    EXPECT_EQ(native->GetFrequency(&reading.frequency), DS_OK);
    EXPECT_EQ(native->GetVolume(&reading.volume), DS_OK);
    EXPECT_EQ(native->GetStatus(&status), DS_OK);
    reading.playing = (status & DSBSTATUS_PLAYING) != 0;
    return reading;
}

// A vehicle's motor-noise files, written for the test: a description file, four tables, a sound
// list and two waves. Sound 0 (22050 Hz): power pitch 1 to 2 and volume 0 to 1 over positions 0
// to 100. Sound 1 (44100 Hz): power pitch and volume 0.5. Brake: pitch 0.8, volume 1 for both.
void WriteVehicle(const AtsTestFolder& folder) {
    // The paths mix `\` and `/` on purpose. Each is joined to the description's own directory, so
    // `curves/...` is looked for under `motor`.
    folder.Write("motor/motornoise.txt",
                 "[Power]\nFrequency = curves\\power_pitch.csv\nVolume = curves/power_volume.csv\n"
                 "[Brake]\nFrequency = curves/brake_pitch.csv\nVolume = curves/brake_volume.csv\n");
    // The first column is the position and each further column is one curve. The row at 100 has no
    // value for curve 1, so that curve keeps 0.5 at every position the test uses.
    folder.Write("motor/curves/power_pitch.csv", "0,1.0,0.5\n100,2.0\n");
    folder.Write("motor/curves/power_volume.csv", "0,0,0.5\n100,1\n");
    folder.Write("motor/curves/brake_pitch.csv", "0,0.8,0.8\n");
    folder.Write("motor/curves/brake_volume.csv", "0,1,1\n");
    folder.Write("motor/sound.txt", "[Motor]\n0 = wav\\low.wav\n1 = wav\\high.wav\n");
    folder.Write("motor/wav/low.wav",
                 AtsTestWave::AsString(AtsTestWave::Mono16(22050, AtsTestWave::Ramp(4096))));
    folder.Write("motor/wav/high.wav",
                 AtsTestWave::AsString(AtsTestWave::Mono16(44100, AtsTestWave::Ramp(4096))));
}

TEST(AtsMotorNoiseDirectSoundTest, AnImportedSynthesiserDrivesItsBuffers) {
    AtsTestFolder folder;
    AtsModule::OverridePathForTesting(folder.PathOf("Miravel.dll"));
    WriteVehicle(folder);
    // Must come before LoadAsset, because loading the sound list creates the buffers on this
    // device at once.
    AtsMotorNoise::Startup();
    std::unique_ptr<AtsMotorNoise> loaded =
        AtsMotorNoiseImporter::LoadAsset("motor\\motornoise.txt", "motor\\sound.txt", "motor");
    AtsMotorNoise& noise = *loaded;
    const auto& tracks = noise.MotorTracks();
    ASSERT_EQ(tracks.size(), 2u);
    // Setup leaves a buffer silent and stopped. DirectSound counts volume in hundredths of a
    // decibel, from -10000 for silence to 0 for full volume.
    EXPECT_EQ(Read(*tracks[0]).volume, -10000);
    EXPECT_FALSE(Read(*tracks[0]).playing);

    struct Step {
        float position;
        DWORD frequency0;
        LONG volume0;
        bool playing0;
    };
    // Sound 0 has a base rate of 22050. Position 50 gives pitch 1.5 and so 33075; -100 counts as
    // 100, giving pitch 2 and 44100; 10 gives pitch 1.1 and 24255. Volume 0.5 is about -6 dB and
    // 0.1 about -20 dB. At position 0 the volume is 0, so the buffer stays stopped although its
    // frequency is set.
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
        // Sound 1 has flat curves, so each step must give the same result: 44100 * 0.5 = 22050 at
        // half volume.
        EXPECT_EQ(second.frequency, 22050u) << step.position;
        EXPECT_EQ(second.volume, -601) << step.position;
        EXPECT_TRUE(second.playing) << step.position;
    }
    // The brake direction alone.
    noise.SetDirectionMixtureRatio(0.0f);
    noise.Update();
    // With ratio 0 the power curves no longer count: 22050 * 0.8 = 17640 here, and 44100 * 0.8 =
    // 35280 for sound 1.
    EXPECT_EQ(Read(*tracks[0]).frequency, 17640u);
    EXPECT_EQ(Read(*tracks[0]).volume, 0);
    EXPECT_EQ(Read(*tracks[1]).frequency, 35280u);
    EXPECT_EQ(Read(*tracks[1]).volume, 0);
    // Silenced: stopped.
    noise.SetVolume(0.0f);
    noise.Update();
    EXPECT_FALSE(Read(*tracks[0]).playing);
    EXPECT_EQ(Read(*tracks[0]).volume, -10000);

    AtsMotorNoise::Cleanup();
    EXPECT_EQ(AtsMotorNoise::DeviceForTesting(), nullptr);
    // Cleanup empties the tracks but does not remove them from the synthesiser, so `tracks` can
    // still be walked here.
    for (const auto& track : tracks) {
        EXPECT_EQ(track->Audio().SecondaryBufferForTesting(), nullptr);
    }
    AtsModule::OverridePathForTesting(std::nullopt);
}

}  // namespace
