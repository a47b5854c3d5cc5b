#include "host/child/child_shared.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCapacity = 64;

// A block laid out as the parent makes it: the head, `inputLength` bytes of input, then the
// ring holding "0123456789..." from its first byte. Its storage is aligned as the head needs,
// as the mapped block is.
class Block {
  public:
    explicit Block(uint32_t inputLength)
        : _size(sizeof(ChildShared) + inputLength + kCapacity),
          _storage(_size / sizeof(ChildShared) + 1) {
        std::memset(data(), 'i', _size);
        ChildShared head;
        head.InputLength = inputLength;
        head.RingCapacity = kCapacity;
        std::memcpy(data(), &head, sizeof head);
        for (uint32_t i = 0; i < kCapacity; ++i) {
            data()[sizeof head + inputLength + i] = static_cast<char>('0' + i % 10);
        }
    }
    char* data() { return reinterpret_cast<char*>(_storage.data()); }
    const char* data() const { return reinterpret_cast<const char*>(_storage.data()); }
    size_t size() const { return _size; }

  private:
    size_t _size;
    std::vector<ChildShared> _storage;
};

ChildShared& Head(Block& block) {
    return *reinterpret_cast<ChildShared*>(block.data());
}

// What the parent reads after `taken` bytes, both pieces joined; "damaged" when it reads none.
std::string Read(const Block& block, uint64_t taken) {
    const ChildShared::Readable r =
        ChildShared::ReadableAfter(block.data(), block.size(), kCapacity, taken);
    if (r.Damaged) return r.Written == taken ? "damaged" : "damaged, yet moved on";
    const std::string read = std::string(r.Data[0], r.Size[0]) + std::string(r.Data[1], r.Size[1]);
    if (r.Written != taken + read.size()) return "counts disagree";
    return read;
}

TEST(ChildSharedTest, TheParentReadsWhatLiesBetweenTakenAndWrittenRoundTheRing) {
    Block block(10);
    struct Case {
        uint64_t taken, written;
        std::string read;
    };
    const Case cases[] = {
        {0, 0, ""},
        {0, 12, "012345678901"},
        {5, 12, "5678901"},
        {60, 64, "0123"},    // up to the ring's end
        {60, 66, "012301"},  // round it
        {64 * 3 + 62, 64 * 4 + 1, "230"},
        {0, 64,
         std::string("0123456789")
             .append("0123456789")
             .append("0123456789")
             .append("0123456789")
             .append("0123456789")
             .append("0123456789")
             .append("0123")},
        {1, 65,
         std::string("123456789")
             .append("0123456789")
             .append("0123456789")
             .append("0123456789")
             .append("0123456789")
             .append("0123456789")
             .append("01230")},
        {0, 65, "damaged"},    // a ring's length and one byte past what was taken
        {100, 99, "damaged"},  // before what was taken
        {std::numeric_limits<uint64_t>::max() - 1, 3, "damaged"},
    };
    for (const Case& c : cases) {
        Head(block).Written = c.written;
        EXPECT_EQ(Read(block, c.taken), c.read) << c.taken << ".." << c.written;
    }
}

TEST(ChildSharedTest, AHeadWrittenOverByTheChildReadsOnlyInsideTheRing) {
    Block block(10);
    ChildShared& head = Head(block);
    // What a plug-in that wrote over the block may leave: every field at its worst. The ring's
    // place and size are the parent's own.
    head.InputLength = std::numeric_limits<uint32_t>::max();
    head.RingCapacity = std::numeric_limits<uint32_t>::max();
    head.Written = kCapacity;
    EXPECT_EQ(Read(block, 0).size(), kCapacity);
    EXPECT_EQ(Read(block, kCapacity - 1), "3");
    head.Written = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(Read(block, 0), "damaged");
    EXPECT_EQ(Read(block, std::numeric_limits<uint64_t>::max() - 3), "012");
}

}  // namespace
