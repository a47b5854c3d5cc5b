// The software audio device: the limits it enforces as a sound card's driver would, and what its
// mix would play for every sample coding it accepts.
#include "platform/platform_software_audio_device.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Shared by each description that Secondary builds; the primary buffer case sets its own flags.
constexpr uint32_t kSecondaryFlags = 0x100E0;

// BlockAlign and AvgBytesPerSec are derived so that a case states only what it varies: stereo
// 16-bit at 22050 Hz gives 4 bytes a frame and 88200 bytes a second.
PlatformWaveFormat Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    PlatformWaveFormat format;
    format.FormatTag = tag;
    format.Channels = channels;
    format.SamplesPerSec = rate;
    format.BlockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.AvgBytesPerSec = rate * format.BlockAlign;
    format.BitsPerSample = bits;
    return format;
}

PlatformAudioBufferDescription Secondary(const PlatformWaveFormat& format, uint32_t bytes) {
    PlatformAudioBufferDescription description;
    description.Flags = kSecondaryFlags;
    description.BufferBytes = bytes;
    description.Format = format;
    return description;
}

class PlatformSoftwareAudioDeviceTest : public ::testing::Test {
  protected:
    // An ASSERT here stops the test body from running, as without the level later failures would
    // say nothing about buffers.
    void SetUp() override { ASSERT_TRUE(_device.SetCooperativeLevel(2)); }

    // A playing buffer holding `data`, at its own rate and full volume.
    std::unique_ptr<PlatformAudioBuffer> Playing(const PlatformWaveFormat& format,
                                                 const std::vector<uint8_t>& data) {
        // The buffer is exactly as long as the data, so looping goes from the last given frame
        // straight back to the first, with no silence between.
        auto buffer = _device.CreateBuffer(Secondary(format, static_cast<uint32_t>(data.size())));
        EXPECT_TRUE(buffer->Write(data.data(), data.size(), PlatformAudioBuffer::LockEntireBuffer));
        EXPECT_TRUE(buffer->Play(0, PlatformAudioBuffer::PlayLooping));
        return buffer;
    }

    // GoogleTest builds a new fixture for each test, so no buffer or level carries over from one
    // test to another.
    PlatformSoftwareAudioDevice _device;
};

TEST_F(PlatformSoftwareAudioDeviceTest, BuffersNeedACooperativeLevelAndAValidDescription) {
    PlatformSoftwareAudioDevice fresh;
    // The description is one the fixture's device accepts in the next test, so the missing
    // cooperative level is the only reason left for the throw.
    EXPECT_THROW(fresh.CreateBuffer(Secondary(Format(1, 1, 22050, 16), 64)), PlatformAudioError);

    // Size and format stay at their defaults: the primary buffer is accepted without the values a
    // secondary one is checked for.
    PlatformAudioBufferDescription primary;
    primary.Flags = PlatformAudioBuffer::FlagPrimaryBuffer;
    EXPECT_NO_THROW(_device.CreateBuffer(primary));
    const PlatformAudioBufferDescription refused[] = {
        Secondary(Format(1, 1, 22050, 16), 0),   // empty
        Secondary(Format(2, 1, 22050, 16), 64),  // ADPCM
        Secondary(Format(1, 1, 50, 16), 64),     // rate below the limit
        Secondary(Format(1, 1, 22050, 12), 64),  // bits
    };
    // Each entry departs in one argument from a mono PCM 16 buffer of 64 bytes at 22050 Hz, so
    // each refusal points to one rule.
    for (const PlatformAudioBufferDescription& description : refused) {
        EXPECT_THROW(_device.CreateBuffer(description), PlatformAudioError);
    }
    EXPECT_EQ(_device.GetCaps().MinSecondarySampleRate, 100u);
    EXPECT_EQ(_device.GetCaps().MaxSecondarySampleRate, 200000u);
}

TEST_F(PlatformSoftwareAudioDeviceTest, SettingsOutsideTheLimitsAreRefused) {
    auto owned = _device.CreateBuffer(Secondary(Format(1, 1, 22050, 16), 64));
    auto& buffer = dynamic_cast<PlatformSoftwareAudioBuffer&>(*owned);
    EXPECT_EQ(buffer.Frequency(), 22050u);
    // 99 and 200001 lie one step outside the limits that GetCaps reports, and 200000 shows that
    // the upper limit itself is allowed.
    EXPECT_FALSE(buffer.SetFrequency(99));
    EXPECT_FALSE(buffer.SetFrequency(200001));
    EXPECT_TRUE(buffer.SetFrequency(200000));
    EXPECT_TRUE(buffer.SetFrequency(0));  // back to the format's own rate
    EXPECT_EQ(buffer.Frequency(), 22050u);
    // Volume has its lower end at -10000, which is accepted; one step below it and the positive
    // value 1 are refused.
    EXPECT_FALSE(buffer.SetVolume(1));
    EXPECT_FALSE(buffer.SetVolume(-10001));
    EXPECT_TRUE(buffer.SetVolume(-10000));
    // Positions are byte offsets from 0 to 63 here, so the buffer's own size is already out of
    // range.
    EXPECT_FALSE(buffer.SetCurrentPosition(64));
    // A frame is 2 bytes, so offset 33 falls inside the frame that starts at 32 and is rounded
    // down to it.
    EXPECT_TRUE(buffer.SetCurrentPosition(33));
    EXPECT_EQ(buffer.PlayPosition(), 32u);  // whole frames
    EXPECT_EQ(buffer.GetStatus(), 0u);
    buffer.Play(0, PlatformAudioBuffer::PlayLooping);
    // Looping play adds the bit 0x4 to the playing bit, so this exact comparison needs both.
    EXPECT_EQ(buffer.GetStatus(), PlatformAudioBuffer::StatusPlaying | 0x4u);
}

TEST_F(PlatformSoftwareAudioDeviceTest, MixesEverySampleCoding) {
    // Two frames each: full scale positive, then half scale negative (stereo: averaged).
    std::vector<uint8_t> float32(8);
    const float floats[] = {1.0f, -0.5f};
    std::memcpy(float32.data(), floats, sizeof floats);
    std::vector<uint8_t> float64(16);
    const double doubles[] = {1.0, -0.5};
    std::memcpy(float64.data(), doubles, sizeof doubles);
    // The tag 0xFFFE leaves the coding to Extension, so this case carries the same sample bytes as
    // PCM 16 and must mix alike.
    PlatformWaveFormat extensible = Format(0xFFFE, 1, 22050, 16);
    extensible.Extension = {16, 0,    4, 0,    0, 0, 1,    0, 0,    0,    0,
                            0,  0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    // Integer samples wider than a byte are little-endian: 0x00, 0xC0 is 0xC000, or -16384. The
    // second stereo frame holds -32768 and 0, whose average is the same -16384, so one set of
    // expectations serves all cases.
    const struct {
        const char* name;
        PlatformWaveFormat format;
        std::vector<uint8_t> data;
    } cases[] = {
        {"PCM 8", Format(1, 1, 22050, 8), {255, 64, 255, 64}},
        {"PCM 16", Format(1, 1, 22050, 16), {0xFF, 0x7F, 0x00, 0xC0}},
        {"PCM 24", Format(1, 1, 22050, 24), {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xC0}},
        {"PCM 32", Format(1, 1, 22050, 32), {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0xC0}},
        {"float 32", Format(3, 1, 22050, 32), float32},
        {"float 64", Format(3, 1, 22050, 64), float64},
        {"stereo 16", Format(1, 2, 22050, 16), {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}},
        {"extensible PCM 16", extensible, {0xFF, 0x7F, 0x00, 0xC0}},
    };
    for (const auto& c : cases) {
        // The buffer goes at the end of each pass and must leave the mix with it, since a case
        // still playing would be added to the next one.
        auto buffer = Playing(c.format, c.data);
        // Mixing at the buffers' own rate keeps one output sample per source frame, with no
        // resampling to blur the values.
        std::vector<int16_t> mix = _device.MixPcm16(22050, 3);
        ASSERT_EQ(mix.size(), 3u);
        // The tolerance is set by PCM 8, whose samples are unsigned around 128: 255 becomes (255 -
        // 128) * 256 = 32512, which is 255 short of 32767.
        EXPECT_NEAR(mix[0], 32767, 260) << c.name;
        EXPECT_NEAR(mix[1], -16384, 1) << c.name;
        EXPECT_NEAR(mix[2], 32767, 260) << c.name;  // looped
    }
}

TEST_F(PlatformSoftwareAudioDeviceTest, AOnceOnlyBufferStopsAtItsEndAndSumsWithOthers) {
    // Four bytes are two mono 16-bit frames, so a mix of four frames runs two past the end.
    auto once = _device.CreateBuffer(Secondary(Format(1, 1, 1000, 16), 4));
    const uint8_t data[] = {0x00, 0x10, 0x00, 0x20};
    once->Write(data, sizeof data, PlatformAudioBuffer::LockEntireBuffer);
    once->Play(0, 0);
    auto looping = Playing(Format(1, 1, 1000, 16), {0x00, 0x01, 0x00, 0x01});
    looping->SetVolume(-10000);  // silent, though playing
    // The looping buffer would add 0x0100 to every frame if it were heard, so the exact values
    // also prove that volume -10000 is silence. The two zeros show that the finished buffer adds
    // nothing more.
    EXPECT_EQ(_device.MixPcm16(1000, 4), (std::vector<int16_t>{0x1000, 0x2000, 0, 0}));
    // Playback advances through mixing, so it is the mix above, having run past the last frame,
    // that cleared the status.
    EXPECT_EQ(once->GetStatus(), 0u);
    EXPECT_EQ(looping->GetStatus() & PlatformAudioBuffer::StatusPlaying, 1u);
}

}  // namespace
