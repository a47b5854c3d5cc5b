#include "notch/notch_display.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform_test_folder.h"

namespace {

constexpr int32_t Untouched = 0x5A5A5A5A;
constexpr int32_t Min32 = INT32_MIN;
constexpr int32_t Max32 = INT32_MAX;

struct Values {
    int32_t PowerPanel, BrakePanel, ReverserPanel, HoldingSpeedNotchCount, NotchLag;
};

enum class Op { Frame, Power, Brake, Reverser, Initialize, Holding };

// One host call; after a frame, the panel slots written (every other slot must stay untouched).
struct Step {
    Op Kind;
    int32_t Value;
    std::map<int32_t, int32_t> Shown;
};

Step Frame(int32_t time, std::map<int32_t, int32_t> shown) {
    return {Op::Frame, time, shown};
}
Step Power(int32_t notch) {
    return {Op::Power, notch, {}};
}
Step Brake(int32_t notch) {
    return {Op::Brake, notch, {}};
}
Step Reverser(int32_t position) {
    return {Op::Reverser, position, {}};
}
Step Initialize() {
    return {Op::Initialize, 0, {}};
}
Step Holding(int32_t count) {
    return {Op::Holding, count, {}};
}

struct DisplayCase {
    const char* Name;
    Values Settings;
    std::vector<Step> Steps;
};

const DisplayCase Cases[] = {
    {"fresh settings show nothing",
     {-1, -1, -1, 0, 100},
     {Power(3), Brake(2), Reverser(1), Frame(1000, {}), Frame(2000, {})}},
    {"power shows once Time passes the change time",
     {10, -1, -1, 0, 100},
     {Frame(500, {{10, 0}}), Power(3), Frame(550, {{10, 0}}), Frame(600, {{10, 0}}),
      Frame(601, {{10, 3}}), Frame(602, {{10, 3}})}},
    {"holding count added, and followed without a handle movement",
     {10, -1, -1, 2, 100},
     {Frame(500, {{10, 2}}), Power(5), Frame(600, {{10, 2}}), Frame(601, {{10, 7}}), Holding(4),
      Frame(602, {{10, 9}})}},
    {"reverser shown plus one without lag",
     {-1, -1, 20, 0, 100},
     {Reverser(-1), Frame(500, {{20, 0}}), Reverser(0), Frame(501, {{20, 1}}), Reverser(1),
      Frame(502, {{20, 2}})}},
    {"slot 255 is the last one written",
     {255, 256, -5, 0, 0},
     {Power(1), Brake(2), Reverser(1), Frame(1, {{255, 1}})}},
    {"brake and reverser slots outside 0 to 255",
     {-5, 255, 256, 0, 0},
     {Brake(2), Reverser(1), Frame(1, {{255, 2}})}},
    {"brake wins a slot shared with power",
     {7, 7, -1, 0, 0},
     {Power(1), Brake(4), Frame(1, {{7, 4}})}},
    {"reverser wins a slot shared with both",
     {7, 7, 7, 0, 0},
     {Power(1), Brake(4), Reverser(-1), Frame(1, {{7, 0}})}},
    {"a run of changes inside the lag shows only the last",
     {10, -1, -1, 0, 100},
     {Frame(400, {{10, 0}}), Frame(500, {{10, 0}}), Power(1), Frame(550, {{10, 0}}), Power(2),
      Frame(590, {{10, 0}}), Power(3), Frame(650, {{10, 0}}), Frame(690, {{10, 0}}),
      Frame(691, {{10, 3}})}},
    {"brake keeps a lag of its own",
     {10, 11, -1, 0, 100},
     {Frame(500, {{10, 0}, {11, 0}}), Brake(5), Frame(550, {{10, 0}, {11, 0}}), Power(2),
      Frame(601, {{10, 0}, {11, 5}}), Frame(650, {{10, 0}, {11, 5}}),
      Frame(651, {{10, 2}, {11, 5}})}},
    {"Initialize ends a pending lag",
     {10, 11, -1, 0, 100},
     {Frame(500, {{10, 0}, {11, 0}}), Power(3), Brake(2), Frame(550, {{10, 0}, {11, 0}}),
      Initialize(), Frame(560, {{10, 3}, {11, 2}})}},
    // Initialize clears the change times only: the time of the last frame still dates a change
    // made before the next frame, and the values shown stay until a frame refreshes them.
    {"Initialize keeps the last frame's Time for the next change",
     {10, -1, -1, 0, 100},
     {Frame(500, {{10, 0}}), Initialize(), Power(3), Frame(550, {{10, 0}}), Frame(600, {{10, 0}}),
      Frame(601, {{10, 3}})}},
    {"Initialize keeps the values shown",
     {10, 11, -1, 0, 0},
     {Power(2), Brake(4), Frame(1, {{10, 2}, {11, 4}}), Power(5), Brake(6), Initialize(),
      Frame(0, {{10, 2}, {11, 4}}), Frame(1, {{10, 5}, {11, 6}})}},
    {"after Initialize a frame at Time 0 still waits",
     {10, -1, -1, 0, 100},
     {Frame(500, {{10, 0}}), Power(3), Initialize(), Frame(0, {{10, 0}}), Frame(1, {{10, 3}})}},
    {"lag 0 shows on the first later frame",
     {10, -1, -1, 0, 0},
     {Frame(500, {{10, 0}}), Power(3), Frame(500, {{10, 0}}), Frame(501, {{10, 3}}), Power(4),
      Frame(502, {{10, 4}})}},
    {"a clock running backwards keeps the change pending",
     {10, -1, -1, 0, 100},
     {Frame(1000, {{10, 0}}), Power(3), Frame(200, {{10, 0}}), Frame(1100, {{10, 0}}),
      Frame(1101, {{10, 3}})}},
    {"a change made after a backward jump counts from the new Time",
     {10, -1, -1, 0, 100},
     {Frame(1000, {{10, 0}}), Frame(200, {{10, 0}}), Power(3), Frame(300, {{10, 0}}),
      Frame(301, {{10, 3}})}},
    {"sums wrap around at 32 bits",
     {10, 11, 20, 1, 100},
     {Frame(Max32 - 47, {{10, 1}, {11, 0}, {20, 1}}), Power(Max32), Brake(7), Reverser(Max32),
      // Both change times wrap to a negative value, below every later Time.
      Frame(Max32, {{10, Min32}, {11, 7}, {20, Min32}})}},
};

void RunCase(const DisplayCase& c) {
    SCOPED_TRACE(c.Name);
    PlatformTestFolder folder;
    NotchSettings settings(folder.PathOf("absent.ini"));
    settings.PowerPanel = c.Settings.PowerPanel;
    settings.BrakePanel = c.Settings.BrakePanel;
    settings.ReverserPanel = c.Settings.ReverserPanel;
    settings.HoldingSpeedNotchCount = c.Settings.HoldingSpeedNotchCount;
    settings.NotchLag = c.Settings.NotchLag;
    NotchDisplay display(settings);

    // The panel with a guard on either side, so a write outside 0 to 255 shows as well.
    constexpr int32_t Guard = 8;
    std::array<int32_t, NotchDisplay::PanelLength + 2 * Guard> memory;
    int32_t* panel = memory.data() + Guard;
    int frame = 0;
    for (const Step& step : c.Steps) {
        switch (step.Kind) {
            case Op::Power:
                display.SetPower(step.Value);
                break;
            case Op::Brake:
                display.SetBrake(step.Value);
                break;
            case Op::Reverser:
                display.SetReverser(step.Value);
                break;
            case Op::Initialize:
                display.Initialize();
                break;
            case Op::Holding:
                settings.HoldingSpeedNotchCount = step.Value;
                break;
            case Op::Frame: {
                memory.fill(Untouched);
                AtsVehicleState state{};
                state.Time = step.Value;
                display.Elapse(state, panel);
                ++frame;
                for (int32_t i = -Guard; i < NotchDisplay::PanelLength + Guard; ++i) {
                    auto shown = step.Shown.find(i);
                    int32_t expected = shown == step.Shown.end() ? Untouched : shown->second;
                    EXPECT_EQ(panel[i], expected)
                        << "frame " << frame << " (Time " << step.Value << "), slot " << i;
                }
                break;
            }
        }
    }
}

TEST(NotchDisplayTest, ShowsNotchesWithTheirLag) {
    for (const DisplayCase& c : Cases) RunCase(c);
}

TEST(NotchDisplayTest, HandlesPassThroughUnchanged) {
    PlatformTestFolder folder;
    NotchSettings settings(folder.PathOf("absent.ini"));
    settings.PowerPanel = 1;
    settings.BrakePanel = 2;
    settings.ReverserPanel = 3;
    settings.HoldingSpeedNotchCount = 5;
    settings.NotchLag = 1000;
    NotchDisplay display(settings);
    std::array<int32_t, NotchDisplay::PanelLength> panel{};
    AtsVehicleState state{};

    state.Time = 100;
    AtsHandles first = display.Elapse(state, panel.data());
    EXPECT_EQ(first.Brake, 0);
    EXPECT_EQ(first.Power, 0);
    EXPECT_EQ(first.Reverser, 0);
    EXPECT_EQ(first.ConstantSpeed, KorvaneCscInstructionContinue);

    // Shown values lag; the returned handles never do.
    const int32_t positions[][3] = {{3, 2, 1}, {-7, Min32, -1}, {Max32, 0, 0}};
    for (const auto& p : positions) {
        display.SetBrake(p[0]);
        display.SetPower(p[1]);
        display.SetReverser(p[2]);
        state.Time += 10;
        AtsHandles out = display.Elapse(state, panel.data());
        EXPECT_EQ(out.Brake, p[0]);
        EXPECT_EQ(out.Power, p[1]);
        EXPECT_EQ(out.Reverser, p[2]);
        EXPECT_EQ(out.ConstantSpeed, 0);
        EXPECT_EQ(panel[1], 5) << "power still shows the notch before the lag";
    }
    display.Initialize();
    AtsHandles kept = display.Elapse(state, panel.data());
    EXPECT_EQ(kept.Brake, Max32) << "Initialize keeps the reported handles";
}

}  // namespace
