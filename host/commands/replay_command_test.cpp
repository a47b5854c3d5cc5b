// The author's loop through atshost's own command line: a shipped scenario run with the Recorder
// wrapping Miravel leaves a trace (copied out with --traces) and gives the plain run's summary and
// CSV apart from the plug-in line; its replay is identical; with the long beacon's number changed
// it names the first frame and output that differ (exit status 7), and with
// --settings-from-trace it is identical again; a trace cut short replays up to its end; a damaged
// one, and --expect lines that need the track, are refused with status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"
#include "platform/platform_node.h"

namespace {

using testing::HasSubstr;
using testing::Not;

std::string Samples(const std::string& name) {
    return HostTestPaths::Local(std::string(HOST_SAMPLES_DIR) + "/" + name);
}

// A folder with Miravel as Miravel.dll beside the sample settings; with the Recorder beside it.
std::string VehicleWith(bool recorder) {
    const std::string folder = HostTestPaths::NewFolder();
    for (const char* name : {"PluginParameters.txt", "StopPattern.txt"}) {
        PlatformFolder::Copy(Samples(name), HostTestPaths::Join(folder, name));
    }
    PlatformFolder::Copy(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN),
                         HostTestPaths::Join(folder, "Miravel.dll"));
    if (recorder) {
        PlatformFolder::Copy(HostTestPaths::Local(HOST_RECORDER_PLUGIN),
                             HostTestPaths::Join(folder, "Recorder.dll"));
        PlatformFolder::WriteFile(HostTestPaths::Join(folder, "Recorder.ini"),
                                  "[Recorder]\r\nPlugin = Miravel.dll\r\n");
    }
    return folder;
}

// The output without the lines that name the files of one run: what two runs must share.
std::string Shared(const std::string& out) {
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line)) {
        bool drop = false;
        for (const char* skip : {"plug-in:", "vehicle folder:", "settings: Recorder.ini",
                                 "csv:", "trace:", "  plug-in:"}) {
            drop = drop || line.rfind(skip, 0) == 0;
        }
        if (!drop) kept += line + "\n";
    }
    return kept;
}

class ReplayCommandTest : public testing::Test {
  protected:
    void SetUp() override {
        _wrapped = VehicleWith(true);
        _traces = HostTestPaths::Join(HostTestPaths::NewFolder(), "traces");
        const std::string csv = HostTestPaths::Join(_traces + "-out", "wrapped.csv");
        PlatformFolder::MakeFolder(_traces + "-out");
        HostTestCommand run = HostTestCommand::Run(
            {"run", HostTestPaths::Join(_wrapped, "Recorder.dll"), Samples("scenarios/default.txt"),
             "-q", "--csv", csv, "--traces", _traces});
        ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
        _wrappedRun = run.Out;
        _wrappedCsv = PlatformFolder::ReadFile(csv).value_or("");
        auto entries = PlatformFolder::List(_traces);
        ASSERT_TRUE(entries && entries->size() == 1) << "one trace copied out: " << run.Out;
        _trace = HostTestPaths::Join(_traces, (*entries)[0].Name);
        EXPECT_THAT(run.Out, HasSubstr("trace: " + _trace));
    }

    HostTestCommand Replay(const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments = {"replay", _trace,
                                              HostTestPaths::Join(_wrapped, "Miravel.dll"), "-q"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return HostTestCommand::Run(arguments);
    }

    std::string _wrapped, _traces, _trace, _wrappedRun, _wrappedCsv;
};

TEST_F(ReplayCommandTest, WrappedRunEqualsThePlainRunApartFromThePluginLine) {
    const std::string plain = VehicleWith(false);
    const std::string csv = HostTestPaths::Join(plain, "plain.csv");
    HostTestCommand run =
        HostTestCommand::Run({"run", HostTestPaths::Join(plain, "Miravel.dll"),
                              Samples("scenarios/default.txt"), "-q", "--csv", csv});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Shared(_wrappedRun), Shared(run.Out));
    EXPECT_EQ(_wrappedCsv, PlatformFolder::ReadFile(csv).value_or("-"));
    EXPECT_THAT(
        _wrappedRun,
        HasSubstr("  plug-in: Miravel.dll through Recorder.dll, interface 2.0 (0x00020000)"));
    EXPECT_FALSE(PlatformFolder::IsFolder(HostTestPaths::Join(_wrapped, "traces")))
        << "nothing is written into the author's folder";
}

TEST_F(ReplayCommandTest, IdenticalThenDivergedWithAChangedSettingThenIdenticalFromTheTrace) {
    HostTestCommand same = Replay();
    EXPECT_EQ(same.Status, 0) << same.Out << same.Err;
    EXPECT_THAT(same.Out,
                HasSubstr("warning not confirmed within 5 s (the long beacon at 600.0 m)"));
    EXPECT_THAT(same.Out, HasSubstr("differences from the recording: none"));
    EXPECT_THAT(same.Out, HasSubstr("replay: identical: 2640 frames"));

    // The long beacon's number changed: the warning never comes.
    const std::string parameters = HostTestPaths::Join(_wrapped, "PluginParameters.txt");
    std::string text = PlatformFolder::ReadFile(parameters).value_or("");
    const size_t at = text.find("\nLong = 0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 9, "\nLong = 3");
    PlatformFolder::WriteFile(parameters, text);
    HostTestCommand changed = Replay();
    EXPECT_EQ(changed.Status, 7) << changed.Out << changed.Err;
    EXPECT_THAT(changed.Out, HasSubstr("PluginParameters.txt: differs from the recorded one"));
    EXPECT_THAT(changed.Out,
                HasSubstr("replay: diverged: first at frame 1351 (time 27000 ms, location 600.0 "
                          "m): panel slot 0 recorded 0, now 1;"));
    EXPECT_THAT(changed.Out, HasSubstr(" frames differ"));

    HostTestCommand fromTrace = Replay({"--settings-from-trace"});
    EXPECT_EQ(fromTrace.Status, 0) << fromTrace.Out << fromTrace.Err;
    EXPECT_THAT(fromTrace.Out, HasSubstr("replay: identical"));
}

TEST_F(ReplayCommandTest, ExpectLinesAreCheckedAndThoseNeedingTheTrackRefused) {
    const std::string folder = HostTestPaths::NewFolder();
    const std::string good = HostTestPaths::Join(folder, "good.txt");
    const std::string track = HostTestPaths::Join(folder, "track.txt");
    PlatformFolder::WriteFile(good, "expect bell from=27000 to=27100\nexpect no-error\n");
    PlatformFolder::WriteFile(track, "expect no-error\nexpect stopped before=stop-signal\n");
    HostTestCommand met = Replay({"--expect", good});
    EXPECT_EQ(met.Status, 0) << met.Out << met.Err;
    EXPECT_THAT(met.Out, HasSubstr("PASSED"));
    HostTestCommand refused = Replay({"--expect", track});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_THAT(refused.Err, HasSubstr("track.txt:2: before=stop-signal needs the track"));
}

TEST_F(ReplayCommandTest, CutShortReplaysUpToItsEndAndDamagedIsRefused) {
    const std::string bytes = PlatformFolder::ReadFile(_trace).value_or("");
    ASSERT_GT(bytes.size(), 1000u);
    PlatformFolder::WriteFile(_trace, bytes.substr(0, bytes.size() * 3 / 5));
    HostTestCommand cut = Replay();
    EXPECT_EQ(cut.Status, 0) << cut.Out << cut.Err;
    EXPECT_THAT(cut.Out, HasSubstr("replay: the trace ends early: the trace ends at byte"));
    EXPECT_THAT(cut.Out, HasSubstr("replay: identical"));
    EXPECT_THAT(cut.Out, Not(HasSubstr("2640 frames")));

    std::string damaged = bytes;
    damaged[damaged.size() / 2] ^= 0x5a;
    PlatformFolder::WriteFile(_trace, damaged);
    HostTestCommand refused = Replay();
    EXPECT_EQ(refused.Status, 2) << refused.Out;
    EXPECT_THAT(refused.Err, HasSubstr(": byte "));
    EXPECT_THAT(refused.Err, HasSubstr("the block is damaged"));
}

// A trace that ends before its header record (the simulator closed within the recording's first
// second, or a file cut short) holds nothing to replay: refused, never "identical: 0 frames".
TEST_F(ReplayCommandTest, ATraceWithoutItsHeaderRecordIsRefused) {
    const std::string bytes = PlatformFolder::ReadFile(_trace).value_or("");
    ASSERT_GT(bytes.size(), 1000u);
    for (size_t cut : {size_t{16}, size_t{20}, size_t{40}}) {
        PlatformFolder::WriteFile(_trace, bytes.substr(0, cut));
        HostTestCommand refused = Replay();
        EXPECT_EQ(refused.Status, 2) << cut << refused.Out << refused.Err;
        EXPECT_THAT(refused.Err,
                    HasSubstr(": byte " + std::to_string(cut) + ": expected the header record"))
            << cut;
        EXPECT_THAT(refused.Err, HasSubstr("record the drive again")) << cut;
        EXPECT_THAT(refused.Out, Not(HasSubstr("identical"))) << cut;
    }
}

TEST_F(ReplayCommandTest, TheTimelinesAndChartsChoicesAreReadAsRunReadsThem) {
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--x", "sideways"}, {"--only", "calls,bogus"}, {"--csv-bom"}}) {
        HostTestCommand refused = Replay(wrong);
        EXPECT_EQ(refused.Status, 1) << wrong[0];
        EXPECT_THAT(refused.Err, HasSubstr("usage: atshost replay TRACE [PLUGIN]")) << wrong[0];
    }
    const std::string csv = HostTestPaths::Join(HostTestPaths::NewFolder(), "replay.csv");
    HostTestCommand calls =
        HostTestCommand::Run({"replay", _trace, HostTestPaths::Join(_wrapped, "Miravel.dll"),
                              "--only", "calls", "--csv", csv, "--csv-bom"});
    EXPECT_EQ(calls.Status, 0) << calls.Err;
    EXPECT_THAT(calls.Out, HasSubstr("SetBeaconData(type 0, signal 0, distance 600.0, optional 0) "
                                     "at 600.0 m"));
    HostTestCommand all =
        HostTestCommand::Run({"replay", _trace, HostTestPaths::Join(_wrapped, "Miravel.dll")});
    EXPECT_LT(calls.Out.size(), all.Out.size()) << "the timeline holds the calls only";
    EXPECT_EQ(PlatformFolder::ReadFile(csv).value_or("").rfind("\xEF\xBB\xBF"
                                                               "frame,",
                                                               0),
              0u);
}

// The replay's outputs follow run's rules: a device is written through and stays, two outputs on
// one file and a folder are refused (status 4) before anything is replayed, and a file is
// written whole.
TEST_F(ReplayCommandTest, OutputsAreWrittenThroughADeviceAndRefusedOnAFolderOrOneFile) {
#ifdef _WIN32
    const std::string null = "NUL";
#else
    const std::string null = "/dev/null";
#endif
    const std::string folder = HostTestPaths::NewFolder();
    const std::string csv = HostTestPaths::Join(folder, "r.csv");
    HostTestCommand through = Replay({"--csv", null, "--svg", csv});
    EXPECT_EQ(through.Status, 0) << through.Out << through.Err;
    EXPECT_EQ(PlatformNode::Inspect(null).Type, PlatformNode::Kind::CharacterDevice);
    EXPECT_THAT(PlatformFolder::ReadFile(csv).value_or(""), HasSubstr("</svg>"));
    HostTestCommand same = Replay({"--csv", csv, "--svg", csv});
    EXPECT_EQ(same.Status, 4);
    EXPECT_THAT(same.Err, HasSubstr("name one file"));
    EXPECT_EQ(same.Out, "");
    HostTestCommand onFolder = Replay({"--csv", folder});
    EXPECT_EQ(onFolder.Status, 4);
    EXPECT_THAT(onFolder.Err, HasSubstr("--csv: " + folder + " is a folder"));
    EXPECT_EQ(PlatformFolder::List(folder)->size(), 1u) << "only the chart";
}

// The replay's chart names the beacons passed in the author's language, as run's chart does.
TEST_F(ReplayCommandTest, TheChartNamesTheBeaconsInTheAuthorsLanguage) {
    const std::string chart = HostTestPaths::Join(HostTestPaths::NewFolder(), "r.svg");
    HostTestCommand replay = Replay({"--lang", "ja", "--svg", chart});
    EXPECT_EQ(replay.Status, 0) << replay.Out << replay.Err;
    const std::string svg = PlatformFolder::ReadFile(chart).value_or("");
    EXPECT_THAT(svg, HasSubstr(">地上子 "));
    EXPECT_THAT(svg, Not(HasSubstr(">beacon ")));
}

// A Recorder.ini beside the plug-in it names (a player's folder) does not make that plug-in a
// Recorder; a Recorder whose Recorder.ini it would refuse in the simulator is a load error.
TEST(RecorderInARunTest, OnlyARecorderIsRecognisedAndOneThatWouldRefuseIsALoadError) {
    const std::string folder = VehicleWith(true);
    HostTestCommand direct =
        HostTestCommand::Run({"run", HostTestPaths::Join(folder, "Miravel.dll"),
                              Samples("scenarios/default.txt"), "-q"});
    EXPECT_EQ(direct.Status, 0) << direct.Err;
    EXPECT_THAT(direct.Out, HasSubstr("  plug-in: Miravel.dll, interface 2.0 (0x00020000)"));
    EXPECT_THAT(direct.Out, Not(HasSubstr("through")));
    struct Refusal {
        const char* Ini;
        const char* Said;
        const char* RecorderCopy;  // a copy of the Recorder put in the folder, or null
    };
    // The Recorder named as its own plug-in (or a copy of it) would call itself without end.
    const char* const loop = "that is a Recorder, not the plug-in it records";
    for (const Refusal& r :
         {Refusal{"[Recorder]\r\nPlugin \xEF\xBC\x9D Miravel.dll\r\n", "(U+FF1D)", nullptr},
          Refusal{"[Recorder]\r\nPlugin = Missing.dll\r\n",
                  "Recorder.ini:2: Plugin = Missing.dll: there is no such plug-in in", nullptr},
          Refusal{"[Recorder]\r\nPlugin = Recorder.dll\r\n", loop, nullptr},
          Refusal{"[Recorder]\r\nPlugin = \xE8\xA8\x98\xE9\x8C\xB2.dll\r\n", loop,
                  "\xE8\xA8\x98\xE9\x8C\xB2.dll"}}) {
        PlatformFolder::WriteFile(HostTestPaths::Join(folder, "Recorder.ini"), r.Ini);
        if (r.RecorderCopy != nullptr) {
            PlatformFolder::Copy(HostTestPaths::Join(folder, "Recorder.dll"),
                                 HostTestPaths::Join(folder, r.RecorderCopy));
        }
        HostTestCommand refused = HostTestCommand::Run(
            {"run", HostTestPaths::Join(folder, "Recorder.dll"), Samples("scenarios/default.txt")});
        EXPECT_EQ(refused.Status, 3) << r.Ini << refused.Out;
        EXPECT_THAT(refused.Err, HasSubstr("Recorder.dll refuses to load, as the Recorder does in "
                                           "the simulator: "));
        EXPECT_THAT(refused.Err, HasSubstr(r.Said));
    }
}

// A Recorder renamed by its player and named as its own plug-in is run as a plain plug-in. On
// Windows it refuses its load, which the loader reports with an error number only: the reason is
// told from its Recorder.log. (Natively it loads, refuses at its first call and forwards nothing.)
TEST(RecorderInARunTest, ARenamedRecorderNamingItselfSaysWhyItRefuses) {
    const std::string folder = VehicleWith(true);
    const std::string renamed = HostTestPaths::Join(folder, "Rec.dll");
    PlatformFolder::Copy(HostTestPaths::Join(folder, "Recorder.dll"), renamed);
    PlatformFolder::WriteFile(HostTestPaths::Join(folder, "Recorder.ini"),
                              "[Recorder]\r\nPlugin = Rec.dll\r\n");
    HostTestCommand refused =
        HostTestCommand::Run({"run", renamed, Samples("scenarios/default.txt"), "-q"});
    EXPECT_NE(refused.Status, 0) << refused.Out;
#if defined(_WIN32)
    EXPECT_EQ(refused.Status, 3) << refused.Out;
    EXPECT_THAT(refused.Err, HasSubstr("(Recorder.log: ")) << refused.Out;
    EXPECT_THAT(refused.Err, HasSubstr("Plugin = Rec.dll: that is a Recorder")) << refused.Out;
    EXPECT_THAT(refused.Err, Not(HasSubstr("\\vehicle\\Recorder.ini"))) << "the copy's file";
#endif
}

TEST(ReplayStatusTest, HelpListsTheReplayStatus) {
    HostTestCommand help = HostTestCommand::Run({"help"});
    EXPECT_THAT(help.Out, HasSubstr("  7    replay: the plug-in did not return what was recorded"));
    EXPECT_THAT(help.Out, HasSubstr("replay TRACE [PLUGIN]"));
}

}  // namespace
