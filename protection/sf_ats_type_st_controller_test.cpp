#include "protection/sf_ats_type_st_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "protection/scripted_frame_inputs.h"
#include "protection/sf_ats_pattern.h"
#include "protection/sf_ats_type_s_controller.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"
#include "tests/log_capture.h"
#include "tests/test_vehicle_folder.h"

namespace {

using Pattern = SfAts::Pattern;

const Pattern::Track Rising{{0, 0}, {50, 25}, {100, 45}, {200, 65}, {400, 95}};
const Pattern::Track Offset20{{20, 0}, {50, 25}, {100, 45}, {200, 65}, {400, 95}};
const Pattern::Track Reversed{{400, 95}, {200, 65}, {100, 45}, {50, 25}, {0, 0}};

struct LookupCase {
    const char* Name;
    const Pattern::Track& Rows;
    double Distance;
    double Allowed;
};

TEST(PatternTest, AllowedSpeedIsTheFirstRowAtOrBeyondTheRemainingDistance) {
    const LookupCase cases[] = {
        {"150 m", Rising, 150.0, 65.0},
        {"100 m exactly", Rising, 100.0, 45.0},
        {"just over 100 m", Rising, 100.5, 65.0},
        {"500 m, beyond the last row", Rising, 500.0, 95.0},
        {"0 m", Rising, 0.0, 0.0},
        {"past the end", Rising, -30.0, 0.0},
        {"offset 20, 30 m", Offset20, 30.0, 25.0},
        {"offset 20, 0 m", Offset20, 0.0, 0.0},
        {"reversed, 150 m", Reversed, 150.0, 0.0},
        {"reversed, 1 m", Reversed, 1.0, 0.0},
        {"reversed, 0 m", Reversed, 0.0, 95.0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Pattern pattern({c.Rows}, "pattern.csv");
        pattern.Create(1234.5, c.Distance, 0.0);
        EXPECT_TRUE(pattern.IsEnabled());
        EXPECT_EQ(pattern.IndicatedVelocity(), c.Allowed);
        EXPECT_EQ(pattern.CurrentDistance(), c.Distance);
        EXPECT_EQ(pattern.EndPosition(), 1234.5 + c.Distance);
        // Moving on along the laid pattern.
        pattern.Update(1234.5 + c.Distance);
        EXPECT_EQ(pattern.CurrentDistance(), 0.0);
    }
}

// A beacon stands a row's distance before its signal: that row applies wherever the train stands
// when it is laid (EndPosition - position is not always the distance again), and for a row that
// is not a whole metre, whose beacon distance arrives as a 32-bit float. Positions swept over a
// grid that crosses the binary orders of magnitude at 512, 1024 and 2048 m (300 to 2300 m).
TEST(PatternTest, ARowExactlyAtTheDistanceAppliesAtEveryPosition) {
    const Pattern::Track rows{{0, 0}, {50, 25}, {100, 45}, {137.3, 50}, {200, 65}, {1234.5, 80}};
    const Pattern::Track offset{{20, 0}, {117.3, 40}, {220, 65}, {400, 95}};
    struct Row {
        const Pattern::Track& Rows;
        float Distance;
        double Allowed;
    } cases[] = {{rows, 50.0f, 25},   {rows, 137.3f, 50},  {rows, 200.0f, 65},
                 {rows, 1234.5f, 80}, {offset, 97.3f, 40}, {offset, 200.0f, 65}};
    int wrong = 0;
    for (const Row& c : cases) {
        Pattern pattern({c.Rows}, "pattern.csv");
        // Each position computed afresh: a running sum of 0.0137 keeps the same low bits over a
        // whole binary order of magnitude and so never meets the positions where the end
        // position, recomputed, lands a hair off the distance.
        for (int step = 0; step < 145986; ++step) {
            const double position = 300.0 + step * 0.0137;
            pattern.Create(position, static_cast<double>(c.Distance), 0.0);
            if (pattern.IndicatedVelocity() != c.Allowed ||
                pattern.CurrentDistance() != static_cast<double>(c.Distance)) {
                if (++wrong < 10)
                    ADD_FAILURE() << c.Distance << " m at " << position << ": allowed "
                                  << pattern.IndicatedVelocity() << ", remaining "
                                  << pattern.CurrentDistance();
            }
            // Looked up again at the same position: the same row.
            pattern.Update(position);
            if (pattern.IndicatedVelocity() != c.Allowed && ++wrong < 10)
                ADD_FAILURE() << c.Distance << " m at " << position << ", updated: allowed "
                              << pattern.IndicatedVelocity();
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Just past a row (the next 32-bit distance above it) the next row applies.
TEST(PatternTest, OneStepPastARowTheNextRowApplies) {
    const Pattern::Track rows{{0, 0}, {137.3, 50}, {200, 65}, {400, 95}};
    Pattern pattern({rows}, "pattern.csv");
    for (float distance : {137.3f, 200.0f}) {
        SCOPED_TRACE(distance);
        const float past = std::nextafter(distance, 1000.0f);
        pattern.Create(1536.25, static_cast<double>(distance), 0.0);
        const double at = pattern.IndicatedVelocity();
        pattern.Create(1536.25, static_cast<double>(past), 0.0);
        EXPECT_LT(at, pattern.IndicatedVelocity());
    }
}

TEST(PatternTest, ResetClearsToNoLimitAndUpdateThenChangesNothing) {
    Pattern pattern({Rising}, "pattern.csv");
    EXPECT_FALSE(pattern.IsEnabled());
    EXPECT_EQ(pattern.IndicatedVelocity(), 1000.0);
    pattern.Create(0.0, 150.0, 0.0);
    pattern.Reset();
    pattern.Update(100.0);
    EXPECT_FALSE(pattern.IsEnabled());
    EXPECT_EQ(pattern.IndicatedVelocity(), 1000.0);
    EXPECT_EQ(pattern.TargetVelocity(), 1000.0);
    EXPECT_EQ(pattern.EndPosition(), 0.0);
    EXPECT_EQ(pattern.CurrentDistance(), 0.0);
}

TEST(PatternTest, MissingOrEmptyFirstTrackFailsNamingTheTable) {
    for (const std::vector<Pattern::Track>& table :
         {std::vector<Pattern::Track>{}, std::vector<Pattern::Track>{Pattern::Track{}}}) {
        Pattern pattern(table, "/vehicle/pattern.csv");
        pattern.Update(0.0);  // nothing laid, nothing looked up
        try {
            pattern.Create(0.0, 100.0, 0.0);
            FAIL() << "no error";
        } catch (const AtsIndexOutOfRangeError& error) {
            EXPECT_NE(std::string(error.what()).find("/vehicle/pattern.csv"), std::string::npos)
                << error.what();
        }
    }
}

struct CheckCase {
    const char* Name;
    const Pattern::Track& Rows;
    float Distance;
    float Speed;
    bool Brakes;
    const char* Line;
};

TEST(TypeSTControllerTest, BrakesAtOrAboveTheAllowedSpeedAndLogsAfterTheBrake) {
    const CheckCase cases[] = {
        {"150 m at 64.9", Rising, 150.0f, 64.9f, false,
         "TypeSTController: ReceiveScs: Limit: 65km/h, Actual: 64.9km/h"},
        {"150 m at 65", Rising, 150.0f, 65.0f, true,
         "TypeSTController: ReceiveScs: Limit: 65km/h, Actual: 65km/h"},
        {"0 m standing", Rising, 0.0f, 0.0f, true,
         "TypeSTController: ReceiveScs: Limit: 0km/h, Actual: 0km/h"},
        // A signal already passed: the pattern has reached 0 km/h.
        {"-20 m at 10", Rising, -20.0f, 10.0f, true,
         "TypeSTController: ReceiveScs: Limit: 0km/h, Actual: 10km/h"},
        {"500 m at 94.5", Rising, 500.0f, 94.5f, false,
         "TypeSTController: ReceiveScs: Limit: 95km/h, Actual: 94.5km/h"},
        {"reversed, 300 m at 5", Reversed, 300.0f, 5.0f, true,
         "TypeSTController: ReceiveScs: Limit: 0km/h, Actual: 5km/h"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LogCapture log;
        ScriptedFrameInputs frame;
        SfAts::TypeSController sLogic(frame);
        SfAts::TypeSTController stLogic(frame, {c.Rows}, "pattern.csv");
        sLogic.SkipInitialization();
        frame.Position = 812.0;
        frame.Speed = c.Speed;
        stLogic.ReceiveScs(AtsBeaconData{50, 0, c.Distance, 0}, sLogic);
        sLogic.Update();
        EXPECT_EQ(sLogic.OutApplyBrake(), c.Brakes);
        std::vector<std::string> expected;
        if (c.Brakes) expected.push_back("TypeSController: Called: RunImmediately()");
        expected.push_back(c.Line);
        EXPECT_EQ(log.Lines, expected);
        EXPECT_FALSE(stLogic.StopPattern().IsEnabled());
        EXPECT_EQ(stLogic.StopPattern().IndicatedVelocity(), 1000.0);
    }
}

// Tables read from files beside the plug-in, as a vehicle folder holds them.
class PatternFileTest : public ::testing::Test {
  protected:
    void SetUp() override { AtsModule::OverridePathForTesting(_folder.PathOf("Miravel.dll")); }
    void TearDown() override { AtsModule::OverridePathForTesting(std::nullopt); }
    void Write(const std::string& name, const std::string& text) { _folder.Write(name, text); }

    TestVehicleFolder _folder;
};

TEST_F(PatternFileTest, LoadsEveryTrackFromARelativePath) {
    Write("pattern.csv",
          "# distance, speed, second curve\n0,0,5\n50,25,30\n100, 45 ,50\n200,65\n400,95\n");
    Pattern pattern("pattern.csv");
    pattern.Create(0.0, 150.0, 0.0);
    EXPECT_EQ(pattern.IndicatedVelocity(), 65.0);
    pattern.TableIndex = 1;
    pattern.Create(0.0, 60.0, 0.0);
    EXPECT_EQ(pattern.IndicatedVelocity(), 50.0);
}

TEST_F(PatternFileTest, CellThatIsNoNumberFailsNamingTheTableLineAndColumn) {
    // Line 1 is the header line, which the reader leaves out; the empty line still counts.
    Write("pattern.csv", "BveTs Table 1.00\n0,0\n\n50,25,fast\n");
    try {
        Pattern pattern("pattern.csv");
        FAIL() << "no error";
    } catch (const AtsFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("pattern.csv:4: column 3: "), std::string::npos)
            << error.what();
    }
}

TEST_F(PatternFileTest, TableWithoutValuesLoadsAndFailsAtTheFirstCheck) {
    Write("keys.csv", "0\n50\n");
    ScriptedFrameInputs frame;
    SfAts::TypeSController sLogic(frame);
    SfAts::TypeSTController stLogic(frame, "keys.csv");
    try {
        stLogic.ReceiveScs(AtsBeaconData{50, 0, 100.0f, 0}, sLogic);
        FAIL() << "no error";
    } catch (const AtsIndexOutOfRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("keys.csv"), std::string::npos) << error.what();
    }
}

TEST_F(PatternFileTest, MissingTableFailsTheCreation) {
    EXPECT_THROW(Pattern("absent.csv"), AtsFileNotFoundError);
}

}  // namespace
