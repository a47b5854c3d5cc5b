/*
 * Tests AtsWaveFile on files that are built in memory, mostly by AtsTestWave, and read through a
 * string stream. Tables of cases cover the accepted formats and the exact error messages; single
 * tests cover skipped chunks and lengths that exceed the file. The last two tests reset the
 * program-wide allocation maximum once their input is built, then require that reading stayed
 * below 4 MiB.
 */
#include "motornoise/ats_wave_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "motornoise/ats_motor_noise.h"
#include "motornoise/ats_test_allocation_tracker.h"
#include "motornoise/ats_test_wave.h"
#include "runtime/ats_errors.h"

namespace {

using Chunk = AtsTestWave::Chunk;

AtsWaveFile ReadBytes(const std::vector<uint8_t>& bytes, const std::string& name = "test.wav") {
    std::istringstream stream(AtsTestWave::AsString(bytes));
    return AtsWaveFile::Read(stream, name);
}

// The 24 bytes make whole blocks for each alignment used below (1, 3, 4, 6 and 8). They are
// distinct and nonzero, so data read from a shifted position would not compare equal.
const std::vector<uint8_t> kData = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                    13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

TEST(AtsWaveFileTest, ReadsEveryAcceptedFormat) {
    struct Case {
        const char* name;
        std::vector<uint8_t> format;
        uint16_t tag;
        uint16_t blockAlign;
    };
    const Case cases[] = {
        {"PCM 8", AtsTestWave::FormatBlock(1, 1, 8000, 8), 1, 1},
        {"PCM 16 stereo", AtsTestWave::FormatBlock(1, 2, 44100, 16), 1, 4},
        {"PCM 24", AtsTestWave::FormatBlock(1, 1, 48000, 24), 1, 3},
        {"PCM 32 with size field", AtsTestWave::FormatBlock(1, 1, 48000, 32, true), 1, 4},
        {"float 32", AtsTestWave::FormatBlock(3, 2, 48000, 32, true), 3, 8},
        {"float 64", AtsTestWave::FormatBlock(3, 1, 48000, 64), 3, 8},
        {"extensible PCM 24", AtsTestWave::ExtensibleBlock(1, 2, 96000, 24), 0xFFFE, 6},
        {"extensible float", AtsTestWave::ExtensibleBlock(3, 1, 22050, 32), 0xFFFE, 4},
    };
    for (const Case& c : cases) {
        AtsWaveFile wave = ReadBytes(AtsTestWave::File({{"fmt ", c.format}, {"data", kData}}));
        EXPECT_EQ(wave.Format().FormatTag, c.tag) << c.name;
        EXPECT_EQ(wave.Format().BlockAlign, c.blockAlign) << c.name;
        // Extension holds only the bytes after the size field, so a plain block with a size field
        // of 0 gives the same empty result as one without the field.
        EXPECT_EQ(wave.Format().Extension.size(), c.tag == 0xFFFE ? 22u : 0u) << c.name;
        EXPECT_EQ(wave.Data(), kData) << c.name;
    }
}

TEST(AtsWaveFileTest, SkipsOtherChunksWithTheirPadding) {
    std::vector<uint8_t> format = AtsTestWave::FormatBlock(1, 1, 22050, 16);
    // The three bytes of "LIST" are followed by a pad byte. If it were not skipped, the next
    // header would be read one byte early as 0, 'f', 'm', 't' with length 0x1020, and the format
    // chunk would be missed. The "junk" chunk comes after both needed chunks, so the reader never
    // gets to it.
    AtsWaveFile wave = ReadBytes(AtsTestWave::File({{"LIST", {'a', 'b', 'c'}},
                                                    {"fmt ", format},
                                                    {"fact", {0, 0, 0, 0}},
                                                    {"data", kData},
                                                    {"junk", {1}}}));
    EXPECT_EQ(wave.Format().SamplesPerSec, 22050u);
    EXPECT_EQ(wave.Data(), kData);
}

TEST(AtsWaveFileTest, RejectsWhatItCannotPlayNamingTheFile) {
    std::vector<uint8_t> pcm16 = AtsTestWave::FormatBlock(1, 1, 22050, 16);
    std::vector<uint8_t> badAlign = pcm16;
    // Byte 12 is the low byte of the block alignment. One 16-bit channel needs 2, so 3 fails only
    // the consistency check.
    badAlign[12] = 3;
    std::vector<uint8_t> badSubFormat = AtsTestWave::ExtensibleBlock(1, 1, 22050, 16);
    // Changes the last byte of the sub-format tail from 0x71 to 0x8E, leaving the tag itself
    // valid.
    badSubFormat.back() ^= 0xFF;
    std::vector<uint8_t> notRiff = AtsTestWave::File({{"fmt ", pcm16}, {"data", kData}});
    notRiff[0] = 'X';
    std::vector<uint8_t> notWave = AtsTestWave::File({{"fmt ", pcm16}, {"data", kData}});
    // "WAVE" starts at byte 8, after "RIFF" and the four size bytes.
    notWave[8] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Several cases depend on the order of the checks. The ADPCM block has alignment 0, since 4 /
    // 8 is 0, but its coding is refused first. With no channels the alignment 0 agrees with 0 * 2,
    // so only the explicit channel test catches it.
    const Case cases[] = {
        {"empty", {}, "Not a RIFF WAVE file"},
        {"not RIFF", notRiff, "Not a RIFF WAVE file"},
        {"not WAVE", notWave, "Not a RIFF WAVE file"},
        {"no format", AtsTestWave::File({{"data", kData}}), "No format chunk"},
        {"no data", AtsTestWave::File({{"fmt ", pcm16}}), "No data chunk"},
        {"short format", AtsTestWave::File({{"fmt ", {1, 0, 1, 0}}, {"data", kData}}),
         "Format chunk too short"},
        {"ADPCM",
         AtsTestWave::File({{"fmt ", AtsTestWave::FormatBlock(2, 1, 22050, 4)}, {"data", kData}}),
         "Unsupported wave format"},
        {"PCM 12",
         AtsTestWave::File({{"fmt ", AtsTestWave::FormatBlock(1, 1, 22050, 12)}, {"data", kData}}),
         "Unsupported wave format"},
        {"float 16",
         AtsTestWave::File({{"fmt ", AtsTestWave::FormatBlock(3, 1, 22050, 16)}, {"data", kData}}),
         "Unsupported wave format"},
        {"extensible of another kind", AtsTestWave::File({{"fmt ", badSubFormat}, {"data", kData}}),
         "Unsupported extensible wave format"},
        {"block alignment", AtsTestWave::File({{"fmt ", badAlign}, {"data", kData}}),
         "Inconsistent wave format"},
        {"no channels",
         AtsTestWave::File({{"fmt ", AtsTestWave::FormatBlock(1, 0, 22050, 16)}, {"data", kData}}),
         "Inconsistent wave format"},
    };
    for (const Case& c : cases) {
        try {
            ReadBytes(c.bytes, "C:\\sounds\\motor.wav");
            // Reached only when Read returned normally. An exception of another type is not caught
            // here, and the test framework reports it as a failure.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const AtsInputError& error) {
            EXPECT_EQ(error.what(),
                      std::string("AtsWaveFile: ") + c.message + ": C:\\sounds\\motor.wav")
                << c.name;
        }
    }
}

TEST(AtsWaveFileTest, ADataChunkPastTheEndIsCutToWhatIsThere) {
    // A header that declares 2 GB of data in a file of a few bytes.
    std::vector<uint8_t> bytes = AtsTestWave::File(
        {{"fmt ", AtsTestWave::FormatBlock(1, 1, 22050, 16)}, {"data", kData, 0x80000000}});
    // Reset comes after the file is built, so the peak covers the direct read and the MotorAudio
    // construction below, along with the string copies made for them.
    AtsTestAllocationTracker::Reset();
    AtsWaveFile wave = ReadBytes(bytes);
    EXPECT_EQ(wave.DeclaredDataLength(), 0x80000000u);
    EXPECT_EQ(wave.Data(), kData);

    std::istringstream stream(AtsTestWave::AsString(bytes));
    AtsMotorNoise::MotorAudio audio(stream, "damaged.wav");
    // The reader's own steps are 1 MiB, well under this limit, while reserving the declared 2 GiB
    // would exceed it.
    EXPECT_LT(AtsTestAllocationTracker::LargestAllocation(), size_t{4} << 20);
}

TEST(AtsWaveFileTest, AFormatChunkLongerThanTheFileFailsWithoutAllocatingIt) {
    std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // The length bytes give 0xFFFFFFF0, but only two bytes follow. ReadUpTo returns those two, and
    // ParseFormat throws because it needs 16. The zero size in the RIFF header has no effect on
    // the result.
    bytes.insert(bytes.end(), {'f', 'm', 't', ' ', 0xF0, 0xFF, 0xFF, 0xFF, 1, 0});
    AtsTestAllocationTracker::Reset();
    EXPECT_THROW(ReadBytes(bytes), AtsInputError);
    EXPECT_LT(AtsTestAllocationTracker::LargestAllocation(), size_t{4} << 20);
}

}  // namespace
