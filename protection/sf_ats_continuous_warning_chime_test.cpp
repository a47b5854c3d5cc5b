/*
 * Drives the chime through scripted frames and checks the values that land in a 256-element sound
 * array. The Frames helper sets the step and the Enabled flag, updates the chime and collects the
 * strokes. The chime's timer and side carry over between Frames calls within a test, while frame
 * numbers restart at 1. The last test puts the warning bell through the same slot group.
 */
#include "protection/sf_ats_continuous_warning_chime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/ats_named_io_array.h"
#include "model/ats_named_io_array_slot_group.h"
#include "protection/scripted_frame_inputs.h"
#include "protection/sf_ats_warning_bell.h"

namespace {

constexpr int32_t Stop = AtsSoundControlInstruction::Stop;
constexpr int32_t Looping = AtsSoundControlInstruction::PlayLooping;
constexpr int32_t Play = AtsSoundControlInstruction::Play;
constexpr int32_t Continue = AtsSoundControlInstruction::Continue;

// A stroke: the frame it falls in (1-based) and its slot.
using Stroke = std::pair<int, int32_t>;

class ChimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _sound.Add("Bell", 0);
        _sound.Add("Chime", 1);
        _sound.Add("ChimeLeft", 21);
        _sound.Add("ChimeRight", 22);
    }

    // Runs `count` frames of `delta` ms with the chime `enabled`; checks the looping slot in every
    // frame and returns the strokes, numbered from the first of these frames.
    std::vector<Stroke> Frames(int count, double delta, bool enabled) {
        std::vector<Stroke> strokes;
        _frame.Delta = delta;
        for (int frame = 1; frame <= count; ++frame) {
            // Refilled before each update, so that a value left from the previous frame cannot
            // pass for a fresh write.
            _slots.assign(256, 7);
            _chime.Enabled = enabled;
            _group.BeginFrame();
            _chime.Update(_group);
            EXPECT_EQ(_slots[1], enabled ? Looping : Stop) << "frame " << frame;
            const int32_t left = _slots[21];
            const int32_t right = _slots[22];
            EXPECT_TRUE((left == Continue && right == Continue) ||
                        (left == Play && right == Continue) || (left == Continue && right == Play))
                << "frame " << frame;
            if (left == Play) strokes.emplace_back(frame, 21);
            if (right == Play) strokes.emplace_back(frame, 22);
        }
        return strokes;
    }

    // Declared before _sound, which takes the data pointer; refills keep the size at 256, so the
    // buffer does not move.
    std::vector<int32_t> _slots = std::vector<int32_t>(256, 0);
    AtsNamedIoArray _sound{_slots.data(), 256};
    AtsNamedIoArray::SlotGroup _group{_sound, {"Bell", "Chime", "ChimeLeft", "ChimeRight"}};
    ScriptedFrameInputs _frame;
    SfAts::ContinuousWarningChime _chime{_frame};
};

// 15 frames make 240 ms; the 16th makes 256, strikes and restarts the count at 0.
TEST_F(ChimeTest, StrokesEvery16FramesOf16MsAlternatingLeftAndRight) {
    EXPECT_EQ(Frames(64, 16.0, true),
              (std::vector<Stroke>{{16, 21}, {32, 22}, {48, 21}, {64, 22}}));
}

// 25 frames make exactly 250 ms, which is not yet more than the interval.
TEST_F(ChimeTest, StrokesEvery26FramesOf10Ms) {
    EXPECT_EQ(Frames(80, 10.0, true), (std::vector<Stroke>{{26, 21}, {52, 22}, {78, 21}}));
}

// The disabled frames add nothing to the 160 ms, so 6 more frames reach 256.
TEST_F(ChimeTest, ResumesWithTheTimeAndSideLeftOver) {
    EXPECT_EQ(Frames(16, 16.0, true), (std::vector<Stroke>{{16, 21}}));
    EXPECT_EQ(Frames(10, 16.0, true), std::vector<Stroke>{});  // 160 ms towards the next
    EXPECT_EQ(Frames(30, 16.0, false), std::vector<Stroke>{});
    EXPECT_EQ(Frames(22, 16.0, true), (std::vector<Stroke>{{6, 22}, {22, 21}}));
}

// Were the 750 ms excess kept, the second call would strike in its first frame.
TEST_F(ChimeTest, OneLongFrameGivesOneStrokeAndDropsTheExcess) {
    EXPECT_EQ(Frames(1, 1000.0, true), (std::vector<Stroke>{{1, 21}}));
    EXPECT_EQ(Frames(16, 16.0, true), (std::vector<Stroke>{{16, 22}}));
}

TEST_F(ChimeTest, BellWritesItsStateInEveryFrame) {
    SfAts::WarningBell bell;
    const bool states[] = {false, false, true, true, false};
    for (bool on : states) {
        _slots[0] = 7;
        bell.Enabled = on;
        _group.BeginFrame();
        bell.Update(_group);
        EXPECT_EQ(_slots[0], on ? Looping : Stop);
    }
}

}  // namespace
