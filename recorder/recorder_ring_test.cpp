// The ring between the host's thread and the writer: whole records or nothing, the reserve kept
// for the last record, wrap-around at every offset, and a producer and a consumer on two threads
// passing a seeded stream of records without losing or reordering a byte.
#include "recorder/recorder_ring.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

namespace {

TEST(RecorderRingTest, WholeRecordsOrNothingAndTheReserveOnTheEdge) {
    RecorderRing ring(256);
    std::vector<uint8_t> bytes(256, 7);
    // Exactly capacity - Reserve fits; one byte more does not; the reserve takes the rest.
    EXPECT_TRUE(ring.Append(bytes.data(), 256 - RecorderRing::Reserve));
    EXPECT_FALSE(ring.Append(bytes.data(), 1));
    EXPECT_EQ(ring.Available(), 256 - RecorderRing::Reserve);
    EXPECT_TRUE(ring.AppendReserved(bytes.data(), RecorderRing::Reserve));
    EXPECT_FALSE(ring.AppendReserved(bytes.data(), 1));
    ring.Consume(256);
    EXPECT_EQ(ring.Available(), 0u);
}

TEST(RecorderRingTest, WrapsAroundAtEveryOffset) {
    for (size_t offset = 0; offset < 64; ++offset) {
        RecorderRing ring(64 + RecorderRing::Reserve);
        std::vector<uint8_t> filler(offset, 0);
        ASSERT_TRUE(offset == 0 || ring.Append(filler.data(), offset));
        ring.Consume(offset);
        std::vector<uint8_t> record(40);
        for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i + offset);
        ASSERT_TRUE(ring.Append(record.data(), record.size())) << offset;
        std::vector<uint8_t> out(40);
        ring.Peek(0, out.data(), out.size());
        EXPECT_EQ(out, record) << "offset " << offset;
        EXPECT_EQ(ring.PeekByte(39), record[39]);
    }
}

TEST(RecorderRingTest, TwoThreadsPassEveryByteInOrder) {
    RecorderRing ring(1024);
    constexpr uint64_t Total = 2000000;
    std::thread producer([&ring] {
        std::mt19937 random(25);
        uint64_t sent = 0;
        uint8_t record[100];
        while (sent < Total) {
            const size_t size = std::min<uint64_t>(1 + random() % 100, Total - sent);
            for (size_t i = 0; i < size; ++i) record[i] = static_cast<uint8_t>(sent + i);
            if (ring.Append(record, size)) sent += size;
        }
    });
    uint64_t received = 0;
    uint8_t buffer[512];
    bool inOrder = true;
    while (received < Total) {
        const size_t available = std::min<size_t>(ring.Available(), sizeof(buffer));
        if (available == 0) continue;
        ring.Peek(0, buffer, available);
        for (size_t i = 0; i < available; ++i) {
            inOrder = inOrder && buffer[i] == static_cast<uint8_t>(received + i);
        }
        ring.Consume(available);
        received += available;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(received, Total);
}

}  // namespace
