/*
 * Reads a RIFF WAVE stream front to back into a format block and sample bytes, and throws
 * AtsInputError where it cannot. Read checks the 12-byte file header, then walks the chunks until
 * it holds one format and one data chunk, in either order. ParseFormat only unpacks the fields;
 * CheckFormat judges them after the walk, so a missing data chunk is reported before an
 * unsupported coding.
 */
#include "motornoise/ats_wave_file.h"

#include <algorithm>
#include <cstring>

#include "runtime/ats_errors.h"

namespace {

constexpr uint32_t kReadStep = 1u << 20;
constexpr size_t kFormatFieldsBytes = 16;
constexpr size_t kExtensibleBytes = 22;
// The GUID tail that KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT share after their leading tag.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

[[noreturn]] void Fail(const std::string& what, const std::string& sourceName) {
    throw AtsInputError("AtsWaveFile: " + what + ": " + sourceName);
}

uint16_t U16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t U32(const uint8_t* at) {
    // The bytes are widened before the shift because a top byte of 0x80 or more, shifted by 24 as
    // an int, would reach the sign bit.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// Up to `length` bytes, fewer where the stream ends first. Memory grows with what was read.
std::vector<uint8_t> ReadUpTo(std::istream& stream, uint32_t length) {
    std::vector<uint8_t> bytes;
    // Each pass asks for at most 1 MiB and trims to what arrived. With 0x80000000 declared and 24
    // bytes left, the vector grows to 1048576, shrinks to 24, and the failed stream ends the loop.
    while (bytes.size() < length && stream) {
        size_t want = std::min<size_t>(kReadStep, length - bytes.size());
        size_t had = bytes.size();
        bytes.resize(had + want);
        stream.read(reinterpret_cast<char*>(bytes.data() + had),
                    static_cast<std::streamsize>(want));
        bytes.resize(had + static_cast<size_t>(stream.gcount()));
    }
    return bytes;
}

bool ReadExactly(std::istream& stream, uint8_t* into, size_t length) {
    stream.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(length));
    return static_cast<size_t>(stream.gcount()) == length;
}

void Skip(std::istream& stream, uint64_t length) {
    // Running out of stream raises no error here; the next header read in Read fails and ends the
    // walk.
    while (length > 0 && stream) {
        uint64_t step = std::min<uint64_t>(length, kReadStep);
        stream.ignore(static_cast<std::streamsize>(step));
        length -= step;
    }
}

PlatformWaveFormat ParseFormat(const std::vector<uint8_t>& block, const std::string& sourceName) {
    if (block.size() < kFormatFieldsBytes) Fail("Format chunk too short", sourceName);
    PlatformWaveFormat format;
    format.FormatTag = U16(&block[0]);
    format.Channels = U16(&block[2]);
    format.SamplesPerSec = U32(&block[4]);
    format.AvgBytesPerSec = U32(&block[8]);
    format.BlockAlign = U16(&block[12]);
    format.BitsPerSample = U16(&block[14]);
    if (block.size() >= kFormatFieldsBytes + 2) {
        size_t extension = U16(&block[16]);
        // A 40-byte extensible block passes as 16 + 2 + 22. A block of 16 or 17 bytes has no size
        // field and leaves Extension empty.
        if (block.size() < kFormatFieldsBytes + 2 + extension) {
            Fail("Format chunk shorter than its extension", sourceName);
        }
        format.Extension.assign(block.begin() + kFormatFieldsBytes + 2,
                                block.begin() + kFormatFieldsBytes + 2 + extension);
    }
    return format;
}

void CheckFormat(const PlatformWaveFormat& format, const std::string& sourceName) {
    uint16_t coding = format.FormatTag;
    if (coding == PlatformWaveFormat::FormatExtensible) {
        const std::vector<uint8_t>& e = format.Extension;
        // The size test must come first, as it keeps the indexes after it in range: the tail
        // starts at 8 and is 14 bytes long, ending at 22. A sub-format tag of 2 passes here and is
        // refused by the known test below.
        if (e.size() < kExtensibleBytes ||
            std::memcmp(&e[8], kSubFormatTail, sizeof kSubFormatTail) != 0 || U16(&e[6]) == 0 ||
            U16(&e[6]) > PlatformWaveFormat::FormatIeeeFloat || U16(&e[0]) > format.BitsPerSample) {
            Fail("Unsupported extensible wave format", sourceName);
        }
        coding = U16(&e[6]);
    }
    uint16_t bits = format.BitsPerSample;
    bool known = (coding == PlatformWaveFormat::FormatPcm &&
                  (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                 (coding == PlatformWaveFormat::FormatIeeeFloat && (bits == 32 || bits == 64));
    if (!known) Fail("Unsupported wave format", sourceName);
    // Only whole-byte sample sizes get this far, so the division is exact: 16-bit stereo needs 2 *
    // 2 = 4.
    if (format.Channels == 0 || format.SamplesPerSec == 0 ||
        format.BlockAlign != format.Channels * (bits / 8)) {
        Fail("Inconsistent wave format", sourceName);
    }
}

}  // namespace

AtsWaveFile AtsWaveFile::Read(std::istream& stream, const std::string& sourceName) {
    uint8_t riff[12];
    if (!ReadExactly(stream, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        Fail("Not a RIFF WAVE file", sourceName);
    }
    AtsWaveFile wave;
    bool hasFormat = false;
    bool hasData = false;
    uint8_t header[8];
    // The flags are tested before the read, so no header is taken once both chunks are held. Until
    // then a repeated format or data chunk is skipped and the first one counts.
    while (!(hasFormat && hasData) && ReadExactly(stream, header, sizeof header)) {
        uint32_t length = U32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0 && !hasFormat) {
            wave._format = ParseFormat(ReadUpTo(stream, length), sourceName);
            hasFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0 && !hasData) {
            wave._declaredDataLength = length;
            wave._data = ReadUpTo(stream, length);
            hasData = true;
        } else {
            Skip(stream, length);
        }
        // Chunks of odd length are followed by one pad byte.
        if (length % 2 != 0) Skip(stream, 1);
    }
    if (!hasFormat) Fail("No format chunk", sourceName);
    if (!hasData) Fail("No data chunk", sourceName);
    CheckFormat(wave._format, sourceName);
    return wave;
}
