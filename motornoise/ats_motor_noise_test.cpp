// The synthesiser against the software audio device: what every update sets on the buffers, and
// what the device would play.
#include "motornoise/ats_motor_noise.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include "motornoise/ats_test_wave.h"
#include "platform/platform_software_audio_device.h"
#include "runtime/ats_errors.h"

namespace {

using Track = AtsMotorNoiseTable::Track;
using Tables = AtsMotorNoise::ParameterTables;

// Tracks are made and mixes are taken at this one rate by default, so at pitch 1 one output sample
// equals one source sample and the results can be compared exactly.
constexpr uint32_t kRate = 22050;
constexpr uint32_t kMinimum = PlatformSoftwareAudioDevice::MinimumSampleRate;
constexpr uint32_t kMaximum = PlatformSoftwareAudioDevice::MaximumSampleRate;

// One constant curve per value.
AtsMotorNoiseTable Constants(const std::vector<float>& values) {
    // A curve with a single point has the same value at every position, so these tests need not
    // set one. Value i drives the sound with index i; an empty list gives a table without curves.
    std::vector<Track> tracks;
    for (float value : values) tracks.emplace_back(std::vector<Track::Pair>{{0.0f, value}});
    return AtsMotorNoiseTable(std::move(tracks));
}

// Both tables have length 0. Passed as the brake tables, they leave the power curves alone to
// decide the result at the mixture ratio a new synthesiser starts with.
Tables NoCurves() {
    return Tables(AtsMotorNoiseTable(std::vector<Track>()),
                  AtsMotorNoiseTable(std::vector<Track>()));
}

std::shared_ptr<AtsMotorNoise::MotorTrack> MakeTrack(int32_t index, uint32_t rate = kRate,
                                                     size_t samples = 64) {
    // The wave exists in memory only and the stream dies on return, so MotorAudio has to read all
    // it needs in its constructor; the buffer is created later, when the track is set up.
    std::istringstream stream(
        AtsTestWave::AsString(AtsTestWave::Mono16(rate, AtsTestWave::Ramp(samples))));
    return std::make_shared<AtsMotorNoise::MotorTrack>(
        index, "sound" + std::to_string(index) + ".wav",
        std::make_unique<AtsMotorNoise::MotorAudio>(stream, "sound.wav"));
}

const PlatformSoftwareAudioBuffer& BufferOf(const AtsMotorNoise::MotorTrack& track) {
    // The cast also gives null for a null pointer, so a track that was not set up, or was already
    // released, ends in the exception below. The reference is borrowed and must not be used after
    // Cleanup.
    auto* buffer =
        dynamic_cast<const PlatformSoftwareAudioBuffer*>(track.Audio().SecondaryBufferForTesting());
    if (buffer == nullptr) throw std::logic_error("track has no software buffer");
    return *buffer;
}

// Needs a started device, because DeviceForTesting is null before Startup and after Cleanup. The
// reference cast throws if the device is of another kind.
PlatformSoftwareAudioDevice& Device() {
    return dynamic_cast<PlatformSoftwareAudioDevice&>(*AtsMotorNoise::DeviceForTesting());
}

// Gives each test a freshly started device and checks afterwards that everything was released, in
// the right order. Tests that need Startup itself to fail, or not to have run yet, use plain TEST
// further down.
class AtsMotorNoiseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Faults are static and outlive a test, so they are cleared before Startup opens the
        // device.
        PlatformSoftwareAudioDevice::SetFaultsForTesting({});
        // Taken as a baseline, since the count is static too: TearDown looks for a change, not for
        // zero.
        _releasesOutOfOrder = PlatformSoftwareAudioDevice::ReleasesOutOfOrder();
        AtsMotorNoise::Startup();
    }
    void TearDown() override {
        // Has to come before the checks, which look at what it released. A test that already
        // cleaned up may still end here, as a second Cleanup simply returns.
        AtsMotorNoise::Cleanup();
        PlatformSoftwareAudioDevice::SetFaultsForTesting({});
        EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 0);
        // The sounds' buffers first, then the primary buffer, then the device.
        EXPECT_EQ(PlatformSoftwareAudioDevice::ReleasesOutOfOrder(), _releasesOutOfOrder);
    }

    int _releasesOutOfOrder = 0;

    // A synthesiser whose power direction has the given curves and one track per index.
    std::unique_ptr<AtsMotorNoise> Make(AtsMotorNoiseTable pitch, AtsMotorNoiseTable volume,
                                        const std::vector<int32_t>& indices) {
        auto noise = std::make_unique<AtsMotorNoise>(Tables(std::move(pitch), std::move(volume)),
                                                     NoCurves());
        AtsMotorNoise::MotorTrackArray tracks;
        for (int32_t index : indices) tracks.push_back(MakeTrack(index));
        // Creates the buffers of the tracks on the current device, so Make works only after
        // Startup.
        noise->SetMotorTracks(tracks);
        return noise;
    }
};

TEST_F(AtsMotorNoiseTest, StartupOpensTheDeviceWithAPlayingPrimaryBuffer) {
    PlatformSoftwareAudioDevice& device = Device();
    EXPECT_EQ(device.CooperativeLevel(), 2u);
    ASSERT_EQ(device.Buffers().size(), 1u);
    const PlatformSoftwareAudioBuffer& primary = *device.Buffers()[0];
    EXPECT_TRUE(primary.IsPrimary());
    EXPECT_EQ(primary.Description().Flags, 1u);
    // DirectSound wants a primary buffer described with size 0 and no format, because the device
    // provides that memory itself.
    EXPECT_EQ(primary.Description().BufferBytes, 0u);
    EXPECT_FALSE(primary.Description().Format.has_value());
    EXPECT_TRUE(primary.IsPlaying());
    EXPECT_TRUE(primary.IsLooping());
}

TEST_F(AtsMotorNoiseTest, SetupWritesTheDataIntoASilentStoppedBuffer) {
    // Update is not called here, so all values checked below come from the setup alone. The 64
    // samples of 2 bytes each make the 128 bytes.
    auto noise = Make(Constants({}), Constants({}), {0});
    const PlatformSoftwareAudioBuffer& buffer = BufferOf(*noise->MotorTracks()[0]);
    EXPECT_EQ(buffer.Description().Flags, 0x100E0u);
    EXPECT_EQ(buffer.Description().BufferBytes, 128u);
    EXPECT_EQ(buffer.Description().Format->SamplesPerSec, kRate);
    std::vector<uint8_t> expected;
    for (int16_t sample : AtsTestWave::Ramp(64)) {
        AtsTestWave::PutU16(expected, static_cast<uint16_t>(sample));
    }
    EXPECT_EQ(buffer.Data(), expected);
    EXPECT_EQ(buffer.Volume(), -10000);
    EXPECT_EQ(buffer.PlayPosition(), 0u);
    EXPECT_FALSE(buffer.IsPlaying());
}

TEST_F(AtsMotorNoiseTest, VolumeFactorsBecomeHundredthsOfADecibel) {
    struct Case {
        float factor;
        int32_t volume;
        bool playing;
    };
    // Whether a sound plays depends on its factor, not on the resulting volume: 0.001 and 0 both
    // give -10000, yet only 0.001 plays. Factors above 1 are held at 0, and negative ones and NaN
    // count as silent. The values are not plain 2000 * log10(factor), which gives -602.06 for 0.5
    // where -601 is expected, so do not recalculate them that way.
    const Case cases[] = {
        // Computed in 32 bits, or rounded, these two would come out one hundredth lower.
        {0.001926f, -5074, true}, {0.032901f, -2940, true}, {1.0f, 0, true},
        {0.9f, -91, true},        {0.75f, -249, true},      {0.5f, -601, true},
        {0.25f, -1201, true},     {0.125f, -1800, true},    {0.0011f, -5365, true},
        {0.001f, -10000, true},   {0.0f, -10000, false},    {1.5f, 0, true},
        {-0.5f, -10000, false},   {NAN, -10000, false},
    };
    std::vector<float> factors;
    std::vector<int32_t> indices;
    for (const Case& c : cases) {
        // The index equals the position in the table of cases, so curve i, track i and case i
        // belong together.
        indices.push_back(static_cast<int32_t>(factors.size()));
        factors.push_back(c.factor);
    }
    auto noise =
        Make(Constants(std::vector<float>(factors.size(), 1.0f)), Constants(factors), indices);
    noise->Update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PlatformSoftwareAudioBuffer& buffer = BufferOf(*noise->MotorTracks()[i]);
        EXPECT_EQ(buffer.Volume(), cases[i].volume) << "factor " << cases[i].factor;
        EXPECT_EQ(buffer.IsPlaying(), cases[i].playing) << "factor " << cases[i].factor;
        EXPECT_EQ(buffer.Frequency(), kRate) << "factor " << cases[i].factor;
    }
}

TEST_F(AtsMotorNoiseTest, PitchScalesTheSoundsOwnRateWithinTheDeviceLimits) {
    struct Case {
        float pitch;
        uint32_t rate;
        uint32_t frequency;
    };
    // The product is cut off, not rounded: 1.5 * 11025 = 16537.5 becomes 16537. The limits have to
    // be applied before the conversion to an integer, because 1e30 * 22050 does not fit in 32 bits
    // and converting it would be undefined. NaN ends at the minimum.
    const Case cases[] = {
        // The product in 32 bits is 2900; in 64 bits it would be 2899.99994.
        {0.29f, 10000, 2900},        {1.5f, 22050, 33075},     {1.5f, 11025, 16537},
        {1.0f, 44100, 44100},        {0.0f, 22050, kMinimum},  {-2.0f, 22050, kMinimum},
        {1000.0f, 22050, kMaximum},  {1e30f, 22050, kMaximum}, {NAN, 22050, kMinimum},
        {INFINITY, 22050, kMaximum},
    };
    std::vector<float> pitches;
    AtsMotorNoise::MotorTrackArray tracks;
    for (const Case& c : cases) {
        tracks.push_back(MakeTrack(static_cast<int32_t>(pitches.size()), c.rate));
        pitches.push_back(c.pitch);
    }
    // There are no volume curves at all, which shows that the frequency is set even for a sound
    // that has no volume.
    AtsMotorNoise noise(Tables(Constants(pitches), Constants({})), NoCurves());
    noise.SetMotorTracks(tracks);
    noise.Update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(BufferOf(*tracks[i]).Frequency(), cases[i].frequency)
            << "pitch " << cases[i].pitch;
    }
}

TEST_F(AtsMotorNoiseTest, MixtureBlendsPowerAndBrakeDirections) {
    struct Case {
        float ratio;
        uint32_t frequency;
        int32_t volume;
    };
    // Power: pitch 1.2, volume 1. Brake: pitch 0.8, volume 0.5.
    const Case cases[] = {
        {0.25f, 19845, -407},  // pitch 0.9, volume 0.625
        {1.0f, 26460, 0},     {2.0f, 26460, 0}, {0.0f, 17640, -601}, {-1.0f, 17640, -601},
    };
    AtsMotorNoise noise(Tables(Constants({1.2f}), Constants({1.0f})),
                        Tables(Constants({0.8f}), Constants({0.5f})));
    noise.SetMotorTracks({MakeTrack(0)});
    for (const Case& c : cases) {
        noise.SetDirectionMixtureRatio(c.ratio);
        noise.Update();
        EXPECT_EQ(BufferOf(*noise.MotorTracks()[0]).Frequency(), c.frequency) << c.ratio;
        EXPECT_EQ(BufferOf(*noise.MotorTracks()[0]).Volume(), c.volume) << c.ratio;
    }
}

TEST_F(AtsMotorNoiseTest, MasterVolumeScalesTheVolumeCurvesOnly) {
    AtsMotorNoise noise(Tables(Constants({1.0f}), Constants({1.0f})), NoCurves());
    noise.SetMotorTracks({MakeTrack(0)});
    // A master volume of 0.5 on a curve value of 1 has to give the same -601 as a curve value of
    // 0.5 in the volume test.
    noise.SetVolume(0.5f);
    noise.Update();
    EXPECT_EQ(BufferOf(*noise.MotorTracks()[0]).Volume(), -601);
    EXPECT_EQ(BufferOf(*noise.MotorTracks()[0]).Frequency(), kRate);
}

TEST_F(AtsMotorNoiseTest, PositionSignIsIgnored) {
    // Pitch from 0.5 at 0 to 1.5 at 60: 1.0 at 30.
    AtsMotorNoiseTable pitch({Track({{0.0f, 0.5f}, {60.0f, 1.5f}})});
    AtsMotorNoise noise(Tables(std::move(pitch), Constants({1.0f})), NoCurves());
    noise.SetMotorTracks({MakeTrack(0)});
    // At 30 the curve gives 0.5 + 1.0 * 30 / 60 = 1.0. If the sign were kept, -30 would lie below
    // the first key, where a curve is 0, and the frequency would drop to the minimum.
    for (float position : {30.0f, -30.0f}) {
        noise.SetPosition(position);
        noise.Update();
        EXPECT_EQ(BufferOf(*noise.MotorTracks()[0]).Frequency(), kRate) << position;
    }
}

TEST_F(AtsMotorNoiseTest, SoundsWithoutCurvesOrWithARepeatedIndexStaySilent) {
    // Curves for index 0 only; tracks 0, 7 and a second 0.
    auto noise = Make(Constants({1.0f}), Constants({1.0f}), {0, 7, 0});
    noise->Update();
    // The second update shows that the silent tracks stay silent and are not started late.
    noise->Update();
    const auto& tracks = noise->MotorTracks();
    EXPECT_EQ(BufferOf(*tracks[0]).Frequency(), kRate);
    EXPECT_TRUE(BufferOf(*tracks[0]).IsPlaying());
    // Track 7 has no curve, and the second track 0 is hidden behind the first, because the lookup
    // by index returns the first match. Both keep pitch 0, which the device limit turns into the
    // minimum frequency.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(BufferOf(*tracks[i]).Frequency(), kMinimum) << i;
        EXPECT_EQ(BufferOf(*tracks[i]).Volume(), -10000) << i;
        EXPECT_FALSE(BufferOf(*tracks[i]).IsPlaying()) << i;
        EXPECT_EQ(tracks[i]->Audio().Pitch(), 0.0f);
    }
}

TEST_F(AtsMotorNoiseTest, ASilencedSoundRestartsFromTheBeginning) {
    auto noise = Make(Constants({1.0f}), Constants({1.0f}), {0});
    const PlatformSoftwareAudioBuffer& buffer = BufferOf(*noise->MotorTracks()[0]);
    std::vector<int16_t> ramp = AtsTestWave::Ramp(64);

    noise->Update();
    EXPECT_EQ(Device().MixPcm16(kRate, 10), std::vector<int16_t>(ramp.begin(), ramp.begin() + 10));
    // The position counts bytes: 10 samples of 2 bytes.
    EXPECT_EQ(buffer.PlayPosition(), 20u);

    noise->SetVolume(0.0f);
    noise->Update();
    EXPECT_FALSE(buffer.IsPlaying());
    EXPECT_EQ(Device().MixPcm16(kRate, 4), std::vector<int16_t>(4, 0));

    noise->SetVolume(1.0f);
    noise->Update();
    EXPECT_TRUE(buffer.IsPlaying());
    EXPECT_EQ(buffer.StartCount(), 2);
    // Had the sound resumed where it stopped, this would give ramp[10] onwards. The next mix then
    // continues at ramp[3], which shows that an update leaves a playing sound alone.
    EXPECT_EQ(Device().MixPcm16(kRate, 3), std::vector<int16_t>(ramp.begin(), ramp.begin() + 3));
    // A playing sound is not rewound by further updates.
    noise->Update();
    EXPECT_EQ(Device().MixPcm16(kRate, 1), std::vector<int16_t>{ramp[3]});
}

TEST_F(AtsMotorNoiseTest, TheDevicePlaysAtTheSetFrequencyAndVolume) {
    auto noise = Make(Constants({2.0f}), Constants({0.5f}), {0});
    noise->Update();
    std::vector<int16_t> ramp = AtsTestWave::Ramp(64);
    // 40 output samples at twice the rate use 80 source samples, more than the 64 there are, so
    // the buffer loops from i = 32 on.
    std::vector<int16_t> mix = Device().MixPcm16(kRate, 40);
    // Twice the rate: every second sample, looping past the end; -601 is a gain of 0.5006.
    double gain = std::pow(10.0, -601 / 2000.0);
    for (size_t i = 0; i < mix.size(); ++i) {
        int16_t heard = ramp[(2 * i) % ramp.size()];
        EXPECT_NEAR(mix[i], heard * gain, 1.0) << i;
    }
}

// A silent sound is stopped whenever its status shows any bit, not only the playing one: a
// driver may report a lost buffer that still has to be stopped.
TEST_F(AtsMotorNoiseTest, ASilentSoundIsStoppedWhateverBitItsStatusShows) {
    // The fixture has already opened a device without the fault, so that one is closed first and a
    // new one is opened with the fault in place.
    AtsMotorNoise::Cleanup();
    PlatformSoftwareAudioDevice::Faults lost;
    lost.ExtraStatusBits = 0x2;
    PlatformSoftwareAudioDevice::SetFaultsForTesting(lost);
    AtsMotorNoise::Startup();
    auto noise = Make(Constants({1.0f}), Constants({0.0f}), {0});
    const PlatformSoftwareAudioBuffer& buffer = BufferOf(*noise->MotorTracks()[0]);
    noise->Update();
    EXPECT_FALSE(buffer.IsPlaying());
    // With a volume of 0 the sound was never started, so this one stop comes from the extra status
    // bit alone. The second half repeats the same steps without the bit and expects no stop.
    EXPECT_EQ(buffer.StopCount(), 1);
    PlatformSoftwareAudioDevice::SetFaultsForTesting({});
    AtsMotorNoise::Cleanup();
    AtsMotorNoise::Startup();
    auto quiet = Make(Constants({1.0f}), Constants({0.0f}), {0});
    quiet->Update();
    EXPECT_EQ(BufferOf(*quiet->MotorTracks()[0]).StopCount(), 0) << "status 0: nothing to stop";
}

TEST_F(AtsMotorNoiseTest, CleanupReleasesTheSoundsThenThePrimaryBufferThenTheDevice) {
    auto first = Make(Constants({1.0f, 1.0f}), Constants({1.0f, 1.0f}), {0, 1});
    first->Update();
    AtsMotorNoise::Startup();  // a second device and primary buffer, the first ones kept
    auto second = Make(Constants({1.0f}), Constants({1.0f}), {0});
    second->Update();
    // Counted right before Cleanup, so the check covers this release only. Both synthesisers are
    // still alive and hold their tracks, yet Cleanup has to release the buffers on both devices.
    const int before = PlatformSoftwareAudioDevice::ReleasesOutOfOrder();
    AtsMotorNoise::Cleanup();
    EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 0);
    EXPECT_EQ(PlatformSoftwareAudioDevice::ReleasesOutOfOrder(), before);
    AtsMotorNoise::Startup();
}

TEST_F(AtsMotorNoiseTest, WithoutSoundsUpdatesPlayNothing) {
    AtsMotorNoise noise(Tables(Constants({1.0f}), Constants({1.0f})), NoCurves());
    // Curves exist but no track has their index, so the lookup gives null and the update has to
    // skip them, both before any array was set and with an empty one.
    noise.Update();
    noise.SetMotorTracks({});
    noise.Update();
    EXPECT_EQ(Device().MixPcm16(kRate, 4), std::vector<int16_t>(4, 0));
}

TEST_F(AtsMotorNoiseTest, ASoundIsSetUpOnlyOnce) {
    auto track = MakeTrack(0);
    AtsMotorNoise noise(NoCurves(), NoCurves());
    // This is the first setup; the direct call below is the second one and has to be refused. The
    // message is compared word for word, so rewording it breaks the test.
    noise.SetMotorTracks({track});
    try {
        track->SetupAudio(AtsMotorNoise::DeviceForTesting());
        FAIL() << "second setup accepted";
    } catch (const AtsInvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Already exists SoundBuffer.");
    }
}

TEST_F(AtsMotorNoiseTest, EarlierTracksKeepTheirStateUntilCleanup) {
    auto noise = Make(Constants({1.0f}), Constants({1.0f}), {0});
    auto first = noise->MotorTracks()[0];
    noise->Update();
    noise->SetMotorTracks({MakeTrack(0)});
    // Updates reach only the current array, so the replaced track misses this change and plays on.
    noise->SetVolume(0.0f);
    noise->Update();
    EXPECT_TRUE(BufferOf(*first).IsPlaying());
    EXPECT_FALSE(BufferOf(*noise->MotorTracks()[0]).IsPlaying());
    AtsMotorNoise::Cleanup();
    // The replaced track loses its buffer as well, so Cleanup cannot rely on the synthesiser's
    // current array to find what it must release.
    EXPECT_EQ(first->Audio().SecondaryBufferForTesting(), nullptr);
    EXPECT_EQ(noise->MotorTracks()[0]->Audio().SecondaryBufferForTesting(), nullptr);
}

TEST_F(AtsMotorNoiseTest, CleanupReleasesEverythingAndStartupWorksAgain) {
    auto noise = Make(Constants({1.0f}), Constants({1.0f}), {0, 1});
    noise->Update();
    AtsMotorNoise::Cleanup();
    EXPECT_EQ(AtsMotorNoise::DeviceForTesting(), nullptr);
    EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 0);
    for (const auto& track : noise->MotorTracks()) {
        EXPECT_EQ(track->Audio().SecondaryBufferForTesting(), nullptr);
    }
    // The synthesiser and its tracks still exist, but without a device an update is refused.
    EXPECT_THROW(noise->Update(), AtsInvalidOperationError);
    // A cleanup with nothing started releases nothing and returns.
    AtsMotorNoise::Cleanup();

    AtsMotorNoise::Startup();
    auto again = Make(Constants({1.0f}), Constants({1.0f}), {0});
    again->Update();
    EXPECT_TRUE(BufferOf(*again->MotorTracks()[0]).IsPlaying());
}

TEST_F(AtsMotorNoiseTest, TracksOutliveTheirSynthesiserUntilCleanup) {
    auto noise = Make(Constants({1.0f}), Constants({1.0f}), {0});
    noise->Update();
    noise.reset();
    // Still playing: only Cleanup releases the audio objects.
    EXPECT_EQ(Device().Buffers().size(), 2u);
    // Relies on the first sample of the ramp not being 0, since nothing was mixed before and the
    // sound is still at its beginning.
    EXPECT_NE(Device().MixPcm16(kRate, 1)[0], 0);
}

// The three flags refuse, in order, the device, the cooperative level and the primary buffer. Each
// stage leaves more behind: after the first no device is kept, so no Cleanup is needed, while the
// other two need one before the next Startup.
TEST(AtsMotorNoiseStartupTest, FailuresOfTheDevice) {
    PlatformSoftwareAudioDevice::SetFaultsForTesting({true, false, false});
    EXPECT_THROW(AtsMotorNoise::Startup(), PlatformAudioError);
    EXPECT_EQ(AtsMotorNoise::DeviceForTesting(), nullptr);

    // A refused cooperative level keeps the device until Cleanup.
    PlatformSoftwareAudioDevice::SetFaultsForTesting({false, true, false});
    try {
        AtsMotorNoise::Startup();
        FAIL() << "refused cooperative level accepted";
    } catch (const AtsInvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Initializing DirectSound was failed.");
    }
    EXPECT_NE(AtsMotorNoise::DeviceForTesting(), nullptr);
    AtsMotorNoise::Cleanup();
    EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 0);

    // A refused primary buffer propagates the device's error; Cleanup releases the device.
    PlatformSoftwareAudioDevice::SetFaultsForTesting({false, false, true});
    EXPECT_THROW(AtsMotorNoise::Startup(), PlatformAudioError);
    AtsMotorNoise::Cleanup();
    PlatformSoftwareAudioDevice::SetFaultsForTesting({});
}

TEST(AtsMotorNoiseStartupTest, TracksBeforeStartupFailAndAreReleasedByCleanup) {
    AtsMotorNoise noise(NoCurves(), NoCurves());
    auto first = MakeTrack(0);
    auto second = MakeTrack(1);
    EXPECT_THROW(noise.SetMotorTracks({first, second}), AtsInvalidOperationError);
    // The array is stored before the setup starts, so it stays in place although the call threw.
    EXPECT_EQ(noise.MotorTracks().size(), 2u);
    EXPECT_THROW(noise.Update(), AtsInvalidOperationError);
    AtsMotorNoise::Cleanup();
    // Nothing was set up, so the track can still be set up once a device is started.
    AtsMotorNoise::Startup();
    first->SetupAudio(AtsMotorNoise::DeviceForTesting());
    EXPECT_NE(first->Audio().SecondaryBufferForTesting(), nullptr);
    // Dispose releases the buffer of this one track, ahead of Cleanup and while the device still
    // exists.
    first->Dispose();
    EXPECT_EQ(first->Audio().SecondaryBufferForTesting(), nullptr);
    AtsMotorNoise::Cleanup();
}

TEST(AtsMotorNoiseStartupTest, RepeatedStartupKeepsEarlierObjectsUntilCleanup) {
    AtsMotorNoise::Startup();
    AtsMotorNoise noise(Tables(Constants({1.0f}), Constants({1.0f})), NoCurves());
    noise.SetMotorTracks({MakeTrack(0)});
    // The second Startup does not close the first device, on which the track's buffer lives, so
    // the update below still works and Cleanup has two devices to release.
    AtsMotorNoise::Startup();
    EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 2);
    noise.Update();
    AtsMotorNoise::Cleanup();
    EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 0);
}

TEST(AtsMotorNoiseStartupTest, CleanupReturnsWhenTheReleaseHangs) {
    // A buffer whose release takes 6.5 s: Cleanup gives up after its 5000 ms wait for the end
    // and the release thread finishes on its own.
    PlatformSoftwareAudioDevice::Faults slow;
    slow.ReleaseDelayMilliseconds = 6500;
    // Set before Startup, so that the buffers released later carry the delay.
    PlatformSoftwareAudioDevice::SetFaultsForTesting(slow);
    AtsMotorNoise::Startup();
    AtsMotorNoise noise(NoCurves(), NoCurves());
    noise.SetMotorTracks({MakeTrack(0)});
    auto start = std::chrono::steady_clock::now();
    AtsMotorNoise::Cleanup();
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(5000));
    // Staying below the 6500 ms delay proves that Cleanup returned while the release was still
    // running.
    EXPECT_LT(waited, std::chrono::milliseconds(6500));
    EXPECT_TRUE(AtsMotorNoise::IsReleasingForTesting());
    // The release thread works on static state that later tests share, so the test waits for its
    // end before it checks the device count and clears the faults.
    while (AtsMotorNoise::IsReleasingForTesting()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 0);
    EXPECT_EQ(AtsMotorNoise::DeviceForTesting(), nullptr);
    PlatformSoftwareAudioDevice::SetFaultsForTesting({});
}

}  // namespace
