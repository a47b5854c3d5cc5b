// An author's own vehicle folder, run through atshost as the author would: the settings beside
// the plug-in are what runs, and every mistake in them ends in FAILED and a status that says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/host_command.h"
#include "host/host_test_command.h"
#include "host/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;

const std::string kTestData = HostTestPaths::Local(HOST_TESTDATA_DIR);
const std::string kScenario = HostTestPaths::Join(kTestData, "author-approach.txt");

std::string Read(const std::string& path) {
    return PlatformFolder::ReadFile(path).value_or("");
}

// A copy of the fixture folder (moved slots, the long beacon on number 3, the table in ats/)
// holding Miravel, with `from` replaced by `to` in its PluginParameters.txt.
class AuthorFolder {
  public:
    AuthorFolder(const std::string& from = "", const std::string& to = "")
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
        _plugin = Path("Miravel.dll");
        EXPECT_TRUE(PlatformFolder::Copy(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN), _plugin));
    }
    ~AuthorFolder() { PlatformFolder::RemoveTree(_root); }

    std::string Path(const std::string& name) const { return HostTestPaths::Join(_root, name); }
    const std::string& Plugin() const { return _plugin; }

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
    // The lamps show on panel slots 30 and 31, in the timeline and in the CSV.
    EXPECT_THAT(r.Out, HasSubstr("panel 30 = 1"));
    EXPECT_THAT(r.Out, HasSubstr("panel 30 = 0, panel 31 = 1, sound 1 = loop, sound 5 = loop"));
    std::string table = Read(csv);
    EXPECT_THAT(table.substr(0, table.find('\n')), HasSubstr(",panel_30,panel_31,"));

    // The built-in default scenario's samples fill in only what the folder lacks.
    r = Atshost({"run", folder.Plugin(), "--quiet"});
    EXPECT_THAT(r.Out, HasSubstr("settings: PluginParameters.txt  from the plug-in's folder\n"));
    EXPECT_THAT(r.Out, HasSubstr("settings: StopPattern.txt       built-in sample"));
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
        if (c.Status != 0) {
            EXPECT_EQ(r.Status, c.Status);
        } else {
            EXPECT_NE(r.Status, HostCommand::Ok);
        }
    }
}

}  // namespace
