#include "host/child/isolated_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/run/run_scopes.h"
#include "host/tests/host_sandbox.h"
#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_environment.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;

const std::string kFaultPlugin = HostTestPaths::Local(HOST_FAULT_PLUGIN);
const std::string kPlugin = HostTestPaths::Local(HOST_TEST_PLUGIN);

// Every call the host makes, at the times this scenario makes them: the start at 0 ms, the
// driver's actions and the failing Elapse at 100 ms, the end at 200 ms.
const char* kScenario =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 4.5\n"
    "start speed=36 step=20\n"
    "end time=200\n"
    "signal at=1000 aspect=0\n"
    "beacon at=0 type=3 signal=0 distance=100\n"
    "at time=100 press S\nat time=100 release S\nat time=100 horn primary\n"
    "at time=100 door open\nat time=100 door close\n";

// A folder of the test's own as atshost's temporary root (HostSandbox): after each run it must be
// empty again (the parent removes the vehicle folder whatever the child did).
class Sandbox {
  public:
    std::vector<std::string> Left() const {
        std::vector<std::string> names;
        for (const auto& entry :
             PlatformFolder::List(_box.Temp()).value_or(std::vector<PlatformFolder::Entry>{})) {
            names.push_back(entry.Name);
        }
        return names;
    }

  private:
    HostSandbox _box;
};

struct CallCase {
    const char* Fault;  // the call as ATSHOST_TEST_FAULT names it
    const char* Named;  // the call as the report names it
    const char* At;     // the frame's time in the report, s
};

const CallCase kCalls[] = {
    {"LoadLibrary", "loading the library", "0.000"},
    {"GetPluginVersion", "GetPluginVersion", "0.000"},
    {"Load", "Load", "0.000"},
    {"SetVehicleSpec", "SetVehicleSpec", "0.000"},
    {"SetReverser", "SetReverser", "0.000"},
    {"SetPower", "SetPower", "0.000"},
    {"SetBrake", "SetBrake", "0.000"},
    {"Initialize", "Initialize", "0.000"},
    {"SetSignal", "SetSignal", "0.000"},
    {"SetBeaconData", "SetBeaconData", "0.000"},
    {"KeyDown", "KeyDown", "0.100"},
    {"KeyUp", "KeyUp", "0.100"},
    {"HornBlow", "HornBlow", "0.100"},
    {"DoorOpen", "DoorOpen", "0.100"},
    {"DoorClose", "DoorClose", "0.100"},
    {"Elapse", "Elapse", "0.100"},
    {"Dispose", "Dispose", "0.200"},
    {"UnloadLibrary", "unloading the library", "0.200"},
};

struct KindCase {
    const char* Kind;
    const char* Cause;  // the words in brackets, on this platform; null: a hang
};

#if defined(_WIN32)
const KindCase kKinds[] = {{"crash", "access violation, 0xC0000005"},
                           {"abort", "aborted, exit status 3"},
                           {"exit", "exit status 0"},
                           {"hang", nullptr}};
#else
const KindCase kKinds[] = {{"crash", "segmentation fault"},
                           {"abort", "aborted"},
                           {"exit", "exit status 0"},
                           {"hang", nullptr}};
#endif

// Each call of the host, each way a plug-in can fail in it: the run is FAILED with the call and
// the frame's time (status 5), with the frames before it reported, and leaves no folder. (Under
// Wine a crash used to start Wine's debugger, which took the child past the call limit.) One
// test per way, so that the test command runs the four side by side.
class IsolatedRunFaultTest : public testing::TestWithParam<KindCase> {};

TEST_P(IsolatedRunFaultTest, EveryCallIsReportedWithTheCallAndTheTime) {
    const std::string scenario = HostTestPaths::Join(HostTestPaths::NewFolder(), "faults.txt");
    ASSERT_TRUE(PlatformFolder::WriteFile(scenario, kScenario));
    Sandbox sandbox;
    const KindCase& kind = GetParam();
    for (const CallCase& call : kCalls) {
        ScopedVariable fault("ATSHOST_TEST_FAULT", std::string(call.Fault) + ":" + kind.Kind);
        SCOPED_TRACE(std::string(call.Fault) + ":" + kind.Kind);
        // A hang is timed out after 5 s, thousands of times what a call here takes even on a
        // busy machine; the other failures run with the default limit.
        std::vector<std::string> command = {"run", kFaultPlugin, scenario};
        if (!kind.Cause) command.insert(command.end(), {"--call-timeout", "5"});
        HostTestCommand r = HostTestCommand::Run(command);
        EXPECT_THAT(sandbox.Left(), testing::IsEmpty());
#if defined(_WIN32)
        // The Windows loader catches an exception in a library's start and end code: a
        // crash while loading is a library that cannot be loaded, one while unloading goes
        // unseen, by atshost as by the simulator.
        if (std::string(kind.Kind) == "crash" && std::string(call.Fault) == "LoadLibrary") {
            EXPECT_EQ(r.Status, 3) << r.Out << r.Err;
            EXPECT_THAT(r.Err, HasSubstr("The plug-in cannot be loaded"));
            continue;
        }
        if (std::string(kind.Kind) == "crash" && std::string(call.Fault) == "UnloadLibrary") {
            EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
            continue;
        }
#endif
        EXPECT_EQ(r.Status, 5) << r.Out << r.Err;
        std::string expected =
            kind.Cause ? "FAILED: the plug-in crashed (" + std::string(kind.Cause) + ") in " +
                             call.Named + " at " + call.At + " s"
                       : "FAILED: the plug-in did not return from " + std::string(call.Named) +
                             " at " + call.At + " s within 5.000 s";
        EXPECT_THAT(r.Out, HasSubstr(expected)) << r.Err;
        // The plug-in's lines up to the failing call are in the report, that call's too.
        EXPECT_THAT(r.Out, HasSubstr(std::string("Call: ") + call.Fault + "()"));
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, IsolatedRunFaultTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.Kind);
                         });

// The frames before a crash are the run's: the summary counts them.
TEST(IsolatedRunTest, TheFramesBeforeACrashAreReported) {
    const std::string scenario = HostTestPaths::Join(HostTestPaths::NewFolder(), "faults.txt");
    ASSERT_TRUE(PlatformFolder::WriteFile(scenario, kScenario));
    Sandbox sandbox;
    ScopedVariable fault("ATSHOST_TEST_FAULT", "Elapse:crash");
    HostTestCommand r = HostTestCommand::Run({"run", kFaultPlugin, scenario, "-q"});
    EXPECT_EQ(r.Status, 5);
    EXPECT_THAT(r.Out, HasSubstr("frames: 5 of 20 ms, 0.000 s to 0.080 s"));
}

// In Japanese, the report's words are the catalogue's; the call and the cause stay as named.
TEST(IsolatedRunTest, TheReportInJapanese) {
    const std::string scenario = HostTestPaths::Join(HostTestPaths::NewFolder(), "faults.txt");
    ASSERT_TRUE(PlatformFolder::WriteFile(scenario, kScenario));
    Sandbox sandbox;
    {
        ScopedVariable fault("ATSHOST_TEST_FAULT", "Elapse:crash");
        HostTestCommand r = HostTestCommand::Run({"--lang", "ja", "run", kFaultPlugin, scenario});
        EXPECT_EQ(r.Status, 5);
        EXPECT_THAT(r.Out,
                    HasSubstr("FAILED：プラグインが 0.100 秒の Elapse 中に異常終了しました（"));
    }
    {
        ScopedVariable fault("ATSHOST_TEST_FAULT", "LoadLibrary:hang");
        HostTestCommand r = HostTestCommand::Run(
            {"--lang", "ja", "run", kFaultPlugin, scenario, "--call-timeout", "5"});
        EXPECT_EQ(r.Status, 5);
        EXPECT_THAT(r.Out,
                    HasSubstr("FAILED：プラグインが 0.000 秒のライブラリの読み込みから 5.000 "
                              "秒以内に戻らなかったため、atshost が強制終了しました"));
    }
    EXPECT_THAT(sandbox.Left(), testing::IsEmpty());
}

// check: the same report, status 3; --in-process and a timeout of 0 are accepted, a timeout
// that is no number of seconds is a usage error.
TEST(IsolatedRunTest, CheckReportsTheCrashWithStatus3) {
    Sandbox sandbox;
    ScopedVariable fault("ATSHOST_TEST_FAULT", "Load:crash");
    HostTestCommand r = HostTestCommand::Run({"check", kFaultPlugin});
    EXPECT_EQ(r.Status, 3);
    EXPECT_THAT(r.Err, HasSubstr("FAILED: the plug-in crashed ("));
    EXPECT_THAT(r.Err, HasSubstr(") in Load at 0.000 s"));
    EXPECT_THAT(sandbox.Left(), testing::IsEmpty());
}

// The vehicle of kScenario, then `rest`.
std::string VehicleThen(const std::string& rest) {
    const std::string all = kScenario;
    return all.substr(0, all.find("start")) + rest;
}

// `text` as a scenario file in a folder of its own.
std::string ScenarioFile(const std::string& text) {
    const std::string path = HostTestPaths::Join(HostTestPaths::NewFolder(), "scenario.txt");
    EXPECT_TRUE(PlatformFolder::WriteFile(path, text));
    return path;
}

// The same run in a child process and in atshost's own, with its frames written as CSV: the
// report and the CSV of both. The report's line naming the CSV differs, and only that one.
struct BothWays {
    HostTestCommand InChild, InProcess;
    std::string ChildCsv, InProcessCsv;
};
BothWays RunBothWays(const std::string& plugin, const std::string& scenario,
                     const std::string& out) {
    BothWays both;
    const std::string childCsv = HostTestPaths::Join(out, "child.csv");
    const std::string inProcessCsv = HostTestPaths::Join(out, "in-process.csv");
    both.InChild = HostTestCommand::Run({"run", plugin, scenario, "-q", "--csv", childCsv});
    both.InProcess = HostTestCommand::Run(
        {"run", plugin, scenario, "-q", "--csv", inProcessCsv, "--in-process"});
    both.ChildCsv = PlatformFolder::ReadFile(childCsv).value_or("no CSV");
    both.InProcessCsv = PlatformFolder::ReadFile(inProcessCsv).value_or("no CSV");
    const size_t at = both.InChild.Out.find("child.csv");
    if (at != std::string::npos) both.InChild.Out.replace(at, 9, "in-process.csv");
    return both;
}

// Runs whose frames fill the ring between the processes several times over (the ring holds
// about a megabyte): every frame reaches the parent as it left the child, in the short form of
// a frame that repeats the last (Miravel coasting) and in full (a plug-in that logs a line in
// every frame).
TEST(IsolatedRunTest, ARunLongerThanTheRingReadsAsInProcess) {
    const std::string samples = HOST_SAMPLES_DIR;
    struct Case {
        std::string plugin, scenario;
        size_t frames;
    };
    const Case cases[] = {
        {HostTestPaths::Local(HOST_MIRAVEL_PLUGIN),
         VehicleThen("start location=0 speed=80 step=16\nend time=1200000\nfile " + samples +
                     "/PluginParameters.txt\nfile " + samples +
                     "/StopPattern.txt\nbeacon at=0 type=25 signal=0 distance=0 optional=200\n"),
         75001},
        {kPlugin, VehicleThen("start speed=36 step=20\nend time=600000\n"), 30001},
    };
    for (const Case& c : cases) {
        const std::string out = HostTestPaths::NewFolder();
        const std::string scenario = HostTestPaths::Join(out, "long.txt");
        ASSERT_TRUE(PlatformFolder::WriteFile(scenario, c.scenario));
        Sandbox sandbox;
        const BothWays both = RunBothWays(c.plugin, scenario, out);
        EXPECT_EQ(both.InChild.Status, 0) << both.InChild.Out << both.InChild.Err;
        EXPECT_EQ(both.InChild.Out, both.InProcess.Out);
        EXPECT_THAT(both.InChild.Out, HasSubstr("frames: " + std::to_string(c.frames) + " of"));
        EXPECT_GT(both.ChildCsv.size(), 2u << 20) << c.plugin;
        EXPECT_TRUE(both.ChildCsv == both.InProcessCsv) << c.plugin;
        EXPECT_THAT(sandbox.Left(), testing::IsEmpty());
    }
}

// A crash after the ring has gone round: the frames the child wrote last are read from the
// ring after its death, each of them.
TEST(IsolatedRunTest, TheFramesBeforeALateCrashAreReported) {
    const std::string scenario =
        ScenarioFile(VehicleThen("start speed=36 step=20\nend time=400000\n"));
    Sandbox sandbox;
    ScopedVariable fault("ATSHOST_TEST_FAULT", "Elapse:crash@300000");
    HostTestCommand r = HostTestCommand::Run({"run", kFaultPlugin, scenario, "-q"});
    EXPECT_EQ(r.Status, 5);
    EXPECT_THAT(r.Out, HasSubstr("frames: 15000 of 20 ms, 0.000 s to 299.980 s"));
    EXPECT_THAT(r.Out, HasSubstr(") in Elapse at 300.000 s"));
    EXPECT_THAT(sandbox.Left(), testing::IsEmpty());
}

// A plug-in that writes over the memory through which the parent follows the run (its ring of
// frames and their count) ends the run with a failure instead of hanging both processes, in
// the frame it did so or the next.
TEST(IsolatedRunTest, APlugInThatWritesOverTheSharedMemoryFails) {
    const std::string scenario =
        ScenarioFile(VehicleThen("start speed=36 step=20\nend time=400000\n"));
    Sandbox sandbox;
    for (const char* at : {"100", "300000"}) {
        ScopedVariable fault("ATSHOST_TEST_FAULT", std::string("Elapse:scribble@") + at);
        HostTestCommand r = HostTestCommand::Run({"run", kFaultPlugin, scenario, "-q"});
        EXPECT_EQ(r.Status, 5) << at;
        EXPECT_THAT(r.Out, HasSubstr("the plug-in wrote over the memory in which atshost follows "
                                     "the run; atshost ended it"))
            << at;
    }
    EXPECT_THAT(sandbox.Left(), testing::IsEmpty());
}

// A child that goes no further between calls (stopped from outside, or a plug-in that cleared
// the record of its call and hangs) is ended after the call timeout too, with the call it was
// last in; before the first call (the process starting) it is not timed. A plug-in that closes
// the child's end of the pipe (which otherwise closes only when the child ends) and hangs is
// timed out as any hung call is.
TEST(IsolatedRunTest, AChildThatGoesNoFurtherBetweenCallsIsEnded) {
    const std::string scenario =
        ScenarioFile(VehicleThen("start speed=36 step=20\nend time=400000\n"));
    Sandbox sandbox;
    struct StallCase {
        const char* Fault;
        const char* Expected;
    };
    const StallCase cases[] = {
        {"LoadLibrary:unmark",
         "after loading the library at 0.000 s the plug-in's process went "
         "no further within 2.000 s (--call-timeout); atshost ended it"},
        {"Load:unmark",
         "after Load at 0.000 s the plug-in's process went no further within "
         "2.000 s (--call-timeout); atshost ended it"},
        {"Elapse:unmark@300000",
         "after Elapse at 300.000 s the plug-in's process went no "
         "further within 2.000 s (--call-timeout); atshost ended it"},
        {"Load:closepipe",
         "the plug-in did not return from Load at 0.000 s within 2.000 s (--call-timeout); "
         "atshost ended it"},
        {"Elapse:closepipe@300000",
         "the plug-in did not return from Elapse at 300.000 s within 2.000 s (--call-timeout); "
         "atshost ended it"},
    };
    for (const StallCase& c : cases) {
        ScopedVariable fault("ATSHOST_TEST_FAULT", c.Fault);
        HostTestCommand r =
            HostTestCommand::Run({"run", kFaultPlugin, scenario, "-q", "--call-timeout", "2"});
        EXPECT_EQ(r.Status, 5) << c.Fault;
        EXPECT_THAT(r.Out, HasSubstr(std::string("FAILED: ") + c.Expected)) << c.Fault;
    }
    EXPECT_THAT(sandbox.Left(), testing::IsEmpty());
}

TEST(IsolatedRunTest, TheOptionsOfWhereThePlugInRuns) {
    Sandbox sandbox;
    EXPECT_EQ(HostTestCommand::Run({"run", kPlugin, "-q", "--call-timeout", "0"}).Status, 6);
    EXPECT_EQ(HostTestCommand::Run({"run", kPlugin, "-q", "--in-process"}).Status, 6);
    EXPECT_EQ(HostTestCommand::Run({"check", kPlugin, "--call-timeout", "86400"}).Status, 0);
    for (const char* bad : {"-1", "ten", "86401", "86400.001", "", "0x10", " 5", "5 ", "+5", "1e3",
                            "inf", "nan", ".5", "5.", "1.2.3", "5s"}) {
        HostTestCommand r = HostTestCommand::Run({"run", kPlugin, "--call-timeout", bad});
        EXPECT_EQ(r.Status, 1) << bad;
        EXPECT_THAT(r.Err, HasSubstr("--call-timeout: expected a number of seconds from 0 to "
                                     "86400"));
    }
    // A limit under a millisecond is still a limit (one millisecond), never "no limit".
    {
        ScopedVariable fault("ATSHOST_TEST_FAULT", "Load:hang");
        HostTestCommand r =
            HostTestCommand::Run({"run", kFaultPlugin, "-q", "--call-timeout", "0.0004"});
        EXPECT_EQ(r.Status, 5);
        EXPECT_THAT(r.Out, HasSubstr("did not return from Load at 0.000 s within 0.001 s"));
    }
    EXPECT_THAT(sandbox.Left(), testing::IsEmpty());
}

}  // namespace
