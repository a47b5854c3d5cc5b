/*
 * Turns one span of bytes into numbers and strings by moving a single cursor forward past each
 * value. Fixed-width reads and raw bytes pass through Need first, while Varint checks byte by byte
 * because its length is unknown beforehand; Signed, Float, Double and Text build on these. A bad
 * value ends in a thrown TraceError, so callers have no status to test.
 */
#include "trace/trace_byte_reader.h"

#include <cstring>

#include "trace/trace_error.h"

void TraceByteReader::Fail(const std::string& expected) const {
    throw TraceError(Offset(), expected);
}

// Runs before the cursor moves, so the error names the value's first byte. Comparing with
// Remaining() avoids adding count to the cursor, a sum that could wrap.
void TraceByteReader::Need(size_t count, const char* what) const {
    if (Remaining() < count) {
        Fail(std::string("expected ") + what + " (" + std::to_string(count) +
             " bytes), found the end of the record after " + std::to_string(Remaining()));
    }
}

uint8_t TraceByteReader::Byte(const char* what) {
    Need(1, what);
    return _data[_at++];
}

uint32_t TraceByteReader::Fixed32(const char* what) {
    Need(4, what);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(_data[_at + i]) << (8 * i);
    _at += 4;
    return value;
}

uint64_t TraceByteReader::Fixed64(const char* what) {
    Need(8, what);
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(_data[_at + i]) << (8 * i);
    _at += 8;
    return value;
}

// Bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300. A number too large is reported at its first byte, a
// cut-off one at the span's end.
uint64_t TraceByteReader::Varint(const char* what, uint64_t limit) {
    const uint64_t start = Offset();
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        if (Remaining() == 0) {
            Fail(std::string("expected ") + what + ", found the end of the record");
        }
        const uint8_t byte = _data[_at++];
        // The tenth byte has room for bit 63 alone; its other value bits would be shifted out
        // unnoticed.
        if (shift == 63 && (byte & 0x7e) != 0) {
            throw TraceError(start,
                             std::string("expected ") + what + ", found a number over 64 bits");
        }
        value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) break;
        if (shift == 63) {
            throw TraceError(start,
                             std::string("expected ") + what + ", found a number over 64 bits");
        }
    }
    if (value > limit) {
        throw TraceError(start, std::string("expected ") + what + " of at most " +
                                    std::to_string(limit) + ", found " + std::to_string(value));
    }
    return value;
}

int32_t TraceByteReader::Signed(const char* what) {
    const uint32_t coded = static_cast<uint32_t>(Varint(what, 0xFFFFFFFFu));
    // The low bit becomes a mask of all zeros or all ones: 4 gives 2, 3 gives 1 ^ 0xFFFFFFFF = -2.
    return static_cast<int32_t>((coded >> 1) ^ (~(coded & 1) + 1));
}

float TraceByteReader::Float(const char* what) {
    const uint32_t bits = Fixed32(what);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

double TraceByteReader::Double(const char* what) {
    const uint64_t bits = Fixed64(what);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

std::string TraceByteReader::Text(const char* what, uint32_t limit) {
    const size_t length = static_cast<size_t>(Varint(what, limit));
    return Bytes(what, length);
}

std::string TraceByteReader::Bytes(const char* what, size_t size) {
    // Checked before the string is built, so an overlong length allocates no buffer of that size.
    Need(size, what);
    std::string bytes(reinterpret_cast<const char*>(_data + _at), size);
    _at += size;
    return bytes;
}

void TraceByteReader::ExpectEnd(const char* what) const {
    if (Remaining() != 0) {
        Fail(std::string("expected the end of the ") + what + ", found " +
             std::to_string(Remaining()) + " more bytes");
    }
}
