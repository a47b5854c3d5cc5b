// The digest against the published test vectors, fed whole and in uneven pieces, and CRC-32
// against its check value.
#include "trace/trace_sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "trace/trace_checksum.h"

namespace {

struct Vector {
    std::string Input;
    const char* Digest;
};

TEST(TraceSha256Test, PublishedVectorsWholeAndInPieces) {
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(TraceSha256::Hex(TraceSha256::Of(v.Input)), v.Digest) << v.Input.size();
        // Pieces of 1, 63, 64 and 65 bytes cross the 64-byte blocks every way.
        for (size_t piece : {1u, 63u, 64u, 65u}) {
            if (v.Input.size() > 100000 && piece < 63) continue;
            TraceSha256 sha;
            for (size_t at = 0; at < v.Input.size(); at += piece) {
                sha.Add(v.Input.data() + at, std::min(piece, v.Input.size() - at));
            }
            EXPECT_EQ(TraceSha256::Hex(sha.Finish()), v.Digest) << "pieces of " << piece;
        }
    }
}

TEST(TraceChecksumTest, CheckValue) {
    EXPECT_EQ(TraceChecksum::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(TraceChecksum::Crc32("", 0), 0u);
}

}  // namespace
