// An author's own vehicle folder, run through atshost as the author would: the settings beside
// the plug-in are what runs, and every mistake in them ends in FAILED and a status that says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/commands/host_command.h"
#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kTestData = HostTestPaths::Local(HOST_TESTDATA_DIR);
const std::string kScenario = HostTestPaths::Join(kTestData, "author-approach.txt");

std::string Read(const std::string& path) {
    return PlatformFolder::ReadFile(path).value_or("");
}

// A copy of the fixture folder (moved slots, the long beacon on number 3, the table in ats/)
// holding Miravel, with `from` replaced by `to` in its PluginParameters.txt, and `table` as the
// table unless empty.
class AuthorFolder {
  public:
    AuthorFolder(const std::string& from = "", const std::string& to = "",
                 const std::string& table = "")
        : _root(HostTestPaths::NewFolder()) {
        std::string source = HostTestPaths::Join(kTestData, "author-folder");
        std::string settings = Read(HostTestPaths::Join(source, "PluginParameters.txt"));
        if (!from.empty()) {
            size_t at = settings.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) settings.replace(at, from.size(), to);
        }
        EXPECT_TRUE(PlatformFolder::WriteFile(Path("PluginParameters.txt"), settings));
        EXPECT_TRUE(PlatformFolder::MakeFolder(Path("ats")));
        EXPECT_TRUE(PlatformFolder::Copy(
            HostTestPaths::Join(HostTestPaths::Join(source, "ats"), "pattern.csv"),
            HostTestPaths::Join(Path("ats"), "pattern.csv")));
        if (!table.empty()) {
            EXPECT_TRUE(
                PlatformFolder::WriteFile(HostTestPaths::Join(Path("ats"), "pattern.csv"), table));
        }
        _plugin = Path("Miravel.dll");
        EXPECT_TRUE(PlatformFolder::Copy(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN), _plugin));
    }
    ~AuthorFolder() { PlatformFolder::RemoveTree(_root); }

    std::string Path(const std::string& name) const { return HostTestPaths::Join(_root, name); }
    const std::string& Plugin() const { return _plugin; }
    // The folder's own name, without the folders it lies in.
    std::string Name() const { return _root.substr(_root.find_last_of("/\\") + 1); }

  private:
    std::string _root;
    std::string _plugin;
};

HostTestCommand Atshost(const std::vector<std::string>& arguments) {
    return HostTestCommand::Run(arguments);
}

TEST(AuthorFolderTest, RunsWithTheSettingsBesideThePluginWithoutFileLines) {
    AuthorFolder folder;
    std::string csv = folder.Path("run.csv");
    HostTestCommand r = Atshost({"run", folder.Plugin(), kScenario, "--csv", csv});
    EXPECT_EQ(r.Status, HostCommand::Ok) << r.Out << r.Err;
    EXPECT_THAT(r.Out, HasSubstr("settings: ats/pattern.csv       from the plug-in's folder\n"));
    EXPECT_THAT(r.Out, HasSubstr("settings: PluginParameters.txt  from the plug-in's folder\n"));
    EXPECT_THAT(r.Out, HasSubstr("\nsummary:\n  PASSED: all 5 expectations met\n"));
    // The lamps show on panel slots 30 and 31, in the timeline and in the CSV, named as the
    // settings in use name them; the summary follows the moved bell and lamp.
    EXPECT_THAT(r.Out, HasSubstr("panel 30 (white lamp) = 1"));
    EXPECT_THAT(r.Out, HasSubstr("panel 30 (white lamp) = 0, panel 31 (red lamp) = 1, sound 1 "
                                 "(chime) = loop, sound 5 (bell) = loop"));
    EXPECT_THAT(r.Out, HasSubstr("\n  bell (sound 5) on: 27.000 s at 600.0 m"));
    EXPECT_THAT(r.Out, HasSubstr("\n  red lamp (panel 31) on: 27.000 s at 600.0 m"));
    std::string table = Read(csv);
    EXPECT_THAT(table.substr(0, table.find('\n')), HasSubstr(",panel_30,panel_31,"));

    // The built-in default scenario's samples stay out of a folder with settings of its own.
    r = Atshost({"run", folder.Plugin(), "--quiet"});
    EXPECT_THAT(r.Out, HasSubstr("settings: PluginParameters.txt  from the plug-in's folder\n"));
    EXPECT_THAT(r.Out, Not(HasSubstr("StopPattern.txt"))) << r.Out;
}

TEST(AuthorFolderTest, EveryMistakeInTheSettingsFailsTheRun) {
    struct Case {
        std::string From;
        std::string To;
        int Status;
        std::string Shown;  // in the verdict lines of the summary
    } cases[] = {
        {"Long = 3", "Long = three", HostCommand::PluginFailed, "'three'"},
        {"ats\\pattern.csv", "ats\\patern.csv", HostCommand::PluginFailed, "patern.csv"},
        {"SupplyLineA4 = true", "SupplyLineA4 = yes", HostCommand::PluginFailed, "'yes'"},
        {"Long = 3", "Long = 3\nLong = 4", HostCommand::PluginFailed, "'long'"},
        {"RedLamp = 31", "RedLamp = 300", HostCommand::PluginFailed, "error: "},
        // A misspelt key is not read: the beacon number stays 0, and the train runs past the
        // signal.
        {"Long = 3", "Lnog = 3", 0, "not met: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To);
        AuthorFolder folder(c.From, c.To);
        HostTestCommand r = Atshost({"run", folder.Plugin(), kScenario, "--quiet"});
        std::string verdict = r.Out.substr(r.Out.find("summary:\n") + 9);
        EXPECT_THAT(verdict, testing::StartsWith("  FAILED: "));
        EXPECT_THAT(verdict.substr(0, verdict.find("  plug-in: ")), HasSubstr(c.Shown));
        if (c.Status == HostCommand::PluginFailed) {
            EXPECT_EQ(r.Status, c.Status);
            // The failed state's cause beside the brake onset with the plug-in's error line
            // (file and line where it gives them), and, in the built-in scenario that watches
            // no slot, no advice meant for plug-ins whose bell atshost does not know.
            // The plug-in given relative to the current directory, as "MyTrain/Miravel.dll".
            const std::string here = PlatformFolder::CurrentDirectory();
            ASSERT_TRUE(PlatformFolder::ChangeDirectory(folder.Path("..")));
            r = Atshost({"run", HostTestPaths::Join(folder.Name(), "Miravel.dll"), "--quiet"});
            ASSERT_TRUE(PlatformFolder::ChangeDirectory(here));
            EXPECT_THAT(r.Out, HasSubstr("  emergency brake on: 0.000 s at 0.0 m, 80.0 km/h: the "
                                         "plug-in failed and holds the emergency brake until the "
                                         "next Load\n      log: Load: "));
            EXPECT_THAT(r.Out, HasSubstr(": bell never (the plug-in wrote the error above and is "
                                         "in its failed state)\n"));
            EXPECT_THAT(r.Out, HasSubstr(": red lamp never (the plug-in wrote the error above and "
                                         "is in its failed state)\n"));
            EXPECT_THAT(r.Out, testing::Not(HasSubstr("this plug-in has no known")));
        } else if (c.Status != 0) {
            EXPECT_EQ(r.Status, c.Status);
        } else {
            EXPECT_NE(r.Status, HostCommand::Ok);
        }
    }
}

// What follows the header line's quote when it names no character set the reader knows.
const std::string kUnknownCharset =
    "names no character set known here: write one such as shift_jis or utf-8 right after its "
    "colon, with no blank around it, or remove the line and save the file as UTF-8";

TEST(AuthorFolderTest, CheckNamesFileLineCauseAndWhatToDoForEachMistake) {
    struct Case {
        std::string From;
        std::string To;
        std::string Table;
        int Status;
        std::string Finding;
    } cases[] = {
        {"", "", "", 0, "result: clean, no error and no warning"},
        {"Long = 3", "Long = three", "", 1,
         "PluginParameters.txt:9: error: 'Long = three' is not a whole number"},
        {"ats\\pattern.csv", "ats\\patern.csv", "", 1,
         "PluginParameters.txt:10: error: the stop-pattern table 'ats\\patern.csv' does not "
         "exist in the plug-in's folder"},
        {"SupplyLineA4 = true", "SupplyLineA4 = yes", "", 1,
         "PluginParameters.txt:7: error: 'SupplyLineA4 = yes' is neither true nor false"},
        {"Long = 3", "Long = 3\nLong = 4", "", 1,
         "PluginParameters.txt:10: error: 'Long' is given again (first on line 9)"},
        {"RedLamp = 31", "RedLamp = 300", "", 1,
         "PluginParameters.txt:5: error: 'RedLamp = 300' is no slot: the panel's slots run from "
         "0 to 255"},
        {"Long = 3", "Lnog = 3", "", 0,
         "PluginParameters.txt:9: warning: 'Lnog' is not read by Miravel, so it changes "
         "nothing; did you mean 'Long'?"},
        {"RedLamp = 31", "RedLamp = 30", "", 1,
         "PluginParameters.txt:5: error: 'RedLamp' uses panel slot 30, as 'WhiteLamp' (line 4) "
         "does: Miravel keeps the slot for 'WhiteLamp', and 'RedLamp' never shows; give each its "
         "own slot"},
        {"Long = 3", "Long = 3\nShort = 3", "", 0,
         "PluginParameters.txt:10: warning: 'Short' uses beacon number 3, as 'Long' (line 9) does"},
        {"[Miravel.dll]", "[Miravel]", "", 1,
         "PluginParameters.txt: error: has no section [Miravel.dll]"},
        {"", "", "distance,speed\n0,0\n50,25\n", 1,
         "ats/pattern.csv:1: error: 'distance,speed' is not a row of numbers: the table has no "
         "header row"},
        {"", "", "0;0\n50;25\n", 1,
         "ats/pattern.csv:1: error: '0;0' separates its cells by something else than a comma"},
        {"", "", "0\t0\n50\t25\n", 1,
         "ats/pattern.csv:1: error: '0\t0' separates its cells by something else than a comma"},
        {"", "", "0,0\n100,45\n50,25\n", 1,
         "ats/pattern.csv:3: error: the distance 50 does not rise from the row before (line 2)"},
        {"", "", "0,0\n50\n", 1, "ats/pattern.csv:2: error: '50' has no speed"},
        {"", "", "0,0\n", 1, "ats/pattern.csv: error: has 1 row of distance and speed"},
        // A header line: a character set the reader knows is no fault; one it does not know, an
        // empty one, one with a blank before it, or one after a comma is the file's line 1, in
        // the settings file and in the table.
        {"; An author's", "BveTs Plugin Parameters 1.00:shift_jis\n; An author's", "", 0,
         "result: clean, no error and no warning"},
        {"; An author's", "BveTs Plugin Parameters 1.00:nosuchset\n; An author's", "", 1,
         "PluginParameters.txt:1: error: the header line 'BveTs Plugin Parameters "
         "1.00:nosuchset' " +
             kUnknownCharset},
        {"; An author's", "BveTs Plugin Parameters 1.00:\n; An author's", "", 1,
         "PluginParameters.txt:1: error: the header line 'BveTs Plugin Parameters 1.00:' " +
             kUnknownCharset},
        {"; An author's", "BveTs Plugin Parameters 1.00: shift_jis\n; An author's", "", 1,
         "PluginParameters.txt:1: error: the header line 'BveTs Plugin Parameters 1.00: "
         "shift_jis' " +
             kUnknownCharset},
        {"; An author's", "BveTs Plugin Parameters, 1.00:shift_jis\n; An author's", "", 1,
         "PluginParameters.txt:1: error: the header line 'BveTs Plugin Parameters, "
         "1.00:shift_jis' " +
             kUnknownCharset},
        {"", "", "BveTs Table 1.00:nosuchset\n0,0\n50,25\n", 1,
         "PluginParameters.txt:10: error: the stop-pattern table 'ats\\pattern.csv' cannot be "
         "read: ats/pattern.csv:1: the header line 'BveTs Table 1.00:nosuchset' " +
             kUnknownCharset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Finding);
        AuthorFolder folder(c.From, c.To, c.Table);
        HostTestCommand r = Atshost({"check", folder.Plugin()});
        EXPECT_EQ(r.Status, c.Status) << r.Out << r.Err;
        EXPECT_THAT(r.Out, HasSubstr("\n" + c.Finding)) << r.Out;
        // A warning fails only with --strict.
        if (c.Status == 0 && c.Finding.find(": warning: ") != std::string::npos) {
            EXPECT_EQ(Atshost({"check", folder.Plugin(), "--strict"}).Status,
                      HostCommand::CheckFailed);
        }
    }
}

TEST(AuthorFolderTest, CheckReportsAFaultThatThePluginAlsoReportsOnce) {
    AuthorFolder folder("Long = 3", "Long = three");
    HostTestCommand r = Atshost({"check", folder.Plugin()});
    // The file check's message, with the plug-in's own line under it, and no second report.
    EXPECT_THAT(r.Out, HasSubstr("'Long = three' is not a whole number; Miravel stops at Load and "
                                 "brakes: write a beacon number, for example 'Long = 0'\n"
                                 "    the plug-in reports: Load: "));
    EXPECT_THAT(r.Out, Not(HasSubstr("\nplug-in: error: ")));
    EXPECT_THAT(r.Out, HasSubstr("\nresult: 1 error, 0 warnings\n"));
    // Given as the only argument, as when the DLL is dropped on atshost.exe, the plug-in is
    // checked.
    EXPECT_TRUE(HostCommand::IsDroppedFile({folder.Plugin()}));
    EXPECT_EQ(Atshost({folder.Plugin()}).Out, r.Out);
}

TEST(AuthorFolderTest, CheckKnowsMiravelWithoutItsSettingsFileAndSaysWhatIsMissing) {
    std::string root = HostTestPaths::NewFolder();
    std::string plugin = HostTestPaths::Join(root, "Protection.dll");
    ASSERT_TRUE(PlatformFolder::Copy(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN), plugin));
    HostTestCommand r = Atshost({"check", plugin});
    EXPECT_EQ(r.Status, HostCommand::CheckFailed);
    EXPECT_THAT(r.Out, HasSubstr("\nsettings checked as Miravel's: "));
    EXPECT_THAT(r.Out, HasSubstr("\nPluginParameters.txt: error: not in the plug-in's folder; "
                                 "Miravel needs it"));
    EXPECT_THAT(r.Out, HasSubstr("\n    the plug-in reports: Continue running: "));
    PlatformFolder::RemoveTree(root);
}

#if defined(HOST_KORVANE_PLUGIN)
TEST(AuthorFolderTest, CheckFindsTheMistakesOfKorvanesSettings) {
    struct Case {
        std::string Ini;
        int Status;
        std::string Finding;
    } cases[] = {
        {"[DATA]\nPowerPanel=10\nBrakePanel=11\nNotchLag=300\n", 0, "result: clean"},
        {"[DATA]\nPowerPanel=forty\n", 1,
         "Korvane.ini:2: error: 'PowerPanel=forty' is not a whole number; the platform reads it "
         "as 0"},
        {"[DATA]\nNotchLag=-5\n", 1,
         "Korvane.ini:2: error: 'NotchLag=-5': the lag cannot be negative"},
        {"; notch indicator\n[DATA]\nPowerPanle=10\n", 0,
         "Korvane.ini:3: warning: 'PowerPanle' is not read by Korvane, so it changes nothing; "
         "did you mean 'PowerPanel'?"},
        {"[DATA]\nPowerPanel=10\nBrakePanel=10\n", 1,
         "Korvane.ini:3: error: 'BrakePanel' uses panel slot 10, as 'PowerPanel' (line 2) does"},
        {"", 0, "Korvane.ini: warning: not in the plug-in's folder; Korvane creates it"},
        // A byte order mark right before [DATA] hides the section from Windows; one line lower
        // it hides nothing (the samples' Korvane.ini has its comments above [DATA]).
        {"\xEF\xBB\xBF[DATA]\nPowerPanel=10\n", 1,
         "Korvane.ini:1: error: the file begins with a byte order mark right before [DATA]"},
        {"\xEF\xBB\xBF; notch indicator\n[DATA]\nPowerPanel=10\n", 0, "result: clean"},
        // The platform's functions know no header line: a first line that would be one to
        // Miravel's reader, naming no set it knows, is a line like any other here.
        {"; notch indicator, version 1.0: first\n[DATA]\nPowerPanel=10\n", 0, "result: clean"},
        {"; version 2:nosuchset\n[DATA]\nPowerPanle=10\n", 0,
         "Korvane.ini:3: warning: 'PowerPanle' is not read by Korvane, so it changes nothing; "
         "did you mean 'PowerPanel'?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Finding);
        std::string root = HostTestPaths::NewFolder();
        std::string plugin = HostTestPaths::Join(root, "Korvane.dll");
        ASSERT_TRUE(PlatformFolder::Copy(HostTestPaths::Local(HOST_KORVANE_PLUGIN), plugin));
        if (!c.Ini.empty()) {
            ASSERT_TRUE(PlatformFolder::WriteFile(HostTestPaths::Join(root, "Korvane.ini"), c.Ini));
        }
        HostTestCommand r = Atshost({"check", plugin});
        EXPECT_EQ(r.Status, c.Status) << r.Out << r.Err;
        EXPECT_THAT(r.Out, HasSubstr("\n" + c.Finding)) << r.Out;
        PlatformFolder::RemoveTree(root);
    }
}
#endif

}  // namespace

#if defined(HOST_KORVANE_PLUGIN) && defined(HOST_MOTOR_SOUND_PLUGIN)
// The readme's layout: Korvane beside Miravel (and a peer plug-in), one shared folder.
class SharedFolder {
  public:
    SharedFolder() : _root(HostTestPaths::NewFolder()) {
        Copy(HOST_MIRAVEL_PLUGIN, "Miravel.dll");
        Copy(HOST_KORVANE_PLUGIN, "Korvane.dll");
        Copy(HOST_MOTOR_SOUND_PLUGIN, "MotorSound.dll");
        Write("PluginParameters.txt",
              "[Miravel.dll]\r\nStStopPatternTablePath = pattern.csv\r\n[ats.dll]\r\n"
              "StStopPatternTablePath = pattern.csv\r\n");
        Write("pattern.csv", "0,0\r\n100,45\r\n");
        Write("Korvane.ini", "[DATA]\r\nPowerPanel=10\r\nBrakePanel=11\r\nNotchLag=forty\r\n");
    }
    ~SharedFolder() { PlatformFolder::RemoveTree(_root); }

    void Copy(const char* from, const std::string& name) {
        EXPECT_TRUE(PlatformFolder::Copy(HostTestPaths::Local(from), Path(name)));
    }
    void Write(const std::string& name, const std::string& bytes) {
        EXPECT_TRUE(PlatformFolder::WriteFile(Path(name), bytes));
    }
    std::string Path(const std::string& name) const { return HostTestPaths::Join(_root, name); }
    const std::string& Root() const { return _root; }

  private:
    std::string _root;
};

TEST(AuthorFolderTest, EachPluginIsCheckedByWhatItIsNotByTheFilesBesideIt) {
    SharedFolder folder;
    // Korvane beside Miravel's settings: Korvane's file is checked, Miravel's is not judged.
    HostTestCommand r = Atshost({"check", folder.Path("Korvane.dll")});
    EXPECT_EQ(r.Status, HostCommand::CheckFailed) << r.Out;
    EXPECT_THAT(r.Out, HasSubstr("\nsettings checked as Korvane's: Korvane.ini\n"));
    EXPECT_THAT(r.Out, HasSubstr("\nKorvane.ini:4: error: 'NotchLag=forty' is not a whole number"));
    EXPECT_THAT(r.Out, Not(HasSubstr("[Korvane.dll]")));
    // The header lists as its settings what each plug-in reads; the rest are other files.
    auto listed = [](const std::string& out, const std::string& name) {
        return out.find("\nsettings: " + name + " ") != std::string::npos;
    };
    EXPECT_TRUE(listed(r.Out, "Korvane.ini")) << r.Out;
    EXPECT_FALSE(listed(r.Out, "PluginParameters.txt")) << r.Out;
    EXPECT_FALSE(listed(r.Out, "pattern.csv")) << r.Out;
    EXPECT_THAT(r.Out, HasSubstr("(the plug-in, its settings and 4 other files)"));
    // A run's header likewise, before any frame (by the library itself).
    HostTestCommand run = Atshost({"run", folder.Path("Korvane.dll"), "--quiet"});
    EXPECT_TRUE(listed(run.Out, "Korvane.ini")) << run.Out;
    EXPECT_FALSE(listed(run.Out, "PluginParameters.txt")) << run.Out;
    EXPECT_FALSE(listed(run.Out, "pattern.csv")) << run.Out;
    // Miravel beside Korvane.ini, and Miravel renamed: Miravel's check, in its own section.
    r = Atshost({"check", folder.Path("Miravel.dll")});
    EXPECT_EQ(r.Status, HostCommand::Ok) << r.Out;
    EXPECT_THAT(r.Out, HasSubstr("\nsettings checked as Miravel's: "));
    EXPECT_TRUE(listed(r.Out, "PluginParameters.txt")) << r.Out;
    EXPECT_TRUE(listed(r.Out, "pattern.csv")) << r.Out;
    EXPECT_FALSE(listed(r.Out, "Korvane.ini")) << r.Out;
    run = Atshost({"run", folder.Path("Miravel.dll"), "--quiet"});
    EXPECT_TRUE(listed(run.Out, "pattern.csv")) << run.Out;
    EXPECT_FALSE(listed(run.Out, "Korvane.ini")) << run.Out;
    folder.Copy(HOST_MIRAVEL_PLUGIN, "ats.dll");
    r = Atshost({"check", folder.Path("ats.dll")});
    EXPECT_EQ(r.Status, HostCommand::Ok) << r.Out;
    EXPECT_THAT(r.Out, HasSubstr("\nsettings checked as Miravel's: "));
    // A peer plug-in beside both gets the load check only.
    r = Atshost({"check", folder.Path("MotorSound.dll")});
    EXPECT_THAT(r.Out, HasSubstr("\nsettings not checked: "));
    EXPECT_THAT(r.Out, Not(HasSubstr("PluginParameters.txt: error")));
    // What it reads is not known: every settings file of the folder is listed.
    for (const char* name : {"Korvane.ini", "PluginParameters.txt", "pattern.csv"})
        EXPECT_TRUE(listed(r.Out, name)) << name << "\n" << r.Out;
}

TEST(AuthorFolderTest, AFolderIsCheckedPluginByPluginWithTheWorstStatus) {
    SharedFolder folder;
    folder.Copy(HOST_NO_ELAPSE_PLUGIN, "NoElapse.dll");
    HostTestCommand r = Atshost({"check", folder.Root()});
    EXPECT_EQ(r.Status, HostCommand::CheckFailed) << r.Out << r.Err;
    // Each under its own heading, in name order, by its own rules.
    for (const char* heading : {"== Korvane.dll ==\n", "== Miravel.dll ==\n",
                                "== MotorSound.dll ==\n", "== NoElapse.dll ==\nskipped: "}) {
        EXPECT_THAT(r.Out, HasSubstr(heading));
    }
    EXPECT_LT(r.Out.find("== Korvane.dll =="), r.Out.find("== Miravel.dll =="));
    EXPECT_THAT(r.Out, HasSubstr("settings checked as Korvane's: Korvane.ini"));
    EXPECT_THAT(r.Out, HasSubstr("settings checked as Miravel's: "));
    // Dropped on atshost.exe, the same.
    EXPECT_TRUE(HostCommand::IsDroppedFile({folder.Root()}));
    EXPECT_EQ(Atshost({folder.Root()}).Out, r.Out);
    // A file that is no library at all is listed and skipped too.
    folder.Write("Broken.dll", "this is no library");
    r = Atshost({"check", folder.Root()});
    EXPECT_EQ(r.Status, HostCommand::CheckFailed);
    EXPECT_THAT(r.Out, HasSubstr("== Broken.dll ==\nskipped: "));
    // A folder without plug-ins says so.
    std::string empty = HostTestPaths::NewFolder();
    r = Atshost({"check", empty});
    EXPECT_EQ(r.Status, HostCommand::PluginError);
    EXPECT_THAT(r.Err, HasSubstr("holds no plug-in (.dll file)"));
    PlatformFolder::RemoveTree(empty);
}
#endif
