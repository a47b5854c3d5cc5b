// The rules that decide what an author is told, held where they turn: the bounds of `expect`
// (from= and to= include their bound, before= excludes it), which brake onset an expectation
// judges, the last service notch against the emergency position, a plug-in error together with
// unmet expectations, and every exit status compared with the number the guide and `atshost help`
// document. Through atshost's command line, as an author runs it, with the test plug-in (which
// returns the driver's handles, and the emergency brake from a beacon of type 7 on) and with
// Miravel itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kTestPlugin = HostTestPaths::Local(HOST_TEST_PLUGIN);

// 36 km/h is 10 m/s: with 100 ms frames the train is at 20.0 m at 2.000 s, where the test
// plug-in's brake comes on (beacon of type 7), and it stops at 3.000 s at 25.0 m.
const char* kHead =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 36\n"
    "start speed=36 step=100\nend stopped after=500 limit=10000\n"
    "signal at=200 aspect=0\n";

class Workbench {
  public:
    Workbench() : _folder(HostTestPaths::NewFolder()) {}

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = HostTestPaths::Join(_folder, name);
        EXPECT_TRUE(PlatformFolder::WriteFile(path, text));
        return path;
    }
    std::string Path(const std::string& name) const { return HostTestPaths::Join(_folder, name); }

    HostTestCommand Run(const std::string& plugin, const std::string& scenario,
                        std::vector<std::string> more = {}) const {
        std::vector<std::string> arguments{"run", plugin, Write("s.txt", scenario), "-q"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return HostTestCommand::Run(arguments);
    }

  private:
    std::string _folder;
};

// The verdict's first line.
std::string Verdict(const HostTestCommand& r) {
    const size_t at = r.Out.find("summary:\n  ");
    if (at == std::string::npos) return "no summary: " + r.Out + r.Err;
    const size_t from = at + 11;
    return r.Out.substr(from, r.Out.find('\n', from) - from);
}

TEST(WorkbenchEdges, FromAndToIncludeTheirBoundBeforeExcludesIt) {
    struct Case {
        const char* Expect;
        bool Met;
    } cases[] = {
        // The brake comes on at 2.000 s at 20.0 m.
        {"expect emergency-brake from=2000", true},
        {"expect emergency-brake from=2001", false},
        {"expect emergency-brake to=2000", true},
        {"expect emergency-brake to=1999", false},
        {"expect emergency-brake before=20", false},
        {"expect emergency-brake before=20.001", true},
        // The train comes to a stand at 3.000 s at 25.0 m.
        {"expect stopped from=3000 to=3000", true},
        {"expect stopped to=2999", false},
        {"expect stopped from=3001", false},
        {"expect stopped before=25", false},
        {"expect stopped before=25.001", true},
    };
    Workbench bench;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expect);
        HostTestCommand r =
            bench.Run(kTestPlugin, std::string(kHead) + "beacon at=20 type=7\n" + c.Expect + "\n");
        EXPECT_EQ(r.Status, c.Met ? 0 : 6) << r.Out << r.Err;
        EXPECT_EQ(Verdict(r),
                  c.Met ? "PASSED: its expectation met" : "FAILED: 1 of 1 expectation not met");
    }
}

// The same bounds told in Japanese: each unmet bound names the onset's time and place and the
// bound it missed.
TEST(WorkbenchEdges, TheUnmetBoundsReadTheSameInJapanese) {
    struct Case {
        const char* Expect;
        const char* What;
    } cases[] = {
        {"expect emergency-brake from=2001",
         "非常ブレーキの指令：2.000 秒、20.0 m 地点から、2.001 秒より前です"},
        {"expect emergency-brake to=1999",
         "非常ブレーキの指令：2.000 秒、20.0 m 地点から、1.999 秒より後です"},
        {"expect emergency-brake before=20",
         "非常ブレーキの指令：2.000 秒、20.0 m 地点から、20.0 m より手前ではありません"},
    };
    Workbench bench;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expect);
        HostTestCommand r =
            bench.Run(kTestPlugin, std::string(kHead) + "beacon at=20 type=7\n" + c.Expect + "\n",
                      {"--lang=ja"});
        EXPECT_EQ(r.Status, 6) << r.Out << r.Err;
        EXPECT_THAT(r.Out, testing::HasSubstr(std::string(c.Expect) + "：" + c.What + "\n"));
    }
}

// The emergency brake counts as the plug-in's when it returns more than the last service notch
// while the driver's brake is not already there: a driver at brake 8 of 8 (the last service notch)
// still sees the plug-in's demand, from 2.000 s and not before (the last service notch returned
// is no emergency); a driver at the emergency position does not.
TEST(WorkbenchEdges, ADemandCountsWhileTheDriverHoldsTheLastServiceNotch) {
    Workbench bench;
    const std::string brakes = std::string(kHead) + "beacon at=20 type=7\n";
    HostTestCommand service =
        bench.Run(kTestPlugin, brakes + "handles brake=8\nexpect emergency-brake from=2000\n");
    EXPECT_EQ(service.Status, 0) << service.Out;
    HostTestCommand emergency =
        bench.Run(kTestPlugin, brakes + "handles brake=emergency\nexpect emergency-brake never\n");
    EXPECT_EQ(emergency.Status, 0) << emergency.Out;
}

// Miravel in a folder of its own with the sample settings (lines E4 and A4 supplied).
class MiravelFolder {
  public:
    explicit MiravelFolder(const std::string& table = "0,0\n50,25\n100,45\n200,65\n400,95\n")
        : _bench() {
        _bench.Write("PluginParameters.txt",
                     "[Miravel.dll]\nSupplyLineE4 = true\nSupplyLineA4 = true\n"
                     "StStopPatternTablePath = pattern.csv\n");
        _bench.Write("pattern.csv", table);
        _plugin = _bench.Path("Miravel.dll");
        EXPECT_TRUE(PlatformFolder::Copy(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN), _plugin));
    }
    HostTestCommand Run(const std::string& scenario, std::vector<std::string> more = {}) const {
        return _bench.Run(_plugin, scenario, more);
    }
    const Workbench& Bench() const { return _bench; }

  private:
    Workbench _bench;
    std::string _plugin;
};

// 72 km/h (20 m/s), 100 ms frames, start-up test skipped, a stop signal far ahead.
const char* kMiravelHead =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 4.5\n"
    "start speed=72 step=100\nend time=30000\n"
    "beacon at=0 type=25 signal=0 distance=0 optional=200\n"
    "signal at=2000 aspect=0\n";

// Two onsets of the emergency brake (two short beacons, a reset between them): an expectation
// judges the first.
TEST(WorkbenchEdges, AnExpectationJudgesTheFirstOfTwoBrakeOnsets) {
    MiravelFolder miravel;
    const std::string run = std::string(kMiravelHead) +
                            "beacon at=100 type=1\n"  // reached at 5.000 s
                            "at time=7000 press B1\nat time=7200 release B1\n"
                            "beacon at=300 type=1\n";
    HostTestCommand first = miravel.Run(run + "expect emergency-brake from=5000 to=5000\n");
    EXPECT_EQ(first.Status, 0) << first.Out << first.Err;
    HostTestCommand second = miravel.Run(run + "expect emergency-brake from=8000\n");
    EXPECT_EQ(second.Status, 6) << second.Out;
    EXPECT_THAT(second.Out, HasSubstr("emergency brake demanded from 5.000 s at 100.0 m, earlier "
                                      "than 8.000 s"));
}

// A plug-in error and unmet expectations: both in the verdict line, and the error's status.
TEST(WorkbenchEdges, APluginErrorAndUnmetExpectationsAreBothInTheVerdict) {
    MiravelFolder miravel("0\n50\n100\n");  // no speeds: the stop-pattern beacon fails
    HostTestCommand r = miravel.Run(std::string(kMiravelHead) +
                                    "beacon at=100 type=50\nexpect emergency-brake never\n"
                                    "expect bell\n");
    EXPECT_EQ(r.Status, 5) << r.Out;
    EXPECT_EQ(Verdict(r),
              "FAILED: the plug-in wrote 1 error and is in its failed state; 2 of 2 "
              "expectations not met");
}

// Every exit status, compared with the numbers the guide documents.
TEST(WorkbenchEdges, ExitStatusesAreTheDocumentedNumbers) {
    MiravelFolder miravel;
    const Workbench& bench = miravel.Bench();
    const std::string good = std::string(kMiravelHead) + "expect emergency-brake never\n";
    EXPECT_EQ(miravel.Run(good).Status, 0);
    EXPECT_EQ(HostTestCommand::Run({"run", "--no-such-option"}).Status, 1);
    EXPECT_EQ(miravel.Run("start speed=fast\n").Status, 2);
    EXPECT_EQ(bench.Run(bench.Path("absent.dll"), good).Status, 3);
    EXPECT_EQ(
        miravel.Run(good, {"--csv", HostTestPaths::Join(bench.Path("no-folder"), "x.csv")}).Status,
        4);
    MiravelFolder failing("0\n50\n");
    EXPECT_EQ(failing.Run(std::string(kMiravelHead) + "beacon at=100 type=50\n").Status, 5);
    EXPECT_EQ(miravel.Run(std::string(kMiravelHead) + "expect bell\n").Status, 6);
    // check: 0 clean, 1 on errors, 3 when the plug-in cannot be loaded.
    EXPECT_EQ(HostTestCommand::Run({"check", bench.Path("Miravel.dll")}).Status, 0);
    MiravelFolder faulty;
    faulty.Bench().Write("PluginParameters.txt", "[Miravel.dll]\nStStopPatternTablePath = x.csv\n");
    EXPECT_EQ(HostTestCommand::Run({"check", faulty.Bench().Path("Miravel.dll")}).Status, 1);
    EXPECT_EQ(HostTestCommand::Run({"check", bench.Path("absent.dll")}).Status, 3);
    // Warnings alone: 0, and 1 with --strict.
    MiravelFolder warned;
    warned.Bench().Write("PluginParameters.txt",
                         "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\nLnog = 3\n");
    EXPECT_EQ(HostTestCommand::Run({"check", warned.Bench().Path("Miravel.dll")}).Status, 0);
    EXPECT_EQ(
        HostTestCommand::Run({"check", warned.Bench().Path("Miravel.dll"), "--strict"}).Status, 1);
}

}  // namespace

// Keys nobody reads are reported for the plug-in's own section only: another plug-in's section in
// the same file is that plug-in's business. Both the check and Miravel itself count so.
TEST(WorkbenchEdges, UnreadKeysAreCountedInThePluginsOwnSectionOnly) {
    struct Case {
        const char* Settings;
        const char* Result;
        int Reported;  // lines the plug-in wrote about keys it does not read
    } cases[] = {
        {"[Other.dll]\nLnog = 3\nWhatever = 1\n", "result: clean", 0},
        {"Lnog = 3\n[Other.dll]\nWhatever = 1\n", "result: 0 errors, 1 warning", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Settings);
        MiravelFolder miravel;
        miravel.Bench().Write(
            "PluginParameters.txt",
            std::string("[Miravel.dll]\nStStopPatternTablePath = pattern.csv\n") + c.Settings);
        HostTestCommand r = HostTestCommand::Run({"check", miravel.Bench().Path("Miravel.dll")});
        EXPECT_EQ(r.Status, 0) << r.Out;
        EXPECT_THAT(r.Out, HasSubstr("\n" + std::string(c.Result))) << r.Out;
        int reported = 0;
        for (size_t at = r.Out.find("is not read by this plug-in"); at != std::string::npos;
             at = r.Out.find("is not read by this plug-in", at + 1))
            ++reported;
        EXPECT_EQ(reported, c.Reported) << r.Out;
    }
}
