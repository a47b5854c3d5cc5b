#include "host/run/scenario_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/run/plugin_library.h"
#include "host/run/vehicle_folder.h"
#include "host/scenario/scenario_parser.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kPlugin = HostTestPaths::Local(HOST_TEST_PLUGIN);

const char* kHead =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 4.5\n";

RunRecord RunText(const std::string& body, const std::vector<VehicleFile>& files = {}) {
    return ScenarioRunner::Run(kPlugin, ScenarioParser::Parse(std::string(kHead) + body, "t.txt"),
                               files);
}

// Every "Call:" line the test plug-in logged, in order, with the frame it was kept in.
std::vector<std::pair<int, std::string>> Calls(const RunRecord& r) {
    std::vector<std::pair<int, std::string>> calls;
    for (size_t i = 0; i < r.Frames.size(); ++i) {
        for (const std::string& line : r.Frames[i].Log) {
            if (line.rfind("Call: ", 0) == 0)
                calls.emplace_back(static_cast<int>(i), line.substr(6));
        }
    }
    for (const std::string& line : r.FinalLog) {
        if (line.rfind("Call: ", 0) == 0) calls.emplace_back(-1, line.substr(6));
    }
    return calls;
}

// A scenario made in code (the parser keeps times far lower) whose clock would pass INT32_MAX
// before its end: the run ends with the last frame int32 can hold, and never wraps.
TEST(ScenarioRunnerTest, TheClockEndsBeforeItWouldOverflow) {
    Scenario s = ScenarioParser::Parse(std::string(kHead) + "start step=1000\n", "t.txt");
    s.StartTime = 2147480000;
    s.EndTime = 2147483647;
    s.Step = 1000;
    RunRecord r = ScenarioRunner::Run(kPlugin, s, {});
    ASSERT_EQ(r.Frames.size(), 4u);
    EXPECT_EQ(r.Frames.back().Time, 2147483000);
}

TEST(ScenarioRunnerTest, CallsTheExportsInTheHostsOrder) {
    RunRecord r = RunText(
        "start location=0 speed=36 time=1000 handle=removed step=100\n"
        "handles brake=2 power=0 reverser=forward\n"
        "end time=1300\n"
        "signal at=50 aspect=0\n"
        "beacon at=0 type=25 optional=200\n"
        "at time=1200 press B1\nat time=1200 release B1\nat time=1300 horn secondary\n"
        "at time=1100 door open\nat time=1100 door close\nat time=1100 power 1\n");
    std::vector<std::string> names;
    for (const auto& [frame, call] : Calls(r)) names.push_back(call);
    EXPECT_THAT(
        names, ElementsAre("GetPluginVersion()", "Load()", "SetVehicleSpec(8,5,2,7,6)",
                           "SetReverser(1)", "SetPower(0)", "SetBrake(2)", "Initialize(2)",
                           "SetSignal(0)", "SetBeaconData(25,0,50,200)", "Elapse(1000)",
                           "DoorOpen()", "DoorClose()", "SetPower(1)", "Elapse(1100)", "KeyDown(3)",
                           "KeyUp(3)", "Elapse(1200)", "HornBlow(1)", "Elapse(1300)", "Dispose()"));
    EXPECT_EQ(r.PluginVersion, 0x00020000);
    EXPECT_EQ(r.Frames.size(), 4u);
}

TEST(ScenarioRunnerTest, ReportsEachBeaconOnceInTheFrameTheTrainPassesIt) {
    // 36 km/h: 1 m per 100 ms frame. A beacon behind the start is never reported; two beacons
    // passed within one frame come in that frame, in location order; the train stops (brake from
    // 15 m on) before the last one.
    RunRecord r = RunText(
        "start location=2 speed=36 step=100\n"
        "end time=20000\n"
        "beacon at=1 type=1 signal=0 distance=0\n"
        "beacon at=2 type=2 signal=0 distance=0\n"
        "beacon at=5.25 type=4 signal=0 distance=0\n"
        "beacon at=5.5 type=3 signal=0 distance=0\n"
        "beacon at=9.999 type=5 signal=0 distance=0\n"
        "beacon at=80 type=6 signal=0 distance=0\n"
        "at location=15 brake emergency\n");
    std::vector<std::pair<int, std::string>> beacons;
    for (const auto& [frame, call] : Calls(r)) {
        if (call.rfind("SetBeaconData", 0) == 0) beacons.emplace_back(frame, call.substr(14, 1));
    }
    ASSERT_EQ(beacons.size(), 4u);
    EXPECT_EQ(beacons[0].second, "2");
    EXPECT_EQ(beacons[0].first, 0);
    EXPECT_EQ(beacons[1].second, "4");
    EXPECT_EQ(beacons[2].second, "3");
    EXPECT_EQ(beacons[1].first, beacons[2].first);
    EXPECT_EQ(beacons[3].second, "5");
    const double at[] = {2, 5.25, 5.5, 9.999};
    for (size_t i = 1; i < beacons.size(); ++i) {
        size_t f = static_cast<size_t>(beacons[i].first);
        EXPECT_LT(r.Frames[f - 1].Location, at[i]);
        EXPECT_GE(r.Frames[f].Location, at[i]);
    }
    EXPECT_EQ(r.Frames.back().Speed, 0.0f);
    EXPECT_LT(r.Frames.back().Location, 80);
}

TEST(ScenarioRunnerTest, TheTrainMovesByTheReturnedHandlesFromTheNextFrame) {
    // The test plug-in demands the emergency brake after a beacon of type 7, whatever the driver
    // holds (power 5 here).
    RunRecord r = RunText(
        "start location=0 speed=50 step=20\n"
        "handles power=5\n"
        "end stopped limit=60000\n"
        "beacon at=100 type=7 signal=0 distance=0\n");
    size_t k = 0;
    while (k < r.Frames.size() && r.Frames[k].Returned.Brake != 9) ++k;
    ASSERT_LT(k + 1, r.Frames.size());
    EXPECT_GE(r.Frames[k].Location, 100);
    EXPECT_LT(r.Frames[k - 1].Location, 100);
    EXPECT_EQ(r.Frames[k].Driver.Power, 5);
    // Frame k was reached under power; from frame k on the emergency brake slows the train.
    EXPECT_NEAR(r.Frames[k].Speed - r.Frames[k - 1].Speed, 5 * 0.02, 1e-4);
    EXPECT_NEAR(r.Frames[k + 1].Speed - r.Frames[k].Speed, -4.5 * 0.02, 1e-4);
    EXPECT_EQ(r.Frames.back().Speed, 0.0f);
    double v = r.Frames[k].Speed;
    EXPECT_NEAR(r.Frames.back().Location - r.Frames[k].Location, v * v / 9.0 / 3.6, 0.01);
}

TEST(ScenarioRunnerTest, KeepsSlotChangesAndLogLinesWithTheirFrame) {
    RunRecord r = RunText(
        "start location=0 speed=36 step=100\nend time=1000\n"
        "hold panel=241 value=5\n"
        "beacon at=3 type=2 signal=0 distance=0\n",
        {{"Settings.txt", "brake=4", VehicleFileOrigin::Scenario, "line 1"}});
    // The plug-in lies in the vehicle folder under its stem and ".dll", the settings beside it.
    EXPECT_THAT(r.Frames[0].Log, testing::Contains("Module: <vehicle>/HostTestPlugin.dll"));
    EXPECT_THAT(r.Frames[0].Log, testing::Contains("Settings: brake=4"));
    EXPECT_EQ(r.PluginFileName, "HostTestPlugin.dll");
    // Held slot 241 is echoed into slot 7 in the first frame and not again.
    ASSERT_EQ(r.Frames[0].PanelChanges.size(), 2u);
    EXPECT_EQ(r.Frames[0].PanelChanges[0].Index, 7);
    EXPECT_EQ(r.Frames[0].PanelChanges[0].Value, 5);
    EXPECT_EQ(r.Frames[0].PanelChanges[1].Index, 241);
    EXPECT_TRUE(r.Frames[1].PanelChanges.empty());
    // The beacon frame: the call, its log line, the counter slot and the one-shot sound.
    size_t k = 1;
    while (k < r.Frames.size() && r.Frames[k].Calls.empty()) ++k;
    ASSERT_LT(k, r.Frames.size());
    EXPECT_THAT(r.Frames[k].Calls[0], StartsWith("SetBeaconData(type 2"));
    EXPECT_THAT(r.Frames[k].Log,
                ElementsAre("Call: SetBeaconData(2,0,0,0)",
                            "Call: Elapse(" + std::to_string(r.Frames[k].Time) + ")"));
    ASSERT_EQ(r.Frames[k].PanelChanges.size(), 1u);
    EXPECT_EQ(r.Frames[k].PanelChanges[0].Value, 1);
    ASSERT_EQ(r.Frames[k].SoundChanges.size(), 1u);
    EXPECT_EQ(r.Frames[k].SoundChanges[0].Value, AtsSoundControlInstruction::Play);
    EXPECT_EQ(r.Frames[k + 1].SoundChanges[0].Value, AtsSoundControlInstruction::Continue);
    EXPECT_THAT(r.FinalCalls, ElementsAre("Dispose()"));
}

TEST(ScenarioRunnerTest, KeepsThePluginsLogLinesValidUtf8AndReadableWhateverItWrote) {
    // The test plug-in logs what Settings.txt holds: here a Shift_JIS byte pair, shown as the
    // character it is.
    // A replacement character (what a plug-in that misread its file quotes) shows as '?'.
    const std::pair<std::string, std::string> cases[] = {
        {"brake=\x92\xe2", "Settings: brake=停"},
        {"brake=\xEF\xBF\xBD@", "Settings: brake=?@"},
        {"brake=\xff", "Settings: brake=?"},
    };
    for (const auto& [bytes, shown] : cases) {
        RunRecord r = RunText("end time=20\n",
                              {{"Settings.txt", bytes, VehicleFileOrigin::Scenario, "line 1"}});
        EXPECT_THAT(r.Frames[0].Log, testing::Contains(shown));
    }
}

TEST(ScenarioRunnerTest, DrivesAPluginThatLacksSomeExportsSkippingTheirCalls) {
    Scenario s = ScenarioParser::Parse(std::string(kHead) +
                                           "start speed=36 step=100\nend time=500\n"
                                           "signal at=100 aspect=0\n"
                                           "at time=100 press S\nat time=200 horn primary\n",
                                       "t.txt");
    RunRecord r = ScenarioRunner::Run(HostTestPaths::Local(HOST_INCOMPLETE_PLUGIN), s, {});
    EXPECT_THAT(r.MissingExports, ElementsAre("KeyDown", "KeyUp", "HornBlow", "SetSignal"));
    EXPECT_THAT(r.Frames[0].Calls, testing::Contains("SetSignal(0) (not exported: skipped)"));
    EXPECT_THAT(r.Frames[1].Calls, ElementsAre("KeyDown(S) (not exported: skipped)"));
    EXPECT_EQ(r.Frames.size(), 6u);
    EXPECT_THAT(r.FinalCalls, ElementsAre("Dispose()"));
}

TEST(ScenarioRunnerTest, LoadProblemsNameTheFileTheUserGaveAndWhatToDo) {
    std::string folder = HostTestPaths::NewFolder();
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::string path = HostTestPaths::Join(folder, name);
        EXPECT_TRUE(PlatformFolder::WriteFile(path, bytes));
        return path;
    };
    // A Windows DLL header: "MZ", the offset of the PE header at 0x3c, "PE\0\0" and the machine.
    auto pe = [](uint16_t machine) {
        std::string bytes(0x80, '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        bytes[0x3c] = 0x40;
        bytes.replace(0x40, 4, std::string("PE\0\0", 4));
        bytes[0x44] = static_cast<char>(machine & 0xff);
        bytes[0x45] = static_cast<char>(machine >> 8);
        return bytes;
    };
#if defined(_WIN32)
    const bool host64 = sizeof(void*) == 8;
    std::string otherWidth = put("Other.dll", pe(host64 ? 0x014c : 0x8664));
    std::string otherAdvice = host64 ? "is a 32-bit DLL; use the 32-bit atshost.exe (tools\\win32)"
                                     : "is a 64-bit DLL; use the 64-bit atshost.exe (tools\\win64)";
#else
    std::string otherWidth = put("Other.dll", pe(0x014c));
    std::string otherAdvice = "is a 32-bit Windows DLL; this atshost loads native libraries";
#endif
    struct Case {
        std::string Path;
        std::string Message;
    } cases[] = {
        {folder, " is a folder, not a plug-in: give the path of the plug-in's DLL inside it"},
        {HostTestPaths::Join(folder, "Missing.dll"), "The plug-in file does not exist: "},
        {put("Text.dll", "not a library at all"), " is not a plug-in library"},
        {otherWidth, otherAdvice},
        {HostTestPaths::Local(HOST_NO_ELAPSE_PLUGIN), " lacks the export Elapse"},
    };
    Scenario s = ScenarioParser::Parse(kHead, "t.txt");
    for (const Case& c : cases) {
        try {
            ScenarioRunner::Run(c.Path, s, {});
            ADD_FAILURE() << c.Path << ": no error";
        } catch (const HostPluginLoadError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.Message)) << c.Path;
            EXPECT_THAT(e.what(), HasSubstr(c.Path));
            // Never the copy in the temporary vehicle folder.
            EXPECT_THAT(e.what(), testing::Not(HasSubstr(std::string("vehicle") +
                                                         PlatformFolder::Separator())));
        }
    }
    PlatformFolder::RemoveTree(folder);
}

}  // namespace

namespace {

// Notes the order of the observer's calls, and what each frame and the head held then.
class CallOrder : public RunObserver {
  public:
    void Started(const RunRecord& head) override {
        Events.push_back("started " + std::to_string(head.Frames.size()) + " " +
                         head.PluginFileName);
        Version = head.PluginVersion;
    }
    void Frame(size_t index, const FrameRecord& frame) override {
        Events.push_back("frame " + std::to_string(index) + " at " + std::to_string(frame.Time) +
                         (frame.Passed.empty() ? "" : " passed " + frame.Passed[0].Label));
    }
    void Finished(const RunRecord& head) override {
        Events.push_back("finished " + std::to_string(head.FinalCalls.size()));
    }
    std::vector<std::string> Events;
    int32_t Version = 0;
};

}  // namespace

// Each frame reaches the observer once, numbered, between the start (what ran, the version
// already known) and the end (the calls after the last frame); the frames are not kept.
TEST(ScenarioRunnerTest, HandsEachFrameToTheObserverInOrderBetweenStartAndEnd) {
    CallOrder order;
    RunRecord head = ScenarioRunner::Run(
        kPlugin,
        ScenarioParser::Parse(std::string(kHead) + "start location=0 speed=36 step=100\n"
                                                   "end time=300\n"
                                                   "signal at=100 aspect=0\n"
                                                   "beacon at=1.5 type=3\n",
                              "t.txt"),
        {}, order);
    EXPECT_THAT(order.Events, ElementsAre(StartsWith("started 0 HostTestPlugin"), "frame 0 at 0",
                                          "frame 1 at 100", "frame 2 at 200 passed beacon 3",
                                          "frame 3 at 300", "finished 1"));
    EXPECT_GT(order.Version, 0);
    EXPECT_TRUE(head.Frames.empty());
}
