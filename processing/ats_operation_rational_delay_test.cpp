/*
 * Checks that the follower moves at its limited rate, lands on U exactly, restarts from a Reset
 * value and holds on not-a-number. Steps sets U once, then collects Y after each Calculate. The
 * comparisons are exact, so a change in the order of the arithmetic can fail them.
 */
#include "processing/ats_operation_rational_delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<double> Steps(AtsOperationRationalDelay& block, double u, double deltaTime, int steps) {
    std::vector<double> outputs;
    block.SetU(u);
    for (int i = 0; i < steps; ++i) {
        block.Calculate(deltaTime);
        outputs.push_back(block.Y());
    }
    return outputs;
}

TEST(AtsOperationRationalDelayTest, FollowsAtTheLimitedRate) {
    struct Case {
        const char* name;
        double initial;
        double u;
        double deltaY;
        std::vector<double> expected;
    };
    // Steps of 100 with Tp 1000. Bit patterns of the reference arithmetic: the time ratio is
    // formed first; with DeltaY 0.7 that differs from DeltaY * deltaTime / Tp.
    const Case cases[] = {
        {"rise and hold", 0.0, 0.25, 1.0, {0x1.999999999999ap-4, 0x1.999999999999ap-3, 0.25, 0.25}},
        {"fall to zero exactly",
         1.0,
         0.0,
         1.0,
         {0x1.ccccccccccccdp-1, 0x1.999999999999ap-1, 0x1.6666666666667p-1, 0x1.3333333333334p-1,
          0x1.0000000000001p-1, 0x1.999999999999cp-2, 0x1.3333333333336p-2, 0x1.999999999999fp-3,
          0x1.99999999999a4p-4, 0x1.4000000000000p-53, 0.0, 0.0}},
        {"time ratio first",
         0.0,
         100.0,
         0.7,
         {0x1.1eb851eb851ebp-4, 0x1.1eb851eb851ebp-3, 0x1.ae147ae147ae0p-3}},
    };
    // Tp keeps its default, so a step is DeltaY * 0.1. The first case goes 0.1, 0.2 and then stops
    // at 0.25 instead of 0.3. In the second, rounding leaves a tiny remainder after ten steps, and
    // the eleventh is clamped to 0.0.
    for (const Case& c : cases) {
        AtsOperationRationalDelay block(c.initial);
        block.SetDeltaY(c.deltaY);
        EXPECT_EQ(block.Y(), 0.0) << c.name;
        EXPECT_EQ(Steps(block, c.u, 100.0, static_cast<int>(c.expected.size())), c.expected)
            << c.name;
    }
}

TEST(AtsOperationRationalDelayTest, ResetMovesTheStartingPoint) {
    AtsOperationRationalDelay block(0.0);
    Steps(block, 0.25, 100.0, 4);
    block.Reset(1.0);
    // Reset moves only the remembered output; Y still reports the latest Calculate.
    EXPECT_EQ(block.Y(), 0.25);
    // One step of 0.1 down from 1.0 gives 0.9; starting from the old 0.25 would give 0.15.
    EXPECT_EQ(Steps(block, 0.0, 100.0, 1), (std::vector<double>{0x1.ccccccccccccdp-1}));
}

TEST(AtsOperationRationalDelayTest, NotANumberHoldsTheOutput) {
    AtsOperationRationalDelay block(0.5);
    // Both comparisons with not-a-number are false, so neither branch moves the output from 0.5.
    EXPECT_EQ(Steps(block, NAN, 100.0, 2), (std::vector<double>{0.5, 0.5}));
}

TEST(AtsOperationRationalDelayTest, SinglePrecisionViews) {
    AtsOperationRationalDelay block(0.0);
    block.SetDeltaYF(0.1f);
    // Widening a float to double is exact, so the stored value is that of 0.1f, not of 0.1, and
    // narrowing returns it unchanged.
    EXPECT_EQ(block.DeltaY(), static_cast<double>(0.1f));
    EXPECT_EQ(block.DeltaYF(), 0.1f);
    block.SetTpF(0.3f);
    EXPECT_EQ(block.TpF(), 0.3f);
    block.SetUF(0.7f);
    EXPECT_EQ(block.UF(), 0.7f);
}

}  // namespace
