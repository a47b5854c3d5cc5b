// TraceByteReader: reads the trace's numbers from a span of bytes taken from another person's
// file, checking every read against the span's end and every number against its bound. Each
// failure throws TraceError with the file offset of the byte that failed and what was expected.
//
// Created by TraceReader over one record's payload (or a block header); the bytes must outlive
// it. `fileOffset` is where the span's first byte lies in the file, for the messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TraceByteReader {
  public:
    TraceByteReader(const uint8_t* data, size_t size, uint64_t fileOffset)
        : _data(data), _size(size), _fileOffset(fileOffset) {}

    uint8_t Byte(const char* what);
    uint32_t Fixed32(const char* what);
    uint64_t Fixed64(const char* what);
    // An unsigned varint of at most 64 bits; `limit` bounds its value.
    uint64_t Varint(const char* what, uint64_t limit);
    // A zigzag varint of 32 bits.
    int32_t Signed(const char* what);
    float Float(const char* what);
    double Double(const char* what);
    // A text: a varint length (at most `limit`) and that many bytes.
    std::string Text(const char* what, uint32_t limit);
    // `size` raw bytes.
    std::string Bytes(const char* what, size_t size);

    // Fails unless every byte was read ("expected the end of the <record>").
    void ExpectEnd(const char* what) const;

    size_t Remaining() const { return _size - _at; }
    uint64_t Offset() const { return _fileOffset + _at; }

  private:
    [[noreturn]] void Fail(const std::string& expected) const;
    void Need(size_t count, const char* what) const;

    const uint8_t* _data;
    size_t _size;
    uint64_t _fileOffset;
    size_t _at = 0;
};
