// AtsByteWords: text handled eight bytes at a time, in a 64-bit word, for the loops that look at
// every byte of a settings file: finding the first of a few characters, lower-casing A to Z and
// hashing keys. The parser's line loop (AtsParser), the INI document's key copy (AtsIniBuilder)
// and the key indexes (AtsOrderedMap, AtsTableBuilder) use it.
//
// Stateless; any thread. Bytes of 0x80 and above (UTF-8 sequences) never match an ASCII
// character and are never changed, so multi-byte characters pass through whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class AtsByteWords {
  public:
    // The eight bytes at `data`, in memory order from the lowest byte up on every host this is
    // built for; the bytes need not be aligned.
    static uint64_t Load(const char* data) {
        uint64_t word;
        std::memcpy(&word, data, sizeof word);
        return word;
    }
    static void Store(char* data, uint64_t word) { std::memcpy(data, &word, sizeof word); }
    static uint32_t Load4(const char* data) {
        uint32_t word;
        std::memcpy(&word, data, sizeof word);
        return word;
    }

    // Non-zero exactly when one of the eight bytes of `word` is one of `Characters`.
    template <char... Characters>
    static uint64_t HasAny(uint64_t word) {
        return (ZeroBytes(word ^ (Ones * static_cast<unsigned char>(Characters))) | ...);
    }

    // The position of the first of `Characters` at or after `start` in `text`, or its size.
    // Eight bytes are tested at a time; a text of at least eight bytes ends with the word of its
    // last eight, the bytes already tested left out.
    template <char... Characters>
    static size_t FirstOf(std::string_view text, size_t start) {
        const char* const data = text.data();
        const size_t size = text.size();
        size_t i = start;
        for (; i + 8 <= size; i += 8) {
            const uint64_t found = HasAny<Characters...>(Load(data + i));
            if (found != 0) return i + FirstByte(found);
        }
        if (i >= size) return size;
        if (size < 8) {
            while (i < size && ((data[i] != Characters) && ...)) ++i;
            return i;
        }
        const size_t last = size - 8;
        const uint64_t found = HasAny<Characters...>(Load(data + last)) & (~0ull << 8 * (i - last));
        return found != 0 ? last + FirstByte(found) : size;
    }

    // `word` with every byte from A to Z lower-cased, the other bytes unchanged.
    static uint64_t LowerCased(uint64_t word) {
        const uint64_t low7 = word & ~Highs;
        // The high bit of each byte: set where the byte is at least 'A', where it is above 'Z'
        // (of its low seven bits, which carry into nothing), and where the byte is ASCII.
        const uint64_t atLeastA = low7 + Ones * (0x80 - 'A');
        const uint64_t aboveZ = low7 + Ones * (0x7F - 'Z');
        const uint64_t upper = (atLeastA ^ aboveZ) & ~word & Highs;
        return word | (upper >> 2);  // 0x80 >> 2 is 0x20, the difference of 'a' and 'A'
    }

    // A hash of every byte of `text` and of its length, a word at a time (keys of settings and
    // tables are short: the library's general hash costs a call and more work per byte than a
    // lookup itself). Its low 32 bits take bits of every byte too, for a 32-bit size_t.
    static uint64_t Hash(std::string_view text) {
        constexpr uint64_t Golden = 0x9E3779B97F4A7C15ull;
        constexpr uint64_t Mixer = 0xBF58476D1CE4E5B9ull;
        const char* data = text.data();
        size_t size = text.size();
        uint64_t hash = (size + 1) * Golden;
        auto mix = [&hash](uint64_t word) {
            hash = (hash ^ word) * Mixer;
            hash ^= hash >> 31;
        };
        if (size >= 8) {
            const char* const last = data + size - 8;
            for (; size > 8; data += 8, size -= 8) mix(Load(data));
            mix(Load(last));  // the last eight bytes, overlapping the word before
        } else if (size >= 4) {
            mix(Load4(data) | static_cast<uint64_t>(Load4(data + size - 4)) << 32);
        } else if (size > 0) {
            mix(static_cast<uint64_t>(static_cast<unsigned char>(data[0])) |
                static_cast<uint64_t>(static_cast<unsigned char>(data[size / 2])) << 8 |
                static_cast<uint64_t>(static_cast<unsigned char>(data[size - 1])) << 16);
        }
        hash *= 0x94D049BB133111EBull;
        return hash ^ (hash >> 32);
    }

    AtsByteWords() = delete;

  private:
    static constexpr uint64_t Ones = 0x0101010101010101ull;
    static constexpr uint64_t Highs = 0x8080808080808080ull;

    // The high bit of the lowest zero byte of `x` set, and possibly others above it; zero when no
    // byte is zero.
    static uint64_t ZeroBytes(uint64_t x) { return (x - Ones) & ~x & Highs; }

    // The position in its word of the byte whose high bit is the lowest one set in `found` (not
    // zero): the first in memory, the lowest byte coming first.
    static size_t FirstByte(uint64_t found) {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bytes in memory order");
        return static_cast<size_t>(__builtin_ctzll(found)) / 8;
    }
};
