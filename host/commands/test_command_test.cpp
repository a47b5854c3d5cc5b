#include "host/commands/test_command.h"

#include <gtest/gtest.h>

namespace {

// How many runs go at once: what -j asks (0: nothing asked, so the cores), never more than the
// cores nor the scenarios, at least one; each bound exactly on it and one past it.
TEST(TestCommandTest, RunsAtOnceAreBoundedByTheCoresAndTheScenarios) {
    struct Case {
        size_t Asked, Cores, Scenarios, AtOnce;
    } cases[] = {
        {0, 8, 20, 8}, {0, 8, 8, 8},     {0, 8, 7, 7},     {0, 8, 1, 1},     {1, 8, 20, 1},
        {7, 8, 20, 7}, {8, 8, 20, 8},    {9, 8, 20, 8},    {1024, 8, 20, 8}, {4, 8, 3, 3},
        {4, 8, 4, 4},  {4, 8, 5, 4},     {0, 0, 5, 1},     {3, 0, 5, 1},     {0, 1, 5, 1},
        {2, 15, 1, 1}, {15, 15, 15, 15}, {16, 15, 16, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("asked " + std::to_string(c.Asked) + ", cores " + std::to_string(c.Cores) +
                     ", scenarios " + std::to_string(c.Scenarios));
        EXPECT_EQ(TestCommand::AtOnce(c.Asked, c.Cores, c.Scenarios), c.AtOnce);
    }
}

}  // namespace
