// ByteWriter and ByteReader: the plain binary form in which an isolated run's parent and child
// pass a scenario and the run's frames: little-endian numbers, strings and lists with a 32-bit
// length before them. The reader checks every length against what is left, so a cut or damaged
// message (the child may die mid-write) reads as a failure, never past the end.
//
// Used by ChildInput and RunStream only; plain values, any thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class ByteWriter {
  public:
    template <typename T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>, "plain values only");
        std::memcpy(Room(sizeof(T)), &value, sizeof(T));
    }
    void PutText(const std::string& text) {
        Put<uint32_t>(static_cast<uint32_t>(text.size()));
        PutBytes(text.data(), text.size());
    }
    void PutTexts(const std::vector<std::string>& texts) {
        Put<uint32_t>(static_cast<uint32_t>(texts.size()));
        for (const std::string& t : texts) PutText(t);
    }
    void PutBytes(const char* data, size_t size) {
        if (size > 0) std::memcpy(Room(size), data, size);
    }
    // Room for a 32-bit value written later (Fill32): its offset.
    size_t Hole32() {
        Room(sizeof(uint32_t));
        return _size - sizeof(uint32_t);
    }
    void Fill32(size_t at, uint32_t value) { std::memcpy(&_bytes[at], &value, sizeof value); }
    // Empties the bytes and keeps their room, for a writer used again and again.
    void Clear() { _size = 0; }
    const char* Data() const { return _bytes.data(); }
    size_t Size() const { return _size; }
    // The bytes written, handed over; the writer is empty after.
    std::string Take() {
        _bytes.resize(_size);
        std::string bytes = std::move(_bytes);
        _bytes.clear();
        _size = 0;
        return bytes;
    }

  private:
    // The next `n` bytes, the storage grown when they do not fit. The storage's own length is
    // the room; _size is what is written, so a value costs a copy, not a string append.
    char* Room(size_t n) {
        if (_bytes.size() - _size < n) _bytes.resize(std::max(2 * _bytes.size(), _size + n + 64));
        char* at = &_bytes[_size];
        _size += n;
        return at;
    }

    std::string _bytes;
    size_t _size = 0;
};

class ByteReader {
  public:
    ByteReader(const char* data, size_t size) : _data(data), _size(size) {}

    // False once any read ran past the end; every later read gives zero values.
    bool Good() const { return _good; }
    bool AtEnd() const { return _at == _size; }

    template <typename T>
    T Get() {
        T value{};
        if (!Take(sizeof(T))) return value;
        std::memcpy(&value, _data + _at - sizeof(T), sizeof(T));
        return value;
    }
    std::string GetText() {
        uint32_t length = Get<uint32_t>();
        if (!Take(length)) return std::string();
        return std::string(_data + _at - length, length);
    }
    std::vector<std::string> GetTexts() {
        uint32_t count = Get<uint32_t>();
        std::vector<std::string> texts;
        // Each text takes at least its length: a count past what is left is damage.
        if (count > (_size - _at) / sizeof(uint32_t)) {
            _good = false;
            return texts;
        }
        for (uint32_t i = 0; i < count && _good; ++i) texts.push_back(GetText());
        return texts;
    }
    // The count of a list whose items take at least `itemSize` bytes each, or 0 on damage.
    uint32_t GetCount(size_t itemSize) {
        uint32_t count = Get<uint32_t>();
        if (itemSize > 0 && count > (_size - _at) / itemSize) {
            _good = false;
            return 0;
        }
        return count;
    }

  private:
    bool Take(size_t n) {
        if (!_good || n > _size - _at) {
            _good = false;
            return false;
        }
        _at += n;
        return true;
    }

    const char* _data;
    size_t _size;
    size_t _at = 0;
    bool _good = true;
};
