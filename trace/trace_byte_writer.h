// TraceByteWriter: writes the trace's numbers (fixed-width little-endian, varints, zigzag) into a
// buffer it does not own, without allocating: the Recorder encodes every frame with it.
//
// Created over a caller's buffer for one record; the buffer must outlive it. Writing past the
// end writes nothing more and sets Overflowed(); the caller sizes buffers so that it never does
// (TraceFormat::MaxFrameRecord).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class TraceByteWriter {
  public:
    TraceByteWriter(uint8_t* buffer, size_t capacity) : _data(buffer), _capacity(capacity) {}

    void Byte(uint8_t value) {
        if (_size < _capacity) {
            _data[_size++] = value;
        } else {
            _overflowed = true;
        }
    }
    void Fixed32(uint32_t value) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Fixed64(uint64_t value) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Varint(uint64_t value) {
        while (value >= 0x80) {
            Byte(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        Byte(static_cast<uint8_t>(value));
    }
    void Signed(int32_t value) { Varint(Zigzag(value)); }
    void Float(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Fixed32(bits);
    }
    void Double(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        Fixed64(bits);
    }
    void Bytes(const void* data, size_t size) {
        if (size > _capacity - _size) {
            _overflowed = true;
            return;
        }
        std::memcpy(_data + _size, data, size);
        _size += size;
    }

    static uint32_t Zigzag(int32_t value) {
        return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
    }
    // The number of bytes Varint writes for `value`.
    static size_t VarintSize(uint64_t value) {
        size_t size = 1;
        while (value >= 0x80) {
            value >>= 7;
            ++size;
        }
        return size;
    }

    size_t Size() const { return _size; }
    uint8_t* Data() const { return _data; }
    bool Overflowed() const { return _overflowed; }

  private:
    uint8_t* _data;
    size_t _capacity;
    size_t _size = 0;
    bool _overflowed = false;
};
