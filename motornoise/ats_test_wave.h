// Test support: RIFF WAVE files built in memory, for the wave reader, the synthesiser and the
// importer tests (which write them to disk).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AtsTestWave {
  public:
    struct Chunk {
        std::string id;
        std::vector<uint8_t> body;
        // When set, the length written in the chunk header instead of the body's own.
        int64_t declaredLength = -1;
    };

    static void PutU16(std::vector<uint8_t>& out, uint32_t value) {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }
    static void PutU32(std::vector<uint8_t>& out, uint32_t value) {
        PutU16(out, value & 0xFFFF);
        PutU16(out, value >> 16);
    }

    // A plain format block (16 bytes, or 18 with an empty extension when `withSize`).
    static std::vector<uint8_t> FormatBlock(uint16_t tag, uint16_t channels, uint32_t rate,
                                            uint16_t bits, bool withSize = false) {
        std::vector<uint8_t> block;
        uint16_t blockAlign = static_cast<uint16_t>(channels * (bits / 8));
        PutU16(block, tag);
        PutU16(block, channels);
        PutU32(block, rate);
        PutU32(block, rate * blockAlign);
        PutU16(block, blockAlign);
        PutU16(block, bits);
        if (withSize) PutU16(block, 0);
        return block;
    }

    // A WAVE_FORMAT_EXTENSIBLE block whose sub-format is `subTag` (1 PCM, 3 float).
    static std::vector<uint8_t> ExtensibleBlock(uint16_t subTag, uint16_t channels, uint32_t rate,
                                                uint16_t bits) {
        std::vector<uint8_t> block = FormatBlock(0xFFFE, channels, rate, bits);
        PutU16(block, 22);
        PutU16(block, bits);                       // valid bits per sample
        PutU32(block, channels == 1 ? 0x4 : 0x3);  // channel mask
        PutU32(block, subTag);
        const uint8_t tail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                  0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        block.insert(block.end(), tail, tail + sizeof tail);
        return block;
    }

    static std::vector<uint8_t> File(const std::vector<Chunk>& chunks) {
        std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
        for (const Chunk& chunk : chunks) {
            body.insert(body.end(), chunk.id.begin(), chunk.id.end());
            PutU32(body, chunk.declaredLength >= 0 ? static_cast<uint32_t>(chunk.declaredLength)
                                                   : static_cast<uint32_t>(chunk.body.size()));
            body.insert(body.end(), chunk.body.begin(), chunk.body.end());
            if (chunk.body.size() % 2 != 0) body.push_back(0);
        }
        std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
        PutU32(file, static_cast<uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }

    // 16-bit mono PCM at `rate` holding `samples`.
    static std::vector<uint8_t> Mono16(uint32_t rate, const std::vector<int16_t>& samples) {
        std::vector<uint8_t> data;
        for (int16_t sample : samples) PutU16(data, static_cast<uint16_t>(sample));
        return File({{"fmt ", FormatBlock(1, 1, rate, 16)}, {"data", data}});
    }

    // `count` samples of a ramp that never repeats a value, so positions can be recognised.
    static std::vector<int16_t> Ramp(size_t count) {
        std::vector<int16_t> samples(count);
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(100 + 7 * i);
        return samples;
    }

    static std::string AsString(const std::vector<uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }

    AtsTestWave() = delete;
};
