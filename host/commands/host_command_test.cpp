#include "host/commands/host_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "miravel_version.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

const std::string kPlugin = HostTestPaths::Local(HOST_TEST_PLUGIN);

HostTestCommand Atshost(const std::vector<std::string>& arguments) {
    return HostTestCommand::Run(arguments);
}

TEST(HostCommandTest, RunsTheBuiltInDefaultScenarioAndWritesCsvAndSvg) {
    std::string folder = HostTestPaths::NewFolder();
    std::string csv = HostTestPaths::Join(folder, "run.csv");
    std::string svg = HostTestPaths::Join(folder, "run.svg");
    // The default scenario's expectations are Miravel's: the test plug-in rings no bell, so the
    // run completes, writes its files and fails with the status of an unmet expectation.
    HostTestCommand r = Atshost({"run", kPlugin, "--csv", csv, "--svg", svg});
    ASSERT_EQ(r.Status, HostCommand::ExpectationNotMet) << r.Err;
    EXPECT_THAT(r.Out, HasSubstr("\nsummary:\n  FAILED: 4 of 5 expectations not met\n"
                                 "    not met: built-in scenarios/default.txt:"));
    EXPECT_THAT(r.Out, StartsWith("scenario: built-in scenarios/default.txt"));
    EXPECT_THAT(r.Out, HasSubstr("Load()"));
    EXPECT_THAT(r.Out, HasSubstr("\nsummary:\n"));
    std::string table = PlatformFolder::ReadFile(csv).value_or("");
    EXPECT_THAT(table, StartsWith("frame,time_ms,location_m,speed_kmh,brake,power,reverser,"));
    EXPECT_THAT(table, HasSubstr("\n0,0,0.000,80.000,0,0,1,0,0,0,1,"));
    std::string chart = PlatformFolder::ReadFile(svg).value_or("");
    EXPECT_THAT(chart, StartsWith("<svg "));
    EXPECT_THAT(chart, HasSubstr("<polyline"));
    EXPECT_THAT(chart, testing::EndsWith("</svg>\n"));

    HostTestCommand quiet = Atshost({"run", kPlugin, "--quiet"});
    EXPECT_EQ(quiet.Status, HostCommand::ExpectationNotMet);
    EXPECT_THAT(quiet.Out, testing::Not(HasSubstr("Load()")));
    EXPECT_THAT(quiet.Out, HasSubstr("summary:"));
    PlatformFolder::RemoveTree(folder);
}

// The summary and the chart name the plug-in by its own file name, as it lies in its folder
// (natively a .so; an extension in capitals; a second dot), never by its copy's name (its stem
// and ".dll"), which only the settings go by.
TEST(HostCommandTest, TheSummaryAndTheChartNameThePluginByItsOwnFileName) {
    std::vector<std::string> names = {"Train.DLL", "train.v2.dll"};
#if !defined(_WIN32)
    names.push_back("Train.so");
#endif
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string folder = HostTestPaths::NewFolder();
        const std::string plugin = HostTestPaths::Join(folder, name);
        ASSERT_TRUE(PlatformFolder::Copy(kPlugin, plugin));
        const std::string svg = HostTestPaths::Join(folder, "run.svg");
        HostTestCommand r = Atshost({"run", plugin, "-q", "--svg", svg});
        EXPECT_THAT(r.Out, HasSubstr("\n  plug-in: " + name + ", interface 2.0 (0x00020000)\n"));
        EXPECT_THAT(PlatformFolder::ReadFile(svg).value_or(""),
                    HasSubstr(">" + name + " — built-in scenarios/default.txt<"));
        PlatformFolder::RemoveTree(folder);
    }
}

// --csv-bom puts the UTF-8 byte order mark before the same bytes, for Excel.
TEST(HostCommandTest, CsvBomBeginsTheSameCsvWithAByteOrderMark) {
    std::string folder = HostTestPaths::NewFolder();
    std::string plain = HostTestPaths::Join(folder, "plain.csv");
    std::string marked = HostTestPaths::Join(folder, "marked.csv");
    Atshost({"run", kPlugin, "-q", "--csv", plain});
    Atshost({"run", kPlugin, "-q", "--csv-bom", "--csv", marked});
    std::string table = PlatformFolder::ReadFile(plain).value_or("");
    EXPECT_THAT(table, StartsWith("frame,"));
    EXPECT_EQ(PlatformFolder::ReadFile(marked).value_or(""), "\xEF\xBB\xBF" + table);
    PlatformFolder::RemoveTree(folder);
}

TEST(HostCommandTest, AFaultyScenarioStopsWithStatusTwoBeforeAnythingRuns) {
    std::string folder = HostTestPaths::NewFolder();
    std::string scenario = HostTestPaths::Join(folder, "bad.txt");
    ASSERT_TRUE(PlatformFolder::WriteFile(scenario, "# first\nvehicle cars=x\n"));
    HostTestCommand r = Atshost({"run", kPlugin, scenario});
    EXPECT_EQ(r.Status, HostCommand::ScenarioError);
    EXPECT_THAT(r.Err, HasSubstr("bad.txt:2: expected"));
    EXPECT_EQ(r.Out, "");

    // A settings file the scenario names but that is not there: the line that names it.
    ASSERT_TRUE(PlatformFolder::WriteFile(
        scenario,
        "vehicle brake-notches=1 power-notches=1 ats-notch=1 b67-notch=1 cars=1\n"
        "power-acceleration 1\nbrake-deceleration 1\nemergency-deceleration 1\n"
        "file Missing.txt\n"));
    r = Atshost({"run", kPlugin, scenario});
    EXPECT_EQ(r.Status, HostCommand::ScenarioError);
    EXPECT_THAT(r.Err, HasSubstr("bad.txt:5: expected a readable file at"));

    r = Atshost({"run", kPlugin, HostTestPaths::Join(folder, "none.txt")});
    EXPECT_EQ(r.Status, HostCommand::ScenarioError);
    PlatformFolder::RemoveTree(folder);
}

TEST(HostCommandTest, PluginFaultsStopWithStatusThree) {
    HostTestCommand r = Atshost({"run", HostTestPaths::Local(HOST_NO_ELAPSE_PLUGIN)});
    EXPECT_EQ(r.Status, HostCommand::PluginError);
    EXPECT_THAT(r.Err, HasSubstr("lacks the export Elapse"));
    r = Atshost({"run", HostTestPaths::Join(HostTestPaths::NewFolder(), "absent.dll")});
    EXPECT_EQ(r.Status, HostCommand::PluginError);
    EXPECT_THAT(r.Err, HasSubstr("does not exist"));
}

// A peer plug-in holds the emergency brake (the test plug-in, after its beacon of type 7); the
// driver puts his own handle at emergency and later releases it. Behind the driver's emergency
// brake the host cannot see the plug-in's: the summary says so, and judges the demand again at
// the first frame it can be seen, with the driver's action before it.
TEST(HostCommandTest, TheDriversOwnEmergencyBrakeHidesThePluginsAndTheSummarySaysSo) {
    struct Case {
        const char* Actions;
        std::vector<std::string> Lines;  // in the summary, in this order
    };
    const std::string hidden =
        "  emergency brake hidden from 20.500 s at 0.0 m, 0.0 km/h, after SetBrake(9) at 20.500 s: "
        "the driver's own emergency brake hides the plug-in's from then on\n";
    const std::vector<Case> cases = {
        // B1 with the handle at emergency resets the plug-in's demand: it ends where it is seen.
        {"at time=21000 press B1\nat time=21500 release B1\nat time=22000 brake 0\n",
         {"  emergency brake on: 0.000 s at 0.0 m, 0.0 km/h\n", hidden,
          "  emergency brake no longer demanded: 22.000 s at 0.0 m, 0.0 km/h, the first frame it "
          "could be seen again, after SetBrake(0) at 22.000 s\n"}},
        // Without the reset the plug-in still demands it when the driver releases.
        {"at time=22000 brake 0\n",
         {"  emergency brake on: 0.000 s at 0.0 m, 0.0 km/h\n", hidden,
          "  emergency brake still demanded: 22.000 s at 0.0 m, 0.0 km/h, the first frame it could "
          "be seen again, after SetBrake(0) at 22.000 s\n",
          "  emergency brake still on at the end\n"}},
        // The driver's handle at emergency to the end.
        {"",
         {"  emergency brake on: 0.000 s at 0.0 m, 0.0 km/h\n",
          "  emergency brake hidden from 20.500 s at 0.0 m, 0.0 km/h to the end, after SetBrake(9) "
          "at 20.500 s: the driver's own emergency brake hid the plug-in's\n"}},
    };
    std::string folder = HostTestPaths::NewFolder();
    std::string scenario = HostTestPaths::Join(folder, "hidden.txt");
    for (const Case& c : cases) {
        ASSERT_TRUE(PlatformFolder::WriteFile(
            scenario,
            "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
            "power-acceleration 1 1 1 1 1\nbrake-deceleration 1 1 1 1 1 1 1 1\n"
            "emergency-deceleration 4\nstart location=0 speed=0 time=0 step=100\nend time=25000\n"
            "beacon at=0 type=7 signal=0 distance=0\nat time=20500 brake emergency\n" +
                std::string(c.Actions)));
        HostTestCommand r = Atshost({"run", kPlugin, scenario, "-q"});
        EXPECT_EQ(r.Status, HostCommand::Ok) << r.Out << r.Err;
        size_t at = 0;
        for (const std::string& line : c.Lines) {
            size_t found = r.Out.find(line, at);
            EXPECT_NE(found, std::string::npos) << c.Actions << "\n" << line << "\nin\n" << r.Out;
            if (found != std::string::npos) at = found + line.size();
        }
        // Never an end of the demand where the host could not see it, in the summary or the
        // timeline.
        EXPECT_THAT(r.Out, testing::Not(HasSubstr("emergency brake off: 20.500 s")));
        r = Atshost({"run", kPlugin, scenario});
        EXPECT_THAT(r.Out,
                    HasSubstr("   20.500 s       0.00 m    0.00 km/h  B 9 P 0 R 1  emergency "
                              "brake hidden by the driver's own: the plug-in's can no longer "
                              "be seen\n"));
        EXPECT_THAT(r.Out, testing::Not(HasSubstr("emergency brake off\n")));
    }
    PlatformFolder::RemoveTree(folder);
}

TEST(HostCommandTest, APluginThatLacksSomeExportsRunsAndIsCheckedNamingWhatItLacks) {
    const std::string plugin = HostTestPaths::Local(HOST_INCOMPLETE_PLUGIN);
    const std::string lacks =
        "not exported: KeyDown, KeyUp, HornBlow, SetSignal (the host skips "
        "these calls)\n";
    HostTestCommand run = Atshost({"run", plugin, "--quiet"});
    EXPECT_THAT(run.Out, HasSubstr(lacks));
    HostTestCommand check = Atshost({"check", plugin});
    EXPECT_EQ(check.Status, HostCommand::Ok) << check.Out << check.Err;
    EXPECT_THAT(check.Out, HasSubstr(lacks));
    EXPECT_THAT(check.Out, HasSubstr("\nloaded: Load, SetVehicleSpec, Initialize and 11 frames"));
    EXPECT_THAT(check.Out, HasSubstr("\nsettings not checked: "));
}

TEST(HostCommandTest, CommandLineMistakesStopWithStatusOneAndTheCommandsUsage) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;  // the first line on standard error
        std::string Usage;    // the usage that follows it
    };
    const Case cases[] = {
        {{}, "atshost: no command given", "usage: atshost COMMAND"},
        {{"fly"}, "atshost: unknown command 'fly'", "usage: atshost COMMAND"},
        {{"rnu"}, "atshost: unknown command 'rnu'; did you mean 'run'?", "usage: atshost COMMAND"},
        {{"--colour"}, "atshost: unknown option '--colour'", "usage: atshost COMMAND"},
        {{"help", "fly"}, "atshost help: expected one command name, found 'fly'", "commands:"},
        {{"run"}, "atshost run: expected PLUGIN [SCENARIO]", "usage: atshost run PLUGIN"},
        {{"run", kPlugin, "a", "b"}, "atshost run: unexpected 'b'", "usage: atshost run PLUGIN"},
        {{"run", kPlugin, "--csv"}, "atshost run: --csv needs FILE", "usage: atshost run PLUGIN"},
        {{"run", kPlugin, "--csv-bom"},
         "atshost run: --csv-bom needs --csv FILE",
         "usage: atshost run PLUGIN"},
        {{"run", kPlugin, "--colour"},
         "atshost run: unknown option '--colour'",
         "usage: atshost run PLUGIN"},
        {{"run", kPlugin, "--x", "speed"},
         "atshost run: --x: expected time or distance, found 'speed'",
         "usage: atshost run PLUGIN"},
        {{"run", kPlugin, "--only", "sounds"},
         "atshost run: --only: 'sounds' is no kind of event (did you mean 'sound'?",
         "usage: atshost run PLUGIN"},
        {{"samples"}, "atshost samples: expected FOLDER", "usage: atshost samples FOLDER"},
        {{"samples", "a", "b"}, "atshost samples: unexpected 'b'", "usage: atshost samples"},
        {{"check"}, "atshost check: expected PLUGIN", "usage: atshost check PLUGIN"},
        {{"check", kPlugin, "--lenient"},
         "atshost check: unknown option '--lenient'",
         "usage: atshost check PLUGIN"},
    };
    for (const Case& c : cases) {
        HostTestCommand r = Atshost(c.Arguments);
        EXPECT_EQ(r.Status, HostCommand::UsageError) << c.Message;
        EXPECT_THAT(r.Err, StartsWith(c.Message)) << c.Message;
        EXPECT_THAT(r.Err, HasSubstr("\n\n" + c.Usage)) << c.Message;
        EXPECT_EQ(r.Out, "") << c.Message;
    }
    EXPECT_FALSE(HostCommand::IsDroppedFile({"help"}));
    EXPECT_FALSE(HostCommand::IsDroppedFile({kPlugin, "x"}));
    EXPECT_TRUE(HostCommand::IsDroppedFile({kPlugin}));
}

TEST(HostCommandTest, EveryCommandAnswersHelpAndTheVersionIsTheReleases) {
    HostTestCommand general = Atshost({"help"});
    EXPECT_EQ(general.Status, HostCommand::Ok);
    EXPECT_THAT(general.Out, HasSubstr("\ncommands:\n  run PLUGIN [SCENARIO]"));
    EXPECT_THAT(general.Out, HasSubstr("\nexit statuses:\n  0 "));
    EXPECT_THAT(general.Out, HasSubstr("\n  130  interrupted"));
    EXPECT_EQ(Atshost({"--help"}).Out, general.Out);
    EXPECT_EQ(Atshost({"-h"}).Out, general.Out);
    for (const std::string command : {"run", "check", "samples"}) {
        HostTestCommand help = Atshost({"help", command});
        EXPECT_EQ(help.Status, HostCommand::Ok) << command;
        EXPECT_THAT(help.Out, StartsWith("usage: atshost " + command + " ")) << command;
        EXPECT_THAT(help.Out, HasSubstr("  -h, --help")) << command;
        // -h and --help anywhere after the command, whatever else is on the line: no run.
        EXPECT_EQ(Atshost({command, "--help"}).Out, help.Out) << command;
        HostTestCommand anywhere = Atshost({command, "x", "y", "z", "-h"});
        EXPECT_EQ(anywhere.Status, HostCommand::Ok) << command;
        EXPECT_EQ(anywhere.Out, help.Out) << command;
    }
    HostTestCommand version = Atshost({"--version"});
    EXPECT_EQ(version.Status, HostCommand::Ok);
    EXPECT_EQ(version.Out, "atshost " MIRAVEL_VERSION "\n");
}

TEST(HostCommandTest, OptionsInEveryFormAndPlace) {
    std::string folder = HostTestPaths::NewFolder();
    std::string csv = HostTestPaths::Join(folder, "a.csv");
    std::string svg = HostTestPaths::Join(folder, "a.svg");
    std::string scenario =
        HostTestPaths::Join(HostTestPaths::Local(HOST_TESTDATA_DIR), "japanese_title.txt");
    HostTestCommand r = Atshost({"run", "-q", "--csv=" + csv, kPlugin, scenario, "--svg", svg});
    ASSERT_EQ(r.Status, HostCommand::Ok) << r.Err;
    EXPECT_THAT(r.Out, testing::Not(HasSubstr("Load()")));
    EXPECT_TRUE(PlatformFolder::IsFile(csv));
    EXPECT_TRUE(PlatformFolder::IsFile(svg));
    PlatformFolder::RemoveTree(folder);
}

TEST(HostCommandTest, WritesTheBuiltInSamplesIntoAFolder) {
    std::string folder = HostTestPaths::Join(HostTestPaths::NewFolder(), "samples");
    HostTestCommand r = Atshost({"samples", folder});
    ASSERT_EQ(r.Status, HostCommand::Ok) << r.Err;
    std::string scenarios = HostTestPaths::Join(folder, "scenarios");
    EXPECT_TRUE(PlatformFolder::IsFile(HostTestPaths::Join(folder, "PluginParameters.txt")));
    EXPECT_TRUE(PlatformFolder::IsFile(HostTestPaths::Join(scenarios, "default.txt")));
    // Written again, an edited file is kept, and the output says so; --force overwrites it.
    std::string settings = HostTestPaths::Join(folder, "PluginParameters.txt");
    ASSERT_TRUE(PlatformFolder::WriteFile(settings, "[Miravel.dll]\nLong = 3\n"));
    r = Atshost({"samples", folder});
    EXPECT_EQ(r.Status, HostCommand::Ok);
    EXPECT_THAT(r.Out, HasSubstr("kept " + settings + " (it is there already)\n"));
    EXPECT_THAT(r.Out, HasSubstr(" files were kept as they are; run 'atshost samples --force "));
    EXPECT_EQ(PlatformFolder::ReadFile(settings), "[Miravel.dll]\nLong = 3\n");
    r = Atshost({"samples", "--force", folder});
    EXPECT_THAT(r.Out, HasSubstr("wrote " + settings + "\n"));
    EXPECT_NE(PlatformFolder::ReadFile(settings), "[Miravel.dll]\nLong = 3\n");
    // The written default scenario runs from disk like the built-in one.
    EXPECT_EQ(
        Atshost({"run", kPlugin, HostTestPaths::Join(scenarios, "default.txt"), "--quiet"}).Status,
        HostCommand::ExpectationNotMet);
}

}  // namespace

namespace {

// --lang chooses the language wherever it stands before `--`, over ATSHOST_LANG (pinned to en
// in the tests); what it cannot read is a usage error, in the environment's language.
TEST(HostCommandTest, LangChoosesTheLanguageOfEveryMessage) {
    const struct {
        std::vector<std::string> Arguments;
        int Status;
        const char* Starts;
    } cases[] = {
        {{"--lang", "ja", "help"}, HostCommand::Ok, "atshost " MIRAVEL_VERSION "：シミュレータ"},
        {{"help", "--lang=ja"}, HostCommand::Ok, "atshost " MIRAVEL_VERSION "：シミュレータ"},
        {{"--lang", "JA", "run", "--help"}, HostCommand::Ok, "使い方：atshost run PLUGIN"},
        {{"--lang", "en", "help"}, HostCommand::Ok, "atshost " MIRAVEL_VERSION ": tries"},
        {{"--lang=ja", "--lang=en", "help"}, HostCommand::Ok, "atshost " MIRAVEL_VERSION ": tries"},
        {{"--lang", "ja", "runn"},
         HostCommand::UsageError,
         "atshost: 'runn' というコマンドはありません。'run' のことですか？\n\n"},
        {{"--lang", "ja", "run", "--cvs"},
         HostCommand::UsageError,
         "atshost run: '--cvs' というオプションはありません。'--csv' のことですか？\n\n"},
        {{"--lang", "fr", "help"},
         HostCommand::UsageError,
         "atshost: --lang: expected en or ja, found 'fr'\n\n"},
        {{"help", "--lang"}, HostCommand::UsageError, "atshost: --lang needs en|ja\n\n"},
    };
    for (const auto& c : cases) {
        HostTestCommand r = Atshost(c.Arguments);
        EXPECT_EQ(r.Status, c.Status) << c.Arguments[0] << c.Arguments.back();
        EXPECT_THAT(r.Status == HostCommand::Ok ? r.Out : r.Err, StartsWith(c.Starts));
    }
    // After `--` it is an operand like any other.
    HostTestCommand r = Atshost({"run", "--", "--lang", "ja"});
    EXPECT_EQ(r.Status, HostCommand::ScenarioError) << r.Err;
    EXPECT_THAT(r.Err, HasSubstr(": ja\n")) << r.Err;
    // A dropped file with a language is still a dropped file.
    EXPECT_TRUE(HostCommand::IsDroppedFile({"--lang", "ja", kPlugin}));
    EXPECT_FALSE(HostCommand::IsDroppedFile({"--lang", kPlugin}));
}

}  // namespace
