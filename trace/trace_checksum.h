// TraceChecksum: the CRC-32 of a block's payload (the polynomial 0xEDB88320 of zip and PNG), so
// that a damaged block is told from a sound one. Pure functions, any thread, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

class TraceChecksum {
  public:
    static uint32_t Crc32(const void* data, size_t size);

    TraceChecksum() = delete;
};
