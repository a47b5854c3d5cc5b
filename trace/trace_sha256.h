// TraceSha256: the SHA-256 digest of a file's bytes, by which a trace names the exact library it
// recorded and a replay tells whether the library in use is the same one. Fed in pieces, so a
// library is hashed without holding it whole. One object per digest; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TraceSha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    TraceSha256();
    void Add(const void* data, size_t size);
    Digest Finish();

    static Digest Of(const std::string& bytes);
    // The digest as 64 lower-case hexadecimal digits, as sha256sum prints it.
    static std::string Hex(const Digest& digest);

  private:
    void Compress(const uint8_t* block);

    std::array<uint32_t, 8> _h;
    std::array<uint8_t, 64> _pending{};
    size_t _pendingSize = 0;
    uint64_t _length = 0;
};
