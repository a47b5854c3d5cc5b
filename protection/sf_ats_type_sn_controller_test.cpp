#include "protection/sf_ats_type_sn_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protection/scripted_frame_inputs.h"
#include "protection/sf_ats_illegal_departure_prevent_system.h"
#include "protection/sf_ats_type_s_controller.h"
#include "tests/log_capture.h"

namespace {

class TypeSNControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { _sLogic.SkipInitialization(); }

    // One frame: the ATS-S controller first, then the ATS-SN one, as SfAts runs them.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _sLogic.Update();
            _snLogic.Update();
        }
    }

    LogCapture _log;
    ScriptedFrameInputs _frame;
    SfAts::TypeSController _sLogic{_frame};
    SfAts::TypeSNController _snLogic{_frame};
};

TEST_F(TypeSNControllerTest, ShortBeaconBrakesFromTheNextFrame) {
    Frames(3);
    _snLogic.ReceiveSn(_sLogic);
    Frames(1);
    EXPECT_TRUE(_sLogic.OutApplyBrake());
    EXPECT_TRUE(_sLogic.OutBell());
    EXPECT_TRUE(_sLogic.OutChime());
    EXPECT_EQ(_log.Lines, (std::vector<std::string>{"TypeSNController: Called: ReceiveSn()",
                                                    "TypeSController: Called: RunImmediately()"}));
}

struct SpeedCase {
    float Speed;  // magnitude of the derived speed; 70 stands for 70 km/h backwards
    bool Brakes;
    const char* Line;
};

TEST_F(TypeSNControllerTest, SpeedCheckBrakesAtOrAboveSixty) {
    const SpeedCase cases[] = {
        {60.0f, true, "TypeSNController: ReceiveSc: Limit: 60km/h, Actual: 60km/h"},
        {59.9f, false, "TypeSNController: ReceiveSc: Limit: 60km/h, Actual: 59.9km/h"},
        {70.0f, true, "TypeSNController: ReceiveSc: Limit: 60km/h, Actual: 70km/h"},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.Line);
        _sLogic.Initialize();
        _sLogic.SkipInitialization();
        _log.Lines.clear();
        _frame.Speed = c.Speed;
        _snLogic.ReceiveSc(AtsBeaconData{55, 2, 0.0f, 60}, _sLogic);
        Frames(1);
        EXPECT_EQ(_sLogic.OutApplyBrake(), c.Brakes);
        std::vector<std::string> expected{c.Line};
        if (c.Brakes) expected.push_back("TypeSController: Called: RunImmediately()");
        EXPECT_EQ(_log.Lines, expected);
    }
}

TEST_F(TypeSNControllerTest, DepartureTimerAllowsExactlyTheLimit) {
    _snLogic.StartIllegalDeparturePrevention();
    Frames(125);
    EXPECT_EQ(_snLogic.IllegalDeparturePrevention().CurrentTime(), 2000.0);
    _snLogic.ReceiveSnForIllegalDeparture(AtsBeaconData{61, 0, 0.0f, 2000}, _sLogic);
    Frames(1);
    EXPECT_FALSE(_sLogic.OutApplyBrake());
    _snLogic.ReceiveSnForIllegalDeparture(AtsBeaconData{61, 0, 0.0f, 2000}, _sLogic);
    Frames(1);
    EXPECT_TRUE(_sLogic.OutApplyBrake());
    EXPECT_EQ(_log.Lines,
              (std::vector<std::string>{
                  "IllegalDeparturePreventSystem: Called: Start()",
                  "IllegalDeparturePreventSystem: Evaluate: Timer: 2000, CurrentTime: 2000",
                  "IllegalDeparturePreventSystem: Evaluate: Timer: 2000, CurrentTime: 2016",
                  "TypeSController: Called: RunImmediately()"}));
}

// A timer never started stands at 0: a limit of 0 or more passes, a negative one brakes.
TEST_F(TypeSNControllerTest, DepartureCheckWithoutStartComparesWithZero) {
    struct Case {
        int32_t Limit;
        bool Brakes;
        const char* Line;
    };
    const Case cases[] = {
        {0, false, "IllegalDeparturePreventSystem: Evaluate: Timer: 0, CurrentTime: 0"},
        {5000, false, "IllegalDeparturePreventSystem: Evaluate: Timer: 5000, CurrentTime: 0"},
        {-1, true, "IllegalDeparturePreventSystem: Evaluate: Timer: -1, CurrentTime: 0"},
        {INT32_MIN, true,
         "IllegalDeparturePreventSystem: Evaluate: Timer: -2147483648, CurrentTime: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Limit);
        _sLogic.Initialize();
        _sLogic.SkipInitialization();
        _snLogic.Initialize();
        Frames(10);
        _log.Lines.clear();
        _snLogic.ReceiveSnForIllegalDeparture(AtsBeaconData{61, 0, 0.0f, c.Limit}, _sLogic);
        Frames(1);
        EXPECT_EQ(_sLogic.OutApplyBrake(), c.Brakes);
        std::vector<std::string> expected{c.Line};
        if (c.Brakes) expected.push_back("TypeSController: Called: RunImmediately()");
        EXPECT_EQ(_log.Lines, expected);
    }
}

TEST_F(TypeSNControllerTest, EvaluationsAreMeasuredFromOneStartUntilTheNextStart) {
    const auto& timer = _snLogic.IllegalDeparturePrevention();
    _snLogic.StartIllegalDeparturePrevention();
    Frames(50);
    _snLogic.ReceiveSnForIllegalDeparture(AtsBeaconData{61, 0, 0.0f, 1000}, _sLogic);
    Frames(50);
    EXPECT_EQ(timer.CurrentTime(), 1600.0);
    EXPECT_TRUE(timer.IsEnabled());
    _snLogic.StartIllegalDeparturePrevention();
    EXPECT_EQ(timer.CurrentTime(), 0.0);
    Frames(2);
    EXPECT_EQ(timer.CurrentTime(), 32.0);
    _snLogic.Initialize();
    EXPECT_FALSE(timer.IsEnabled());
    Frames(2);
    EXPECT_EQ(timer.CurrentTime(), 0.0);
    EXPECT_FALSE(_sLogic.OutApplyBrake());
}

}  // namespace
