/*
 * Builds runs frame by frame in memory and compares the text and intervals that RunSummary makes
 * of them. Trip supplies an even run in which nothing happens; a test then writes driver calls,
 * log lines, slot changes or brake notches into chosen frames and passes the scenario and the
 * record to RunSummary's whole-record constructor. All changes to the record must come before
 * that, since the summary folds it at construction. Expected times and places follow from the
 * frame index, so a line can be traced back to the frame that caused it.
 */
#include "host/judge/run_summary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// A run of `count` 100 ms frames at 36 km/h (10 m per second) with a vehicle of 8 brake notches.
struct Trip {
    Scenario S;
    RunRecord R;
    // Frame i is at i * 100 ms and i metres, which agrees with 36 km/h (10 m/s, so 1 m a frame).
    // Frame 12 therefore appears in the expected lines as "1.200 s at 12.0 m".
    explicit Trip(int count) {
        S.SourceName = "x.txt";
        // With 8 service notches, a returned brake of 9 is the first one above them and counts as
        // an emergency demand; the 9s written by the tests depend on this.
        S.Vehicle.BrakeNotches = 8;
        S.Step = 100;
        S.StartSpeed = 36;
        for (int i = 0; i < count; ++i) {
            FrameRecord f;
            f.Time = i * 100;
            f.Location = i * 1.0;
            f.Speed = 36;
            R.Frames.push_back(f);
        }
    }
    // Miravel: the framework's line at Load and one of the protection's own.
    void AsMiravel() {
        // Both lines are needed: the framework's alone also fits another plug-in on the same
        // framework. They go into frame 0, so the trip must have at least one frame.
        R.Frames[0].Log.push_back("Called: Load()");
        R.Frames[0].Log.push_back("IllegalDeparturePreventSystem: Called: Start()");
    }
    // The returned brake at the emergency position from frame `from` to frame `to` (excluded).
    void Emergency(size_t from, size_t to) {
        // Only the returned handle changes, so the driver's differs from it and these frames also
        // count as overridden. `to` may lie past the end of the run; the second bound cuts it off.
        for (size_t i = from; i < to && i < R.Frames.size(); ++i) R.Frames[i].Returned.Brake = 9;
    }
    std::vector<std::string> Lines() const { return RunSummary(S, R).Lines(); }
};

// Two demands, one released and one running into the last frame, so that both endings are worded.
// The first covers frames 5 to 11, hence 7 frames and a last time of 1.100 s, while its release is
// dated by frame 12, the first without it. KeyDown(B1) in frame 11 leaves the brake on; the action
// named must be the later KeyUp(B1).
TEST(RunSummaryTest, EveryOnsetAndReleaseWithTheDriversActionThatEndedIt) {
    Trip run(40);
    run.AsMiravel();
    run.Emergency(5, 12);
    run.R.Frames[11].Calls = {"KeyDown(B1)"};  // held through frame 11; released in frame 12
    run.R.Frames[12].Calls = {"KeyUp(B1)"};
    run.Emergency(20, 40);
    std::vector<std::string> lines = run.Lines();
    EXPECT_THAT(lines, Contains("emergency brake on: 0.500 s at 5.0 m, 36.0 km/h"));
    EXPECT_THAT(lines, Contains("emergency brake off: 1.200 s at 12.0 m, 36.0 km/h, after "
                                "KeyUp(B1) at 1.200 s"));
    EXPECT_THAT(lines, Contains("emergency brake on: 2.000 s at 20.0 m, 36.0 km/h"));
    EXPECT_THAT(lines, Contains("emergency brake still on at the end"));
    EXPECT_THAT(lines, Contains("handles overridden: 0.500 s to 1.100 s (7 frames): brake 9 "
                                "(driver 0)"));
    EXPECT_THAT(lines, Contains("handles overridden: 2.000 s to the end (20 frames): brake 9 "
                                "(driver 0)"));
    // No delay "after the bell" that would mean nothing for an immediate brake.
    for (const std::string& line : lines) EXPECT_THAT(line, Not(HasSubstr("after the bell")));
}

TEST(RunSummaryTest, MiravelsCausesFromItsLogLinesWithTheLineQuoted) {
    struct Case {
        std::vector<std::string> Calls;  // in the onset frame
        std::vector<std::string> Log;    // in the onset frame
        std::string Cause;
    };
    const std::string beacon50 =
        "SetBeaconData(type 50, signal 0, distance 150.0, optional 0) at "
        "1050.0 m";
    // Place and beacon come from the call, the measured and permitted values from the log: 50.5
    // and 45 km/h in the third case, 9321 and 5000 ms in the fourth. The RunImmediately line
    // stands before the telling line in one case and after it in others, so the cause must not
    // hang on their order. The last case has no call at all and is told by the error line alone.
    const Case cases[] = {
        {{"SetBeaconData(type 1, signal 0, distance 70.0, optional 0) at 1130.0 m"},
         {"TypeSNController: Called: ReceiveSn()", "TypeSController: Called: RunImmediately()"},
         "ATS-SN short beacon at 1130.0 m"},
        {{beacon50},
         {"TypeSController: Called: RunImmediately()",
          "TypeSTController: ReceiveScs: Limit: 55km/h, Actual: 60km/h"},
         "stop pattern at 1050.0 m, 150.0 m before the signal: 60 km/h where 55 km/h is allowed"},
        {{"SetBeaconData(type 55, signal 0, distance 0.0, optional 45) at 300.0 m"},
         {"TypeSNController: ReceiveSc: Limit: 45km/h, Actual: 50.5km/h",
          "TypeSController: Called: RunImmediately()"},
         "immediate speed check at 300.0 m: 50.5 km/h where 45 km/h is allowed"},
        {{"SetBeaconData(type 61, signal 0, distance 0.0, optional 5000) at 10.0 m"},
         {"IllegalDeparturePreventSystem: Evaluate: Timer: 5000, CurrentTime: 9321",
          "TypeSController: Called: RunImmediately()"},
         "illegal departure: the check beacon at 10.0 m came 9321 ms after the timer started, "
         "5000 ms allowed"},
        {{}, {"Elapse: std::bad_alloc"}, "the plug-in failed and holds the emergency brake"},
    };
    for (const Case& c : cases) {
        // A new trip for each case keeps one cause from leaking into the next. The demand starts
        // at frame 4 and lasts to the end, so there is exactly one onset to look for.
        Trip run(10);
        run.AsMiravel();
        run.Emergency(4, 10);
        run.R.Frames[4].Calls = c.Calls;
        run.R.Frames[4].Log = c.Log;
        std::vector<std::string> lines = run.Lines();
        // rfind with position 0 matches at the start of the line only, so this finds the onset
        // line with whatever cause follows the speed.
        auto on = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("emergency brake on: ", 0) == 0;
        });
        // ASSERT rather than EXPECT, because the iterator is dereferenced next; a failure here
        // ends the whole test, including the cases still to come.
        ASSERT_NE(on, lines.end()) << c.Cause;
        EXPECT_THAT(*on, HasSubstr(": " + c.Cause)) << *on;
        // The quoted log line has to follow its onset directly, so the next element must exist
        // before it is read.
        ASSERT_NE(on + 1, lines.end());
        EXPECT_THAT(*(on + 1), testing::StartsWith("    log: ")) << c.Cause;
    }
}

// The cause lies 50 frames before the onset: the beacon passes in frame 10 (1.0 s) and the brake
// comes in frame 60 (6.0 s), 5 s later. The onset frame has no call, so the beacon must be
// remembered until then. The 600.0 m in the expected line is taken from the call's text; the frame
// itself is at 10.0 m.
TEST(RunSummaryTest, AnUnconfirmedWarningNamesTheBeaconThatStartedIt) {
    Trip run(70);
    run.AsMiravel();
    run.R.Frames[10].Calls = {
        "SetBeaconData(type 0, signal 0, distance 600.0, optional 0) at "
        "600.0 m"};
    run.R.Frames[10].Log = {"TypeSController: Called: ReceiveLong()"};
    run.Emergency(60, 70);
    run.R.Frames[60].Log = {"TypeSController: URTimer: 5000, EmR=true"};
    std::vector<std::string> lines = run.Lines();
    EXPECT_THAT(lines, Contains("emergency brake on: 6.000 s at 60.0 m, 36.0 km/h: warning not "
                                "confirmed within 5 s (the long beacon at 600.0 m)"));
    EXPECT_THAT(lines, Contains("    log: TypeSController: URTimer: 5000, EmR=true"));
}

TEST(RunSummaryTest, TheBellAndTheLampAreWhereTheSettingsInUsePutThem) {
    Trip run(10);
    run.AsMiravel();
    // Bell and lamp are put on slots of the test's own choosing, so the summary can find them only
    // through the names in the record.
    run.R.Names.Miravel = {{true, 5, "Bell", "bell"}, {false, 30, "RedLamp", "red lamp"}};
    run.R.Frames[2].SoundChanges = {{5, AtsSoundControlInstruction::PlayLooping}};
    run.R.Frames[2].PanelChanges = {{30, 1}};
    run.R.Frames[6].SoundChanges = {{5, AtsSoundControlInstruction::Stop}};
    run.R.Frames[6].PanelChanges = {{30, 0}};
    RunSummary summary(run.S, run.R);
    ASSERT_EQ(summary.Bell.size(), 1u);
    EXPECT_EQ(summary.Bell[0].First, 2u);
    // Last is inclusive: the stop arrives in frame 6, so frame 5 is the last one that sounds,
    // while the "off" line carries the time of frame 6.
    EXPECT_EQ(summary.Bell[0].Last, 5u);
    ASSERT_EQ(summary.RedLamp.size(), 1u);
    std::vector<std::string> lines = summary.Lines();
    EXPECT_THAT(lines, Contains("bell (sound 5) on: 0.200 s at 2.0 m, 36.0 km/h"));
    EXPECT_THAT(lines, Contains("red lamp (panel 30) off: 0.600 s at 6.0 m, 36.0 km/h"));
    // The part after the semicolon is the slot's value at the end of the run, here the same stop
    // that closes the list of changes.
    EXPECT_THAT(lines, Contains("  sound 5 (bell): loop at 0.200 s, stop at 0.600 s; stop"));
}

TEST(RunSummaryTest, APluginThatIsNotMiravelGetsNoBellOrLampUnlessTheScenarioWatchesThem) {
    Trip run(10);
    // Another plug-in on the same framework (it writes the framework's lines, not the
    // protection's), with a speedometer digit on panel 1 and a sound on slot 0: not a lamp, not
    // a bell.
    run.R.Frames[0].Log = {"Called: Load()"};
    run.R.Frames[1].PanelChanges = {{1, 7}};
    run.R.Frames[1].SoundChanges = {{0, AtsSoundControlInstruction::PlayLooping}};
    // Bell and RedLamp are named on exactly the slots that change, so the test would fail if the
    // names alone were enough to make them count.
    run.R.Names.Miravel = {{true, 0, "Bell", "bell"}, {false, 1, "RedLamp", "red lamp"}};
    RunSummary summary(run.S, run.R);
    EXPECT_TRUE(summary.Bell.empty());
    EXPECT_TRUE(summary.RedLamp.empty());
    std::vector<std::string> lines = summary.Lines();
    for (const std::string& line : lines) {
        EXPECT_THAT(line, Not(HasSubstr("bell"))) << line;
        EXPECT_THAT(line, Not(HasSubstr("lamp"))) << line;
    }
    EXPECT_THAT(lines, Contains("  panel 1: 7 at 0.100 s; 7"));

    // The same record is summarised again with the scenario watching panel 1. Now the slot counts
    // as the red lamp although the plug-in is still not Miravel, and the value 7 lights it because
    // any non-zero value does.
    run.S.RedLamp = {false, 1};
    run.S.RedLampWatched = true;
    RunSummary watched(run.S, run.R);
    ASSERT_EQ(watched.RedLamp.size(), 1u);
    EXPECT_THAT(watched.Lines(), Contains("  panel 1 (red lamp): 7 at 0.100 s; 7"));
}

TEST(RunSummaryTest, KorvanesSlotsByItsSettingsAndPeriodicChangesFolded) {
    Trip run(40);
    run.R.Names.Korvane = {{false, 10, "PowerPanel", "power notch"},
                           {false, 11, "BrakePanel", "brake notch"}};
    run.R.Frames[3].PanelChanges = {{10, 3}, {11, 8}};
    run.R.Frames[9].PanelChanges = {{10, 0}};
    // A one-shot sound every 500 ms: played, then Continue (left out), six times.
    for (int i = 0; i < 6; ++i) {
        // The plays fall in frames 5, 10 and so on to 30, which gives 0.500 s to 3.000 s at 500
        // ms. The last Continue, in frame 31, is left out of the changes but still shows as the
        // final value.
        run.R.Frames[5 + 5 * i].SoundChanges = {{21, AtsSoundControlInstruction::Play}};
        run.R.Frames[6 + 5 * i].SoundChanges = {{21, AtsSoundControlInstruction::Continue}};
    }
    RunSummary summary(run.S, run.R);
    EXPECT_EQ(summary.Kind, RunSummary::PluginKind::Korvane);
    std::vector<std::string> lines = summary.Lines();
    EXPECT_THAT(lines, Contains("  panel 10 (power notch): 3 at 0.300 s, 0 at 0.900 s; 0"));
    EXPECT_THAT(lines, Contains("  panel 11 (brake notch): 8 at 0.300 s; 8"));
    EXPECT_THAT(lines, Contains("  sound 21: play 6 times every 500 ms from 0.500 s to 3.000 s; "
                                "continue"));
    EXPECT_THAT(lines, Contains("handles: as the driver set them throughout"));
}

}  // namespace

// Behind the driver's own emergency brake the host cannot see the plug-in's: a demand first seen
// when the driver releases his may have begun earlier; a demand that goes out of sight is judged
// again at each first frame it can be seen; a run with no demand seen says only what could be
// seen; without the driver's emergency brake none of it is said.
TEST(RunSummaryTest, TheDriversOwnEmergencyBrakeHidesThePluginsDemand) {
    struct Case {
        const char* Name;
        std::vector<std::pair<size_t, size_t>> Demand;  // returned brake 9, [from, to)
        std::vector<std::pair<size_t, size_t>> Driver;  // driver's brake 9, [from, to)
        std::vector<std::string> Lines;                 // the emergency lines, in order, whole
    };
    const std::string hid = "the driver's own emergency brake hides the plug-in's from then on";
    // In the third case the demand is seen in frame 2, hidden from 5, seen again in 8, hidden from
    // 11 and found gone in 14. Its two demand ranges are still one interval, because the gap
    // between them is covered by the driver's own brake.
    const std::vector<Case> cases = {
        {"no demand seen",
         {},
         {{0, 5}},
         {"emergency brake: never demanded in the frames it could be seen (the driver's own "
          "emergency brake hid the plug-in's in the others)"}},
        {"first seen on release",
         {{5, 10}},
         {{0, 5}},
         {"emergency brake on: 0.500 s at 5.0 m, 36.0 km/h",
          "    the frames before it were hidden by the driver's own emergency brake: the plug-in "
          "may have demanded it earlier",
          "emergency brake off: 1.000 s at 10.0 m, 36.0 km/h"}},
        {"hidden twice, still demanded, then ended out of sight",
         {{2, 5}, {8, 11}},
         {{5, 8}, {11, 14}},
         {"emergency brake on: 0.200 s at 2.0 m, 36.0 km/h",
          "emergency brake hidden from 0.500 s at 5.0 m, 36.0 km/h, after SetBrake(9) at 0.500 "
          "s: " +
              hid,
          "emergency brake still demanded: 0.800 s at 8.0 m, 36.0 km/h, the first frame it could "
          "be seen again, after SetBrake(0) at 0.800 s",
          "emergency brake hidden from 1.100 s at 11.0 m, 36.0 km/h, after SetBrake(9) at 1.100 "
          "s: " +
              hid,
          "emergency brake no longer demanded: 1.400 s at 14.0 m, 36.0 km/h, the first frame it "
          "could be seen again, after SetBrake(0) at 1.400 s"}},
        {"hidden to the end",
         {{2, 5}},
         {{5, 20}},
         {"emergency brake on: 0.200 s at 2.0 m, 36.0 km/h",
          "emergency brake hidden from 0.500 s at 5.0 m, 36.0 km/h to the end, after SetBrake(9) "
          "at 0.500 s: the driver's own emergency brake hid the plug-in's"}},
        {"never hidden",
         {{5, 10}},
         {},
         {"emergency brake on: 0.500 s at 5.0 m, 36.0 km/h",
          "emergency brake off: 1.000 s at 10.0 m, 36.0 km/h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Trip run(20);
        for (auto [from, to] : c.Demand) run.Emergency(from, to);
        for (auto [from, to] : c.Driver) {
            // Unlike Emergency, this loop does not clip `to`, so a case's driver range may not go
            // beyond the 20 frames.
            for (size_t i = from; i < to; ++i) run.R.Frames[i].Driver.Brake = 9;
            // A range starting at frame 0 gets no SetBrake(9), the handle being there from the
            // start; one reaching the end gets no SetBrake(0), as there is no frame left to hold
            // it.
            if (from > 0) run.R.Frames[from].Calls = {"SetBrake(9)"};
            if (to < run.R.Frames.size()) run.R.Frames[to].Calls = {"SetBrake(0)"};
        }
        std::vector<std::string> emergency;
        for (const std::string& line : run.Lines()) {
            // Searching the whole line also keeps the indented note about hidden frames, which a
            // test of the line's start would lose.
            if (line.find("emergency brake") != std::string::npos &&
                line.rfind("handles", 0) != 0) {
                emergency.push_back(line);
            }
        }
        // Comparing the whole list also fails on an extra line or a wrong order, which Contains
        // would let through.
        EXPECT_EQ(emergency, c.Lines);
        // One demand, however often it went out of sight: the expectations judge its onset.
        EXPECT_EQ(RunSummary(run.S, run.R).EmergencyBrake.size(), c.Demand.empty() ? 0u : 1u);
    }
}
