/*
 * Runs a test plug-in through a short fixed scenario and checks the text of the verdict, then
 * checks how single log lines are sorted into errors, warnings and information. The verdict tests
 * share one helper, which appends their expect lines to the fixed scenario, parses it, runs it,
 * sums it up and returns the verdict's lines. Since the scenario stays the same, its times and
 * places can be written into the expected texts, so a change to the scenario's head changes those
 * figures and the quoted line numbers too. The log-line test needs no run.
 */
#include "host/judge/run_verdict.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/run/plugin_log_line.h"
#include "host/run/scenario_runner.h"
#include "host/scenario/scenario_parser.h"
#include "host/tests/host_test_paths.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// The test plug-in demands the emergency brake after a beacon of type 7 and counts beacons in
// panel slot 5; the train runs at 36 km/h (10 m/s) from 0 with 100 ms frames, 10 s long.
const char* kHead =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 36\n"
    "start speed=36 step=100\nend stopped after=500 limit=10000\n"
    "signal at=200 aspect=0\n"
    "beacon at=20 type=7 signal=0 distance=0\n";  // line 8: brakes from 2.000 s at 20 m

std::vector<std::string> VerdictOf(const std::string& expectations) {
    // The name given here is the one the verdict quotes in front of a line number, as in
    // "v.txt:9".
    Scenario s = ScenarioParser::Parse(std::string(kHead) + expectations, "v.txt");
    RunRecord record = ScenarioRunner::Run(HostTestPaths::Local(HOST_TEST_PLUGIN), s, {});
    // The summary is made from the finished record, so the run has to come first; the verdict then
    // takes the scenario, the record and the summary together.
    RunSummary summary(s, record);
    return RunVerdict(s, record, summary).Lines();
}

// The figures follow from the head. At 10 m/s the beacon at 20 m is reached at 2.000 s. The
// emergency brake takes off 36 km/h each second, so the train needs 1 s and 10 * 10 / (2 * 10) = 5
// m to stop, which gives 3.000 s and 25.0 m. The rows put their limits on both sides of these
// values: before=21 is met by a brake at 20.0 m, before=19.5 is not.
TEST(RunVerdictTest, EachExpectationIsMetOrQuotesItsLineAndWhatHappened) {
    struct Case {
        std::string Expect;
        // Holds only the part that follows the quoted expectation; the file name, line number and
        // expectation are put in front of it when the row is compared.
        std::string NotMet;  // empty: met
    } cases[] = {
        {"expect emergency-brake", ""},
        {"expect emergency-brake from=2000 to=2000 before=21", ""},
        {"expect emergency-brake never", "emergency brake demanded from 2.000 s at 20.0 m"},
        {"expect emergency-brake to=1900",
         "emergency brake demanded from 2.000 s at 20.0 m, later than 1.900 s"},
        {"expect emergency-brake from=2100",
         "emergency brake demanded from 2.000 s at 20.0 m, earlier than 2.100 s"},
        {"expect emergency-brake before=19.5",
         "emergency brake demanded from 2.000 s at 20.0 m, not before 19.5 m"},
        {"expect bell never", ""},
        {"expect bell",
         "bell never (this plug-in has no known bell: name its sound slot with 'watch "
         "bell=sound:N')"},
        {"expect red-lamp",
         "red lamp never (this plug-in has no known red lamp: name its panel slot with 'watch "
         "red-lamp=panel:N')"},
        {"expect stopped before=stop-signal", ""},
        {"expect stopped before=20", "stopped at 3.000 s at 25.0 m, not before 20.0 m"},
        {"expect panel=5 value=1 at=2000", ""},
        {"expect panel=5 value=1 at=1900", "panel 5 was 0 at 1.900 s"},
        {"expect sound=3 value=play at=2000", ""},
        {"expect sound=3 value=loop at=2000", "sound 3 was play at 2.000 s"},
        {"expect no-error", ""},
    };
    for (const Case& c : cases) {
        // The rows share the same two assertions, so the expectation is added to a failure's
        // message to tell which row failed.
        SCOPED_TRACE(c.Expect);
        // The whole scenario is run again for each row, so no row depends on what an earlier one
        // did. The line end is added here because the rows leave it out.
        std::vector<std::string> lines = VerdictOf(c.Expect + "\n");
        if (c.NotMet.empty()) {
            // With a single expectation the passing verdict is one line in the singular, with no
            // list under it.
            EXPECT_THAT(lines, ElementsAre("PASSED: its expectation met"));
        } else {
            // The failing verdict is exactly two lines: the count, then the expectation quoted as
            // written with what happened instead. "1 of 1 expectation" keeps the singular because
            // the total is one.
            EXPECT_THAT(lines, ElementsAre("FAILED: 1 of 1 expectation not met",
                                           "  not met: v.txt:9: " + c.Expect + ": " + c.NotMet));
        }
    }
}

// Covers the count and the plural, and the case of a scenario that expects nothing.
TEST(RunVerdictTest, CountsTheUnmetAmongSeveral) {
    // Only the second of three expectations fails, so the count is 1 of 3 and the line quoted is 8
    // + 2 = 10. The comment after '#' is not part of the quoted text, and the two met expectations
    // are not listed.
    EXPECT_THAT(VerdictOf("expect bell never\nexpect emergency-brake never  # wrong\n"
                          "expect stopped\n"),
                ElementsAreArray({"FAILED: 1 of 3 expectations not met",
                                  "  not met: v.txt:10: expect emergency-brake never: emergency "
                                  "brake demanded from 2.000 s at 20.0 m"}));
    // Without expectations a run can still pass, on the plug-in having written no error, and the
    // verdict says that nothing was expected so that the pass is not taken for more.
    EXPECT_THAT(VerdictOf(""),
                ElementsAre("PASSED: no error from the plug-in (the scenario states no "
                            "expectation)"));
}

// The rows come in near pairs that fix where the form ends. "Load: " at the start makes an error,
// but "Loading: " does not, nor does "Load: " after other words. "Continue running: " in front
// turns the same storage message into a warning. A file name and line number at the start make a
// warning, but not when the name holds a blank, as in "a b.txt:3: ".
TEST(PluginLogLineTest, TellsErrorsAndWarningsByTheirForm) {
    using L = PluginLogLine::Level;
    struct Case {
        std::string Line;
        L Level;
    } cases[] = {
        {"Load: AtsStorage: The file does not exist: <vehicle>/x.csv", L::Error},
        {"Elapse: Unmanaged array index is out of range", L::Error},
        {"Continue running: AtsStorage: The file does not exist: <vehicle>/P.txt", L::Warning},
        {"PluginParameters.txt:7: [miravel.dll] 'lnog' is not read by this plug-in", L::Warning},
        {"Called: Load()", L::Information},
        {"AtsStorage: ReadText: Load: <vehicle>/PluginParameters.txt", L::Information},
        {"TypeSTController: ReceiveScs: Limit: 55km/h, Actual: 50km/h", L::Information},
        {"Loading: x", L::Information},
        {"a b.txt:3: no", L::Information},
    };
    // The line itself is printed on a failure, since the level alone would not tell which row it
    // was.
    for (const Case& c : cases) EXPECT_EQ(PluginLogLine::Classify(c.Line), c.Level) << c.Line;
}

}  // namespace
