#include "host/commands/suite_files.h"

#include <gtest/gtest.h>

#include "host/messages/messages.h"
#include "host/tests/host_sandbox.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

std::string Scenario() {
    return PlatformFolder::ReadFile(HostTestPaths::Local(HOST_SAMPLES_DIR) +
                                    "/scenarios/sn-short-beacon.txt")
        .value_or("");
}

struct Seen {
    std::string Name;
    bool Runs;
    bool Problem;
    bool operator==(const Seen& o) const {
        return Name == o.Name && Runs == o.Runs && Problem == o.Problem;
    }
};
std::ostream& operator<<(std::ostream& s, const Seen& x) {
    return s << x.Name << (x.Runs ? " runs" : " skipped") << (x.Problem ? " (problem)" : "");
}

std::vector<Seen> Look(const std::vector<SuiteFiles::File>& files, const std::string& folder) {
    std::vector<Seen> seen;
    for (const SuiteFiles::File& f : files) {
        EXPECT_EQ(f.Path.rfind(folder, 0), 0u) << f.Path;
        seen.push_back({f.Path.substr(folder.size() + 1), f.Runs, !f.Problem.empty()});
    }
    return seen;
}

// A folder of mixed files: the scenarios run, and so does one that starts as a scenario but has
// a mistake further down; settings files, notes, an empty file and one of comments only are
// skipped; a folder inside is not entered; all in file-name order, letter case aside.
TEST(SuiteFilesTest, AFolderRunsItsScenariosAndSkipsTheRestInFileNameOrder) {
    Messages::Scope english(MessageLanguage::English);
    HostSandbox box;
    const std::string scenario = Scenario();
    ASSERT_FALSE(scenario.empty());
    box.Write("v/b.txt", scenario);
    box.Write("v/A-first.txt", scenario);
    box.Write("v/停止.txt", scenario);
    box.Write("v/broken.txt", "# a mistake on line 3\ntitle x\nvehicle brake-notches=fast\n");
    box.Write("v/README.md", "# My train\n\nRun the scenarios with atshost.\n");
    box.Write("v/PluginParameters.txt", "[Miravel.dll]\nAtsSWhiteLamp = 0\n");
    box.Write("v/empty.txt", "");
    box.Write("v/comments.txt", "# nothing but comments\n#title x\n");
    box.Write("v/quote.txt", "\"title x\n");
    box.Write("v/utf16.txt",
              std::string("\xFF\xFE", 2) + std::string("t\0i\0t\0l\0e\0 \0x\0\n\0", 16));
    box.Write("v/sub/c.txt", scenario);
    std::string problem;
    const std::optional<std::vector<SuiteFiles::File>> files =
        SuiteFiles::Gather({box.Path("v")}, problem);
    ASSERT_TRUE(files) << problem;
    const std::vector<Seen> expected = {
        {"A-first.txt", true, false}, {"b.txt", true, false},
        {"broken.txt", true, false},  {"comments.txt", false, false},
        {"empty.txt", false, false},  {"PluginParameters.txt", false, false},
        {"quote.txt", false, false},  {"README.md", false, false},
        {"utf16.txt", true, false},   {"停止.txt", true, false},
    };
    EXPECT_EQ(Look(*files, box.Path("v")), expected);
}

// Files named on the command line always run (the run says what is wrong), each file once
// however it was named; a name that is nothing stops the suite before it starts.
TEST(SuiteFilesTest, NamedFilesRunOnceAndAMissingOneIsRefused) {
    Messages::Scope english(MessageLanguage::English);
    HostSandbox box;
    box.Write("v/b.txt", Scenario());
    box.Write("v/README.md", "notes\n");
    std::string problem;
    const std::string folder = box.Path("v");
    const char sep = PlatformFolder::Separator();
    std::optional<std::vector<SuiteFiles::File>> files = SuiteFiles::Gather(
        {folder + sep + "README.md", folder, folder + sep + "b.txt", folder + sep}, problem);
    ASSERT_TRUE(files) << problem;
    EXPECT_EQ(Look(*files, folder),
              (std::vector<Seen>{{"b.txt", true, false}, {"README.md", true, false}}));
    EXPECT_FALSE(SuiteFiles::Gather({folder, box.Path("nope")}, problem));
    EXPECT_EQ(problem, box.Path("nope") + ": no such file or folder");
}

// A file larger than any scenario is skipped unread: one on the bound is read (and runs), one
// byte more is skipped.
TEST(SuiteFilesTest, AFileOverTheLargestScenarioIsSkippedUnread) {
    HostSandbox box;
    std::string scenario = Scenario();
    scenario += "#";
    scenario.resize(SuiteFiles::kLargest, '#');
    box.Write("v/at.txt", scenario);
    box.Write("v/over.txt", scenario + "#");
    std::string problem;
    const std::optional<std::vector<SuiteFiles::File>> files =
        SuiteFiles::Gather({box.Path("v")}, problem);
    ASSERT_TRUE(files) << problem;
    EXPECT_EQ(Look(*files, box.Path("v")),
              (std::vector<Seen>{{"at.txt", true, false}, {"over.txt", false, false}}));
}

}  // namespace
