// Why the emergency brake came on, as the summary tells an author: every cause Miravel can give,
// through the real plug-in (not through copied log texts), each onset with its plain words and,
// under it, the cause's own log line; and which frame's lines a cause is read from (the onset's,
// or the frame before it, never earlier).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/judge/brake_cause.h"
#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;

// 72 km/h (20 m/s), 100 ms frames, start-up test skipped, a stop signal at 250 m.
const char* kHead =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 4.5\n"
    "start speed=72 step=100\nend stopped limit=60000\n"
    "beacon at=0 type=25 signal=0 distance=0 optional=200\n"
    "signal at=250 aspect=0\n";

class MiravelRun {
  public:
    MiravelRun(const std::string& table = "0,0\n50,25\n100,45\n200,65\n400,95\n")
        : _root(HostTestPaths::NewFolder()) {
        EXPECT_TRUE(PlatformFolder::WriteFile(
            Path("PluginParameters.txt"), "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\n"));
        EXPECT_TRUE(PlatformFolder::WriteFile(Path("pattern.csv"), table));
        EXPECT_TRUE(
            PlatformFolder::Copy(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN), Path("Miravel.dll")));
    }
    std::string Path(const std::string& name) const { return HostTestPaths::Join(_root, name); }

    // The summary's first "emergency brake on:" line and the line under it.
    std::vector<std::string> FirstOnset(const std::string& beacons,
                                        const std::string& language = "en") const {
        EXPECT_TRUE(PlatformFolder::WriteFile(Path("s.txt"), std::string(kHead) + beacons));
        HostTestCommand r = HostTestCommand::Run(
            {"run", Path("Miravel.dll"), Path("s.txt"), "-q", "--lang=" + language});
        const size_t at =
            r.Out.find(language == "ja" ? "  非常ブレーキ オン：" : "  emergency brake on: ");
        if (at == std::string::npos) return {"no onset: " + r.Out};
        const size_t end = r.Out.find('\n', at);
        const size_t next = r.Out.find('\n', end + 1);
        return {r.Out.substr(at, end - at), r.Out.substr(end + 1, next - end - 1)};
    }

  private:
    std::string _root;
};

TEST(BrakeCausesTest, EveryCauseThroughTheRealPluginWithItsOwnLine) {
    struct Case {
        const char* Beacons;
        const char* Cause;
        const char* Line;
    } cases[] = {
        {"beacon at=100 type=0\n", "warning not confirmed within 5 s (the long beacon at 100.0 m)",
         "TypeSController: URTimer: 5000, EmR=true"},
        {"beacon at=100 type=1\n", "ATS-SN short beacon at 100.0 m",
         "TypeSNController: Called: ReceiveSn()"},
        {"beacon at=100 type=55 optional=60\n",
         "immediate speed check at 100.0 m: 72 km/h where 60 km/h is allowed",
         "TypeSNController: ReceiveSc: Limit: 60km/h, Actual: 72km/h"},
        {"beacon at=100 type=56 optional=60\n",
         "warning not confirmed within 5 s (the speed check with warning at 100.0 m: 72 km/h "
         "where 60 km/h is allowed)",
         "TypeSController: URTimer: 5000, EmR=true"},
        {"beacon at=100 type=50\n",
         "stop pattern at 100.0 m, 150.0 m before the signal: 72 km/h where 65 km/h is allowed",
         "TypeSTController: ReceiveScs: Limit: 65km/h, Actual: 72km/h"},
        {"beacon at=40 type=60\nbeacon at=100 type=61 optional=2000\n",
         "illegal departure: the check beacon at 100.0 m came 3000 ms after the timer started, "
         "2000 ms allowed",
         "IllegalDeparturePreventSystem: Evaluate: Timer: 2000, CurrentTime: 3000"},
    };
    MiravelRun miravel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Beacons);
        std::vector<std::string> onset = miravel.FirstOnset(c.Beacons);
        ASSERT_EQ(onset.size(), 2u) << onset[0];
        EXPECT_THAT(onset[0], HasSubstr(std::string(" km/h: ") + c.Cause));
        EXPECT_EQ(onset[1], std::string("      log: ") + c.Line);
    }
    MiravelRun failing("0\n50\n100\n");  // no speeds: the stop-pattern beacon fails
    std::vector<std::string> onset = failing.FirstOnset("beacon at=100 type=50\n");
    ASSERT_EQ(onset.size(), 2u) << onset[0];
    EXPECT_THAT(onset[0], HasSubstr("the plug-in failed and holds the emergency brake"));
    EXPECT_THAT(onset[1], testing::StartsWith("      log: SetBeaconData: "));
}

// The cause of an onset in frame `onset`, the frames fed one by one as a run passes them.
BrakeCause::Found CauseAt(const RunRecord& record, size_t onset) {
    BrakeCause cause;
    for (size_t i = 0; i <= onset; ++i) cause.Frame(record.Frames[i]);
    return cause.OfLastFrame();
}

// In Japanese, a check that acts at exactly its speed says so: the check acts at or above it.
TEST(BrakeCausesTest, AJapaneseCauseAtExactlyTheLimitReadsAsAtOrAbove) {
    struct Case {
        const char* Beacons;
        const char* Cause;
    } cases[] = {
        {"beacon at=100 type=55 optional=72\n",
         "100.0 m の即時速度照査：速度 72 km/h が照査速度 72 km/h 以上"},
        {"beacon at=100 type=56 optional=72\n",
         "（100.0 m の警報付き速度照査：速度 72 km/h が照査速度 72 km/h 以上）"},
        {"beacon at=100 type=50\n",
         "100.0 m の停止パターン照査（信号の 150.0 m 手前）：速度 72 km/h が照査速度 72 km/h 以上"},
    };
    MiravelRun miravel("0,0\n50,25\n100,45\n200,72\n400,95\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Beacons);
        std::vector<std::string> onset = miravel.FirstOnset(c.Beacons, "ja");
        ASSERT_EQ(onset.size(), 2u) << onset[0];
        EXPECT_THAT(onset[0], HasSubstr(c.Cause));
    }
}

// A cause's line is read from the onset's frame, else from the frame just before it (a line the
// previous frame's Elapse wrote); one two frames back belongs to something else, unless it is an
// error.
TEST(BrakeCausesTest, TheLineComesFromTheOnsetFrameOrTheOneBefore) {
    const std::string line = "TypeSNController: Called: ReceiveSn()";
    for (size_t back : {0u, 1u, 2u}) {
        SCOPED_TRACE(back);
        RunRecord record;
        record.Frames.resize(6);
        record.Frames[4 - back].Calls = {
            "SetBeaconData(type 1, signal 0, distance 70.0, optional 0) at 130.0 m"};
        record.Frames[4 - back].Log = {line};
        BrakeCause::Found cause = CauseAt(record, 4);
        EXPECT_EQ(cause.LogLine, back < 2 ? line : "");
        EXPECT_EQ(cause.Text, back < 2 ? "ATS-SN short beacon at 130.0 m" : "");
    }
    // The onset frame's own line wins over the frame before's.
    RunRecord record;
    record.Frames.resize(3);
    record.Frames[1].Log = {line};
    record.Frames[2].Log = {"TypeSController: URTimer: 5000, EmR=true"};
    EXPECT_EQ(CauseAt(record, 2).LogLine, "TypeSController: URTimer: 5000, EmR=true");

    // An error holds from where it was written: the failed state is the cause of an onset first
    // seen frames later (the driver's own emergency brake hid the demand), never of one before.
    const std::string error = "Load: PluginParameters.txt:9: [miravel.dll] long: not an integer";
    RunRecord failed;
    failed.Frames.resize(8);
    failed.Frames[3].Log = {"Called: Load()", error, "Load: a second error"};
    EXPECT_EQ(CauseAt(failed, 2).LogLine, "");
    for (size_t onset : {3u, 7u}) {
        EXPECT_EQ(CauseAt(failed, onset).LogLine, error) << onset;
        EXPECT_EQ(CauseAt(failed, onset).Text,
                  "the plug-in failed and holds the emergency brake until the next Load");
    }
}

}  // namespace
