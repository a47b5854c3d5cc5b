// The outcome of every scenario the samples folder ships, run with the plug-in it is written for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "host/commands/builtin_samples.h"
#include "host/commands/scenario_source.h"
#include "host/judge/run_summary.h"
#include "host/judge/run_verdict.h"
#include "host/run/scenario_runner.h"
#include "host/scenario/scenario_parser.h"
#include "host/tests/host_test_paths.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

// The summary borrows the scenario for its life, so it is made from the outcome's own copy; an
// outcome is returned as a prvalue and never copied, so that the borrow stays valid.
struct Outcome {
    Scenario Setup;
    RunRecord Record;
    RunSummary Summary{Setup, Record};
};

Outcome RunWith(const std::string& plugin, const ScenarioSource& source) {
    Scenario scenario = ScenarioParser::Parse(source.Text(), source.DisplayName());
    RunRecord record = ScenarioRunner::Run(plugin, scenario, source.VehicleFiles(scenario));
    return Outcome{std::move(scenario), std::move(record)};
}

std::string SampleScenario(const std::string& name) {
    return HostTestPaths::Join(
        HostTestPaths::Join(HostTestPaths::Local(HOST_SAMPLES_DIR), "scenarios"), name);
}

// The first frame whose calls include one that starts with `call`.
size_t FrameOfCall(const RunRecord& r, const std::string& call) {
    for (size_t i = 0; i < r.Frames.size(); ++i) {
        for (const std::string& c : r.Frames[i].Calls) {
            if (c.rfind(call, 0) == 0) return i;
        }
    }
    ADD_FAILURE() << "no call " << call;
    return r.Frames.size();
}

// Every shipped scenario states its outcome with `expect`, and meets it with its plug-in.
TEST(ShippedScenarioTest, EachPassesItsOwnExpectations) {
    int run = 0;
    for (const auto& [key, text] : BuiltinSamples::Files()) {
        if (key.rfind("scenarios/", 0) != 0) continue;
        SCOPED_TRACE(key);
        bool korvane = key.find("korvane") != std::string::npos;
        bool motorSound = key.find("motor-sound") != std::string::npos;
#if !defined(HOST_KORVANE_PLUGIN)
        if (korvane) continue;
        std::string plugin = HOST_MIRAVEL_PLUGIN;
#else
        std::string plugin = korvane ? HOST_KORVANE_PLUGIN : HOST_MIRAVEL_PLUGIN;
#endif
#if defined(HOST_MOTOR_SOUND_PLUGIN)
        if (motorSound) plugin = HOST_MOTOR_SOUND_PLUGIN;
#else
        if (motorSound) continue;
#endif
        Outcome o = RunWith(HostTestPaths::Local(plugin), ScenarioSource::Builtin(key));
        RunVerdict verdict(o.Setup, o.Record, o.Summary);
        EXPECT_FALSE(o.Setup.Expectations.empty());
        EXPECT_TRUE(verdict.Passed()) << testing::PrintToString(verdict.Lines());
        ++run;
    }
    EXPECT_GE(run, 6);
}

class MiravelScenarioTest : public testing::Test {
  protected:
    static Outcome Run(const ScenarioSource& source) {
        return RunWith(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN), source);
    }
};

TEST_F(MiravelScenarioTest, DefaultWarnsAfterTheLongBeaconBrakesFiveSecondsLaterAndStops) {
    Outcome o = Run(ScenarioSource::Builtin(BuiltinSamples::DefaultScenario));
    const auto& frames = o.Record.Frames;
    size_t beacon = FrameOfCall(o.Record, "SetBeaconData(type 0,");
    // The warning shows in the first Elapse after the beacon's report, and not before.
    ASSERT_FALSE(o.Summary.Bell.empty());
    EXPECT_EQ(o.Summary.Bell[0].First, beacon);
    ASSERT_FALSE(o.Summary.RedLamp.empty());
    EXPECT_EQ(o.Summary.RedLamp[0].First, beacon);
    EXPECT_THAT(frames[beacon].Log, Contains("TypeSController: Called: ReceiveLong()"));
    // Unconfirmed: the emergency brake 5000 ms plus at most one frame later, held to the end.
    ASSERT_EQ(o.Summary.EmergencyBrake.size(), 1u);
    size_t brake = o.Summary.EmergencyBrake[0].First;
    int32_t delay = frames[brake].Time - frames[beacon].Time;
    EXPECT_GE(delay, 5000);
    EXPECT_LE(delay, 5000 + o.Setup.Step);
    EXPECT_EQ(o.Summary.EmergencyBrake[0].Last, frames.size() - 1);
    EXPECT_EQ(frames[brake].Returned.Brake, o.Setup.Vehicle.BrakeNotches + 1);
    EXPECT_EQ(frames[brake].Returned.Power, 0);
    ASSERT_TRUE(o.Summary.StoppedFrame.has_value());
    EXPECT_LT(frames[*o.Summary.StoppedFrame].Location, 1200.0);
}

TEST_F(MiravelScenarioTest, ConfirmedWarningEndsTheBellAndTheChimeWithoutBraking) {
    Outcome o = Run(ScenarioSource::FromFile(SampleScenario("confirmed-warning.txt")));
    const auto& frames = o.Record.Frames;
    size_t beacon = FrameOfCall(o.Record, "SetBeaconData(type 0,");
    size_t confirm = FrameOfCall(o.Record, "KeyDown(S)");
    size_t chimeStop = FrameOfCall(o.Record, "KeyDown(A1)");
    ASSERT_EQ(o.Summary.Bell.size(), 1u);
    EXPECT_EQ(o.Summary.Bell[0].First, beacon);
    EXPECT_EQ(o.Summary.Bell[0].Last + 1, confirm);  // the bell stops in the confirming frame
    EXPECT_TRUE(o.Summary.EmergencyBrake.empty());
    // The chime (sound slot 1) plays until the frame of A1 and is stopped from then on.
    int32_t chime = 0;
    size_t stopped = frames.size();
    for (size_t i = 0; i < frames.size(); ++i) {
        for (const SlotChange& c : frames[i].SoundChanges) {
            if (c.Index == 1) {
                chime = c.Value;
                if (c.Value == AtsSoundControlInstruction::Stop) stopped = i;
            }
        }
    }
    EXPECT_EQ(chime, AtsSoundControlInstruction::Stop);
    EXPECT_EQ(stopped, chimeStop);
    ASSERT_TRUE(o.Summary.StoppedFrame.has_value());
    EXPECT_LT(frames[*o.Summary.StoppedFrame].Location, 1200.0);
}

TEST_F(MiravelScenarioTest, ShortBeaconBrakesAtOnce) {
    Outcome o = Run(ScenarioSource::FromFile(SampleScenario("sn-short-beacon.txt")));
    size_t beacon = FrameOfCall(o.Record, "SetBeaconData(type 1,");
    ASSERT_FALSE(o.Summary.EmergencyBrake.empty());
    EXPECT_EQ(o.Summary.EmergencyBrake[0].First, beacon);
    EXPECT_THAT(o.Record.Frames[beacon].Log, Contains("TypeSNController: Called: ReceiveSn()"));
    ASSERT_TRUE(o.Summary.StoppedFrame.has_value());
    EXPECT_LT(o.Record.Frames[*o.Summary.StoppedFrame].Location, 1200.0);
}

TEST_F(MiravelScenarioTest, DepartureAgainstTheSignalBrakesAtTheCheckBeacon) {
    Outcome o = Run(ScenarioSource::FromFile(SampleScenario("sn-illegal-departure.txt")));
    size_t check = FrameOfCall(o.Record, "SetBeaconData(type 61,");
    EXPECT_THAT(o.Record.Frames[0].Log, Contains("IllegalDeparturePreventSystem: Called: Start()"));
    ASSERT_FALSE(o.Summary.EmergencyBrake.empty());
    EXPECT_EQ(o.Summary.EmergencyBrake[0].First, check);
    EXPECT_THAT(
        o.Record.Frames[check].Log,
        Contains(testing::StartsWith("IllegalDeparturePreventSystem: Evaluate: Timer: 5000, "
                                     "CurrentTime: ")));
    ASSERT_TRUE(o.Summary.StoppedFrame.has_value());
    EXPECT_LT(o.Record.Frames[*o.Summary.StoppedFrame].Location, 60.0);
}

TEST_F(MiravelScenarioTest, StopPatternCheckPassesBelowTheAllowedSpeed) {
    Outcome o = Run(ScenarioSource::FromFile(SampleScenario("st-check-passed.txt")));
    size_t beacon = FrameOfCall(o.Record, "SetBeaconData(type 50,");
    EXPECT_THAT(o.Record.Frames[beacon].Log,
                Contains("TypeSTController: ReceiveScs: Limit: 55km/h, Actual: 50km/h"));
    EXPECT_TRUE(o.Summary.EmergencyBrake.empty());
    EXPECT_TRUE(o.Summary.Bell.empty());
    EXPECT_TRUE(o.Summary.StoppedFrame.has_value());
}

TEST_F(MiravelScenarioTest, StopPatternCheckFailsAtTheAllowedSpeedAndAbove) {
    Outcome o = Run(ScenarioSource::FromFile(SampleScenario("st-check-failed.txt")));
    size_t beacon = FrameOfCall(o.Record, "SetBeaconData(type 50,");
    EXPECT_THAT(o.Record.Frames[beacon].Log,
                Contains("TypeSTController: ReceiveScs: Limit: 55km/h, Actual: 60km/h"));
    ASSERT_FALSE(o.Summary.EmergencyBrake.empty());
    EXPECT_EQ(o.Summary.EmergencyBrake[0].First, beacon);
    ASSERT_TRUE(o.Summary.StoppedFrame.has_value());
    EXPECT_LT(o.Record.Frames[*o.Summary.StoppedFrame].Location, 1200.0);
}

#if defined(HOST_KORVANE_PLUGIN)
// The values a panel slot takes over the run, each with the time of the frame it first shows.
std::vector<std::pair<int32_t, int32_t>> SlotHistory(const RunRecord& r, int32_t slot) {
    std::vector<std::pair<int32_t, int32_t>> history;
    for (const FrameRecord& f : r.Frames) {
        for (const SlotChange& c : f.PanelChanges) {
            if (c.Index == slot) history.emplace_back(f.Time, c.Value);
        }
    }
    return history;
}

#endif

// The summary names the cause of every brake onset in words, with the log line it comes from.
TEST_F(MiravelScenarioTest, TheSummaryNamesTheCauseOfEachBrakeOnset) {
    struct Case {
        const char* Scenario;
        const char* Cause;  // what the "emergency brake on:" line says after the place
    };
    const Case cases[] = {
        {"default.txt", "warning not confirmed within 5 s (the long beacon at 600.0 m)"},
        {"sn-short-beacon.txt", "ATS-SN short beacon at 1130.0 m"},
        {"st-check-failed.txt",
         "stop pattern at 1050.0 m, 150.0 m before the signal: 60 km/h where 55 km/h is allowed"},
        {"sn-illegal-departure.txt", "illegal departure: the check beacon at 10.0 m came "},
        {"confirmed-warning.txt", nullptr},
        {"st-check-passed.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scenario);
        Outcome o = Run(ScenarioSource::FromFile(SampleScenario(c.Scenario)));
        std::vector<std::string> lines = o.Summary.Lines();
        std::vector<std::string> onsets;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("emergency brake on: ", 0) != 0) continue;
            onsets.push_back(lines[i]);
            ASSERT_LT(i + 1, lines.size());
            EXPECT_THAT(lines[i + 1], testing::StartsWith("    log: "));
        }
        if (c.Cause == nullptr) {
            EXPECT_THAT(lines, Contains("emergency brake: never demanded"));
            EXPECT_TRUE(onsets.empty());
            continue;
        }
        ASSERT_EQ(onsets.size(), 1u) << testing::PrintToString(lines);
        EXPECT_THAT(onsets[0], HasSubstr(" km/h: " + std::string(c.Cause)));
        EXPECT_THAT(lines, Contains("emergency brake still on at the end"));
    }
}

TEST(KorvaneScenarioTest, TheSummaryShowsItsThreeSlotsByName) {
#if defined(HOST_KORVANE_PLUGIN)
    Outcome o = RunWith(HostTestPaths::Local(HOST_KORVANE_PLUGIN),
                        ScenarioSource::FromFile(SampleScenario("korvane-notches.txt")));
    EXPECT_EQ(o.Summary.Kind, RunSummary::PluginKind::Korvane);
    std::vector<std::string> lines = o.Summary.Lines();
    EXPECT_THAT(lines, Contains("  panel 10 (power notch): 3 at 2.500 s, 0 at 6.300 s; 0"));
    EXPECT_THAT(lines,
                Contains("  panel 11 (brake notch): 8 at 0.020 s, 0 at 1.800 s, 4 at 7.300 s; 4"));
    EXPECT_THAT(lines, Contains("  panel 12 (reverser): 1 at 0.000 s, 2 at 1.000 s; 2"));
    for (const std::string& line : lines) {
        EXPECT_THAT(line, testing::Not(HasSubstr("bell"))) << line;
        EXPECT_THAT(line, testing::Not(HasSubstr("red lamp"))) << line;
    }
#else
    GTEST_SKIP() << "Korvane is not part of this build yet";
#endif
}

TEST(KorvaneScenarioTest, ShowsTheNotchesWithTheirLagAndTheReverserAtOnce) {
#if defined(HOST_KORVANE_PLUGIN)
    Outcome o = RunWith(HostTestPaths::Local(HOST_KORVANE_PLUGIN),
                        ScenarioSource::FromFile(SampleScenario("korvane-notches.txt")));
    using P = std::pair<int32_t, int32_t>;
    // Reverser (slot 12): neutral shows 1 from the first frame, forward 2 from 1000 ms on.
    EXPECT_THAT(SlotHistory(o.Record, 12), testing::ElementsAre(P{0, 1}, P{1000, 2}));
    // Brake (slot 11): 8 once the first frame after the start has passed; released at 1500 ms,
    // shown 300 ms after the frame before (1480 + 300, first later frame 1800); 4 at 7000 ms.
    EXPECT_THAT(SlotHistory(o.Record, 11), testing::ElementsAre(P{20, 8}, P{1800, 0}, P{7300, 4}));
    // Power (slot 10): notches 1, 2, 3 100 ms apart show only the 3, 300 ms after the last
    // change; off again at 6000 ms.
    EXPECT_THAT(SlotHistory(o.Record, 10), testing::ElementsAre(P{2500, 3}, P{6300, 0}));
    for (const FrameRecord& f : o.Record.Frames) {
        EXPECT_EQ(f.Returned.Power, f.Driver.Power);
        EXPECT_EQ(f.Returned.Brake, f.Driver.Brake);
        EXPECT_TRUE(f.SoundChanges.empty());
    }
#else
    GTEST_SKIP() << "Korvane is not part of this build yet";
#endif
}

}  // namespace
