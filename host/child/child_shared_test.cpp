#include "host/child/child_shared.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kCapacity = 64;

// A block laid out as the parent makes it: the head, `inputLength` bytes of input, then the
// pending area holding "0123456789..." from its first byte.
std::vector<char> Block(uint32_t inputLength) {
    std::vector<char> block(sizeof(ChildShared) + inputLength + kCapacity, 'i');
    ChildShared head;
    head.InputLength = inputLength;
    head.PendingCapacity = kCapacity;
    std::memcpy(block.data(), &head, sizeof head);
    for (uint32_t i = 0; i < kCapacity; ++i) {
        block[sizeof head + inputLength + i] = static_cast<char>('0' + i % 10);
    }
    return block;
}

ChildShared& Head(std::vector<char>& block) {
    return *reinterpret_cast<ChildShared*>(block.data());
}

std::string Tail(const std::vector<char>& block, uint64_t received) {
    return ChildShared::PendingTail(block.data(), block.size(), kCapacity, received);
}

TEST(ChildSharedTest, ThePendingTailIsWhatLiesPastTheBytesReceived) {
    std::vector<char> block = Block(10);
    Head(block).PendingStart = 100;
    Head(block).PendingLength = 12;
    struct Case {
        uint64_t received;
        std::string tail;
    };
    const Case cases[] = {
        {99, ""},  // before the area: the stream lost bytes, nothing to add
        {100,
         "0123456789"
         "01"},
        {101,
         "123456789"
         "01"},
        {111, "1"},  // the last pending byte
        {112, ""},   // everything was received
        {1000, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Tail(block, c.received), c.tail) << c.received;
}

TEST(ChildSharedTest, AHeadWrittenOverByTheChildReadsOnlyInsideTheArea) {
    std::vector<char> block = Block(10);
    ChildShared& head = Head(block);
    // What a plug-in that wrote over the block may leave: every field at its worst.
    head.InputLength = std::numeric_limits<uint32_t>::max();
    head.PendingCapacity = std::numeric_limits<uint32_t>::max();
    head.PendingLength = std::numeric_limits<uint32_t>::max();
    head.PendingStart = 0;
    EXPECT_EQ(Tail(block, 0).size(), kCapacity);
    EXPECT_EQ(Tail(block, kCapacity - 1), "3");
    EXPECT_EQ(Tail(block, kCapacity), "");
    head.PendingStart = std::numeric_limits<uint64_t>::max() - 3;
    // The stream's count near its end does not wrap: the bytes past it, still inside the area.
    const std::string nearTheEnd = Tail(block, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(nearTheEnd.size(), kCapacity - 3);
    EXPECT_EQ(nearTheEnd.substr(0, 3), "345");
    EXPECT_EQ(Tail(block, 5), "");
}

}  // namespace
