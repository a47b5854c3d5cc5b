// TraceError: a trace that cannot be read as the format says, with the byte offset in the file
// where reading failed and what was expected there ("byte 4120: expected a record kind (1 to
// 21), found 0"). Thrown by TraceByteReader and TraceReader; the caller adds the file's name.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class TraceError : public std::runtime_error {
  public:
    TraceError(uint64_t offset, const std::string& expected)
        : std::runtime_error("byte " + std::to_string(offset) + ": " + expected), _offset(offset) {}

    uint64_t Offset() const { return _offset; }

  private:
    uint64_t _offset;
};
