#include "host/run/train_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Scenario Train() {
    Scenario s;
    s.Vehicle = {8, 5, 2, 7, 6};
    s.PowerAcceleration = {1, 2, 3, 4, 5};
    s.BrakeDeceleration = {0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4};
    s.EmergencyDeceleration = 4.5;
    return s;
}

struct StopCase {
    double Speed;
    int32_t Brake;
    int32_t Step;
    double Deceleration;
};

// A constant deceleration a from speed v stops the train after v^2 / (2 a) (km/h, km/h per s,
// metres after dividing by 3.6), in the frame in which the time v / a runs out.
TEST(TrainModelTest, KnownDecelerationGivesKnownStoppingDistanceWithinAFrame) {
    const StopCase cases[] = {{80, 9, 20, 4.5},
                              {80, 12, 16, 4.5},
                              {60, 4, 20, 2.0},
                              {45, 1, 100, 0.5},
                              {5, 8, 1000, 4.0}};
    TrainModel model(Train());
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.Speed);
        TrainModel::Motion m{100, c.Speed};
        int frames = 0;
        while (m.Speed > 0) {
            m = model.Advance(m, AtsHandles{c.Brake, 0, 1, 0}, c.Step);
            ++frames;
            ASSERT_LT(frames, 100000);
        }
        double distance = c.Speed * c.Speed / (2 * c.Deceleration) / 3.6;
        EXPECT_NEAR(m.Location - 100, distance, 1e-6);
        // The last frame is the one in which v / a runs out, or the next when rounding leaves a
        // trace of speed at its end.
        double frameCount = c.Speed / c.Deceleration * 1000 / c.Step;
        EXPECT_GE(frames, std::ceil(frameCount - 1e-9));
        EXPECT_LE(frames, std::ceil(frameCount - 1e-9) + 1);
    }
}

TEST(TrainModelTest, BrakeWinsOverPowerAndPowerNeedsTheReverserForward) {
    TrainModel model(Train());
    EXPECT_DOUBLE_EQ(model.Acceleration({2, 3, 1, 0}, 50), -1.0);
    EXPECT_DOUBLE_EQ(model.Acceleration({0, 3, 1, 0}, 50), 3.0);
    EXPECT_DOUBLE_EQ(model.Acceleration({0, 3, 0, 0}, 50), 0.0);
    EXPECT_DOUBLE_EQ(model.Acceleration({0, 3, -1, 0}, 50), 0.0);
    // Notches beyond the vehicle's count take the last one; above the brake notches: emergency.
    EXPECT_DOUBLE_EQ(model.Acceleration({0, 9, 1, 0}, 50), 5.0);
    EXPECT_DOUBLE_EQ(model.Acceleration({9, 0, 1, 0}, 50), -4.5);
    EXPECT_DOUBLE_EQ(model.Acceleration({40, 0, 1, 0}, 50), -4.5);
}

TEST(TrainModelTest, PowerAcceleratesByTheNotchAndAStandingTrainNeverRollsBack) {
    TrainModel model(Train());
    TrainModel::Motion m = model.Advance({0, 0}, {0, 2, 1, 0}, 1000);
    EXPECT_DOUBLE_EQ(m.Speed, 2.0);
    EXPECT_NEAR(m.Location, 1.0 / 3.6, 1e-12);  // average 1 km/h for 1 s

    TrainModel::Motion still = model.Advance({500, 0}, {9, 0, 1, 0}, 1000);
    EXPECT_EQ(still.Speed, 0.0);
    EXPECT_EQ(still.Location, 500.0);
}

TEST(TrainModelTest, CoastingDecelerationSlowsOnlyAMovingTrain) {
    Scenario s = Train();
    s.CoastingDeceleration = 0.2;
    TrainModel model(s);
    EXPECT_DOUBLE_EQ(model.Advance({0, 10}, {0, 0, 1, 0}, 1000).Speed, 9.8);
    EXPECT_EQ(model.Advance({0, 0}, {0, 0, 1, 0}, 1000).Speed, 0.0);
}

}  // namespace
