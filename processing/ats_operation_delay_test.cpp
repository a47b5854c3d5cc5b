#include "processing/ats_operation_delay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> Steps(AtsOperationDelay& block, double u, double deltaTime, int steps) {
    std::vector<double> outputs;
    block.SetU(u);
    for (int i = 0; i < steps; ++i) {
        block.Calculate(deltaTime);
        outputs.push_back(block.Y());
    }
    return outputs;
}

TEST(AtsOperationDelayTest, StepResponsesAreExact) {
    struct Case {
        const char* name;
        double initial;
        double u;
        double tp;
        double deltaTime;
        std::vector<double> expected;
    };
    // Bit patterns of the reference arithmetic: the difference times the reciprocal of Tp. The
    // second case differs in its last step from a division by Tp.
    const Case cases[] = {
        {"rise to 1 over one second",
         0.0,
         1.0,
         1000.0,
         100.0,
         {0.0, 0x1.999999999999ap-4, 0x1.999999999999ap-3, 0x1.28f5c28f5c290p-2,
          0x1.7ae147ae147afp-2, 0x1.c395810624dd4p-2}},
        {"reciprocal of Tp",
         0.0,
         0.7,
         100.0,
         10.0,
         {0.0, 0x1.1eb851eb851ebp-4, 0x1.1eb851eb851ebp-3, 0x1.9fbe76c8b4395p-3,
          0x1.09374bc6a7efap-2, 0x1.3c1bda5119ce1p-2}},
        {"fall from 2", 2.0, 0.0, 1000.0, 100.0, {2.0, 1.8, 1.6, 0x1.6b851eb851eb9p+0}},
    };
    for (const Case& c : cases) {
        AtsOperationDelay block(c.initial);
        block.SetTp(c.tp);
        EXPECT_EQ(block.Y(), 0.0) << c.name;
        EXPECT_EQ(Steps(block, c.u, c.deltaTime, static_cast<int>(c.expected.size())), c.expected)
            << c.name;
    }
}

TEST(AtsOperationDelayTest, ResetStartsOverAndKeepsSettings) {
    AtsOperationDelay block(0.0);
    block.SetTp(500.0);
    block.SetIsAbsolute(true);
    Steps(block, 1.0, 100.0, 4);
    block.Reset(3.0);
    EXPECT_EQ(block.Tp(), 500.0);
    EXPECT_TRUE(block.IsAbsolute());
    // The first step after a reset outputs the starting point, whatever U is.
    EXPECT_EQ(Steps(block, 0.0, 100.0, 2), (std::vector<double>{3.0, 2.4}));
}

TEST(AtsOperationDelayTest, AbsoluteHoldsTheOutputAtZero) {
    AtsOperationDelay block(1.0);
    block.SetTp(100.0);
    block.SetIsAbsolute(true);
    // The rate of -0.02 per unit over 100 units overshoots below zero and is clipped there.
    EXPECT_EQ(Steps(block, -1.0, 100.0, 3), (std::vector<double>{1.0, 0.0, 0.0}));
}

TEST(AtsOperationDelayTest, SinglePrecisionViews) {
    AtsOperationDelay block(0.0);
    block.SetTpF(0.1f);
    EXPECT_EQ(block.Tp(), static_cast<double>(0.1f));
    EXPECT_EQ(block.TpF(), 0.1f);
    block.SetUF(0.3f);
    EXPECT_EQ(block.U(), static_cast<double>(0.3f));
    EXPECT_EQ(block.UF(), 0.3f);
    EXPECT_EQ(block.YF(), 0.0f);
}

}  // namespace
