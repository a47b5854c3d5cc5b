/*
 * Checks the integrator's one-step input lag, its clipping at zero, Reset and the float accessors
 * by exact comparison. Steps holds one input over several calls of Calculate and collects Y after
 * each, so a test can state a whole output sequence.
 */
#include "processing/ats_integrator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<double> Steps(AtsIntegrator& block, double u, double deltaTime, int steps) {
    std::vector<double> outputs;
    block.SetU(u);
    for (int i = 0; i < steps; ++i) {
        block.Calculate(deltaTime);
        outputs.push_back(block.Y());
    }
    return outputs;
}

TEST(AtsIntegratorTest, IntegratesThePreviousInput) {
    // The initial input 0.5 is integrated first; 2.0 takes effect one step later.
    AtsIntegrator block(1.0, 0.5);
    // The constructor sets only the remembered output, so Y does not show 1.0 here.
    EXPECT_EQ(block.Y(), 0.0);
    // 1.0 + 10 * 0.5 = 6, then 6 + 10 * 2 = 26 and 26 + 20 = 46.
    EXPECT_EQ(Steps(block, 2.0, 10.0, 3), (std::vector<double>{6.0, 26.0, 46.0}));
}

TEST(AtsIntegratorTest, AbsoluteClipsNegativeOutputsAtZero) {
    struct Case {
        bool isAbsolute;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {true, {0.0, 0.0, 0.0}},
        {false, {-10.0, -20.0, -30.0}},
    };
    // Each step adds 10 * -1.0. With clipping, every step starts again from 0.0 and is cut back to
    // it; without, the sum keeps falling.
    for (const Case& c : cases) {
        AtsIntegrator block(0.0, -1.0);
        block.SetIsAbsolute(c.isAbsolute);
        EXPECT_EQ(Steps(block, -1.0, 10.0, 3), c.expected) << "IsAbsolute " << c.isAbsolute;
    }
}

TEST(AtsIntegratorTest, AbsoluteLetsNotANumberPass) {
    AtsIntegrator block(0.0, NAN);
    block.SetIsAbsolute(true);
    block.Calculate(1.0);
    // A comparison of not-a-number with 0.0 is false, so the clip does not apply.
    EXPECT_TRUE(std::isnan(block.Y()));
}

TEST(AtsIntegratorTest, ResetKeepsInputOutputAndSettings) {
    AtsIntegrator block(0.0, 0.0);
    block.SetIsAbsolute(true);
    block.SetU(3.0);
    block.Calculate(1.0);
    block.Reset(5.0, 1.0);
    EXPECT_EQ(block.U(), 3.0);
    EXPECT_EQ(block.Y(), 0.0);
    EXPECT_TRUE(block.IsAbsolute());
    block.Calculate(2.0);
    // 5.0 + 2.0 * 1.0 = 7: Reset also replaced the 3.0 captured by the earlier step, which would
    // have given 11.
    EXPECT_EQ(block.Y(), 7.0);
}

TEST(AtsIntegratorTest, SinglePrecisionViews) {
    AtsIntegrator block(0.1, 0.0);
    block.SetU(0.1);
    EXPECT_EQ(block.UF(), 0.1f);
    block.SetUF(0.1f);
    EXPECT_EQ(block.U(), static_cast<double>(0.1f));
    block.Calculate(1.0);
    EXPECT_EQ(block.YF(), 0.1f);
}

}  // namespace
