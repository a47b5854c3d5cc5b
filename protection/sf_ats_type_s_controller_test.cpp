/*
 * Drives the controller one scripted frame at a time and checks its outputs after every Update. A
 * test hands Run a table of frame ranges with the inputs held and the outputs expected, plus
 * actions that stand for beacons or restarts between frames. The controller reads its frame time
 * and speed from a scripted source, so a test can place a frame exactly on a time limit. Some
 * tests also compare the captured log, which shows whether the warning timer or an immediate
 * command set the brake. The speed check at the end uses its own table, with a new controller for
 * each case.
 */
#include "protection/sf_ats_type_s_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "protection/scripted_frame_inputs.h"
#include "tests/log_capture.h"

namespace {

using Controller = SfAts::TypeSController;

// Driver inputs of one frame.
struct In {
    // The order of the fields matters: tests write {true, true} for the button with line A4
    // energised and {true, false} for the button alone.
    bool CPb = false;
    bool A4 = false;
    bool WrPb = false;
    bool ReSw = false;
};

// Outputs of one frame: brake, bell, chime, white lamp, red lamp.
struct Out {
    bool Brake, Bell, Chime, White, Red;
};

constexpr Out AllOff{false, false, false, false, false};
constexpr Out Normal{false, false, false, true, false};
constexpr Out Chiming{false, false, true, true, false};
constexpr Out ChimingButtonHeld{false, false, true, false, false};
constexpr Out Warning{false, true, true, false, true};
// The bell goes on during the emergency because it follows UR, which stays set along with EmR.
constexpr Out Emergency{true, true, true, false, true};
// Same outputs as Warning but reached another way: UpTime below 2000 ms forces bell and chime
// while UR is clear.
constexpr Out StartUp{false, true, true, false, true};

// Frames `From` to `To` (1-based, inclusive) with these inputs must show these outputs.
struct Rows {
    int From, To;
    In Inputs;
    Out Expected;
};

class TypeSControllerTest : public ::testing::Test {
  protected:
    // Runs frames 1 .. last row's To; `between[n]` runs before frame n (a beacon between frames).
    void Run(const std::vector<Rows>& rows, const std::map<int, std::function<void()>>& between) {
        int frame = 1;
        for (const Rows& row : rows) {
            // The frame counter carries over from row to row, so a row begins in the frame after
            // the previous row's To. Rows must be in ascending order and without gaps.
            for (; frame <= row.To; ++frame) {
                auto action = between.find(frame);
                // The action runs before this frame's Update, so a changed Delta or a received
                // beacon already counts in this frame.
                if (action != between.end()) action->second();
                _logic.InAtsCPb = row.Inputs.CPb;
                _logic.InA4 = row.Inputs.A4;
                _logic.InAtsWrPb = row.Inputs.WrPb;
                _logic.InAtsReSw = row.Inputs.ReSw;
                _logic.Update();
                const Out& e = row.Expected;
                SCOPED_TRACE("frame " + std::to_string(frame));
                // A failed ASSERT leaves only Run, with the frame number in the message; checks
                // that the test makes after Run are still executed.
                ASSERT_EQ(_logic.OutApplyBrake(), e.Brake);
                ASSERT_EQ(_logic.OutBell(), e.Bell);
                ASSERT_EQ(_logic.OutChime(), e.Chime);
                ASSERT_EQ(_logic.OutWhiteLamp(), e.White);
                ASSERT_EQ(_logic.OutRedLamp(), e.Red);
            }
        }
    }

    // Start of a run whose start-up test is skipped, and a long beacon before frame 1.
    std::map<int, std::function<void()>> WarningFromFrameOne() {
        // Skipping makes UpTime non-zero, so frame 1 runs the relay logic instead of the all-off
        // branch. The warning timer is 0 when frame 1 starts, so with 16 ms frames frame n starts
        // with 16 (n - 1) ms.
        return {{1, [this] {
                     _logic.SkipInitialization();
                     _logic.ReceiveS();
                 }}};
    }

    LogCapture _log;
    ScriptedFrameInputs _frame;
    // Must be declared after _frame: the controller keeps a reference to it, and members are built
    // in order of declaration.
    Controller _logic{_frame};
};

// Frame 313 starts with 312 * 16 = 4992 ms, still below 5000; frame 314 starts with 5008 ms and
// sets EmR. The line is logged once, since it is written only while EmR is still clear.
TEST_F(TypeSControllerTest, UnconfirmedWarningBrakesInThe314thFrameOf16Ms) {
    Run({{1, 313, {}, Warning}, {314, 400, {}, Emergency}}, WarningFromFrameOne());
    EXPECT_EQ(_log.Lines, (std::vector<std::string>{"TypeSController: Called: ReceiveLong()",
                                                    "TypeSController: URTimer: 5008, EmR=true"}));
}

TEST_F(TypeSControllerTest, WarningTimeOfExactlyTheLimitBrakes) {
    _frame.Delta = 10.0;  // frame 501 starts with 5000 ms of warning
    Run({{1, 500, {}, Warning}, {501, 510, {}, Emergency}}, WarningFromFrameOne());
    EXPECT_EQ(_log.Containing("URTimer"),
              std::vector<std::string>{"TypeSController: URTimer: 5000, EmR=true"});
}

// Confirming clears UR, which stops the timer, so the rows run past frame 314 without a brake. BpR
// stays latched after the button is released, until the chime stop in frame 401.
TEST_F(TypeSControllerTest, ConfirmationWithLineA4BeforeTheLimitStopsTheBell) {
    In confirm{true, true};
    In a1;
    a1.WrPb = true;
    Run({{1, 99, {}, Warning},
         {100, 110, confirm, ChimingButtonHeld},
         {111, 400, {}, Chiming},
         {401, 401, a1, Normal},
         {402, 420, {}, Normal}},
        WarningFromFrameOne());
}

TEST_F(TypeSControllerTest, ConfirmationInTheLastFrameBeforeTheLimitCounts) {
    Run({{1, 312, {}, Warning},
         {313, 313, {true, true}, ChimingButtonHeld},
         {314, 500, {}, Chiming}},
        WarningFromFrameOne());
    EXPECT_TRUE(_log.Containing("URTimer").empty());
}

// Update tests the limit first, so EmR is already set when the button is looked at, and a
// confirmation clears UR only while EmR is clear.
TEST_F(TypeSControllerTest, ConfirmationInTheFrameThatReachesTheLimitComesTooLate) {
    Run({{1, 313, {}, Warning}, {314, 320, {true, true}, Emergency}, {321, 330, {}, Emergency}},
        WarningFromFrameOne());
}

TEST_F(TypeSControllerTest, ConfirmationWithoutLineA4OnlyDarkensTheWhiteLamp) {
    // The white lamp is dark during a warning anyway; the button changes nothing else.
    Run({{1, 313, {true, false}, Warning}, {314, 330, {true, false}, Emergency}},
        WarningFromFrameOne());
}

// BpR can be dropped only while UR and EmR are clear. Dropping it here would also stop the timer,
// which needs both BpR and UR.
TEST_F(TypeSControllerTest, ChimeStopWhileTheBellRingsIsIgnored) {
    In a1;
    a1.WrPb = true;
    Run({{1, 50, {}, Warning}, {51, 51, a1, Warning}, {52, 60, {}, Warning}},
        WarningFromFrameOne());
}

// The reset is handled after the limit test and before the outputs are set, so it wins in its own
// frame. It leaves BpR set, hence the chime until the stop button in frame 331.
TEST_F(TypeSControllerTest, ResetDuringTheEmergencyClearsBellAndBrakeInThatFrame) {
    In reset;
    reset.ReSw = true;
    In a1;
    a1.WrPb = true;
    Run({{1, 313, {}, Warning},
         {314, 320, {}, Emergency},
         {321, 322, reset, Chiming},
         {323, 330, {}, Chiming},
         {331, 331, a1, Normal}},
        WarningFromFrameOne());
}

TEST_F(TypeSControllerTest, ResetDuringAWarningBeforeTheLimitEndsTheWarning) {
    In reset;
    reset.ReSw = true;
    Run({{1, 100, {}, Warning}, {101, 101, reset, Chiming}, {102, 400, {}, Chiming}},
        WarningFromFrameOne());
    EXPECT_TRUE(_log.Containing("URTimer").empty());
}

// EmR is set directly, not by the timer, so no URTimer line is logged.
TEST_F(TypeSControllerTest, RunImmediatelyBrakesInTheNextFrame) {
    Run({{1, 5, {}, Normal}, {6, 10, {}, Emergency}},
        {{1, [this] { _logic.SkipInitialization(); }}, {6, [this] { _logic.RunImmediately(); }}});
    EXPECT_EQ(_log.Lines, std::vector<std::string>{"TypeSController: Called: RunImmediately()"});
}

TEST_F(TypeSControllerTest, StartUpTestRingsForTwoSecondsThenChimesUntilA1) {
    In a1;
    a1.WrPb = true;
    // Frame k starts with UpTime 16 (k - 1): below 2000 up to frame 125.
    Run({{1, 1, {}, AllOff},
         {2, 49, {}, StartUp},
         // The button drops the chime relay for this frame only: the start-up test sets it again.
         {50, 50, a1, {false, true, false, false, true}},
         {51, 125, {}, StartUp},
         {126, 200, {}, Chiming},
         {201, 201, a1, Normal},
         {202, 210, {}, Normal}},
        {});
}

// The frames as the environment steps them: 1 ms for the first frame of a run, then 16 ms, and
// one of 15 ms so that frame 127 starts with exactly 2000 ms. The bell is forced while the
// update starts below 2000 ms and so is the chime relay: the chime stop button pressed in the
// last forced frame silences the chime for good.
TEST_F(TypeSControllerTest, StartUpEndsWhenAFrameStartsAtExactlyTwoSeconds) {
    In a1;
    a1.WrPb = true;
    const Out bellWithoutChime{false, true, false, false, true};
    _frame.Delta = 1.0;
    std::map<int, std::function<void()>> steps{{2, [this] { _frame.Delta = 16.0; }},
                                               {126, [this] { _frame.Delta = 15.0; }},
                                               {127, [this] { _frame.Delta = 16.0; }}};
    Run({{1, 1, {}, AllOff},
         {2, 125, {}, StartUp},
         {126, 126, a1, bellWithoutChime},
         {127, 200, {}, Normal}},
        steps);
    // Frames 127 to 200 are 74 frames of 16 ms. Whole milliseconds add up exactly in a double, so
    // an exact comparison holds.
    EXPECT_EQ(_logic.UpTime(), 2000.0 + 74 * 16.0);
}

TEST_F(TypeSControllerTest, SkipInitializationBeforeTheFirstFrameStartsInNormal) {
    Run({{1, 200, {}, Normal}}, {{1, [this] { _logic.SkipInitialization(); }}});
    EXPECT_EQ(_logic.UpTime(), 100000.0 + 200 * 16.0);
}

// The start-up test latched BpR in the earlier frames and skipping changes only UpTime, so the
// chime needs the stop button to end.
TEST_F(TypeSControllerTest, SkipInitializationDuringTheStartUpEndsTheBellButKeepsTheChime) {
    Run({{1, 1, {}, AllOff}, {2, 10, {}, StartUp}, {11, 20, {}, Chiming}},
        {{11, [this] { _logic.SkipInitialization(); }}});
}

// Initialize leaves the outputs alone; it is the all-off branch of the next Update, taken because
// UpTime is 0 again, that clears them in frame 321.
TEST_F(TypeSControllerTest, InitializeStartsTheRunAfresh) {
    Run({{1, 313, {}, Warning},
         {314, 320, {}, Emergency},
         {321, 321, {}, AllOff},
         {322, 330, {}, StartUp}},
        {{1,
          [this] {
              _logic.SkipInitialization();
              _logic.ReceiveS();
          }},
         {321, [this] { _logic.Initialize(); }}});
}

// ReceiveS does not touch EmR, so a timer back at 0 does not release the brake.
TEST_F(TypeSControllerTest, ALongBeaconDuringTheEmergencyRestartsTheTimerOnly) {
    Run({{1, 313, {}, Warning}, {314, 320, {}, Emergency}, {321, 330, {}, Emergency}},
        {{1,
          [this] {
              _logic.SkipInitialization();
              _logic.ReceiveS();
          }},
         {321, [this] { _logic.ReceiveS(); }}});
}

struct SpeedCase {
    int32_t Limit;
    float Speed;
    bool Warns;
    const char* Line;
};

// The check's own line is logged whether or not it warns, and comes before the line of ReceiveS. A
// limit of 0 warns even at standstill, because 0 >= 0 holds.
TEST(TypeSControllerSpeedCheckTest, WarnsAtOrAboveTheLimit) {
    const SpeedCase cases[] = {
        {45, 45.0f, true, "TypeSController: ReceiveSForSpeedLimit: Limit: 45km/h, Actual: 45km/h"},
        {45, 44.9f, false,
         "TypeSController: ReceiveSForSpeedLimit: Limit: 45km/h, Actual: 44.9km/h"},
        {45, 72.25f, true,
         "TypeSController: ReceiveSForSpeedLimit: Limit: 45km/h, Actual: 72.25km/h"},
        {0, 0.0f, true, "TypeSController: ReceiveSForSpeedLimit: Limit: 0km/h, Actual: 0km/h"},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.Line);
        LogCapture log;
        ScriptedFrameInputs frame;
        Controller logic(frame);
        // Without this the single Update below would take the all-off branch and the bell would
        // stay silent in every case.
        logic.SkipInitialization();
        frame.Speed = c.Speed;
        logic.ReceiveSForSpeedLimit(AtsBeaconData{56, 0, 0.0f, c.Limit});
        logic.Update();
        EXPECT_EQ(logic.OutBell(), c.Warns);
        std::vector<std::string> expected{c.Line};
        if (c.Warns) expected.push_back("TypeSController: Called: ReceiveLong()");
        EXPECT_EQ(log.Lines, expected);
    }
}

}  // namespace
