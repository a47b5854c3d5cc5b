// Vehicle folders from other people's machines: names that hold a backslash, links to devices,
// FIFOs and the system's locations, links back up a tree, special files, deep trees, files a
// setting names outside the plug-in's folder in every encoding the plug-in reads. Each case runs
// in a sandbox whose listing must be the same after the copy is gone as before it was made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "host/messages/messages.h"
#include "host/run/plugin_library.h"
#include "host/run/vehicle_folder.h"
#include "host/tests/host_sandbox.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using testing::HasSubstr;

// Each fixture copies this one plug-in file into its own sandbox, so no case touches the original.
const std::string kPlugin = HostTestPaths::Local(HOST_TEST_PLUGIN);

// A sandbox with the plug-in in `veh/Train` and its settings naming the table `ats\a.csv`.
class Fixture {
  public:
    // The listing is taken last, once the plug-in and all files are in place. A test that adds,
    // replaces or links files afterwards must take `before` again ahead of the copy, or its own
    // changes would show up as a difference at the end.
    Fixture() {
        box.Write("veh/Train/PluginParameters.txt",
                  "[Plugin.dll]\nStStopPatternTablePath = ats\\a.csv\n");
        box.Write("veh/Train/ats/a.csv", "0,0\n");
        // Lies outside `veh`, where nothing in the fixture's settings leads. Its text lets a test
        // tell whether something wrote over it.
        box.Write("outside/victim.txt", "untouched");
        PlatformFolder::Copy(kPlugin, Plugin());
        before = HostSandbox::Listing(box.Root());
    }
    std::string Plugin() const { return box.Path("veh/Train/Plugin.dll"); }
    // Call this with '/' between the names of `relative`; only that character is turned into the
    // platform's separator, and every other one is kept. The start is VehiclePath(), not Root(),
    // because the plug-in's folder lies deeper in the copy when outside folders are mirrored.
    std::string In(const VehicleFolder& folder, const std::string& relative) const {
        std::string path = folder.VehiclePath() + PlatformFolder::Separator();
        for (char c : relative) path += c == '/' ? PlatformFolder::Separator() : c;
        return path;
    }
    // After the folder is gone: the sandbox as it was, its temporary folder empty again.
    void ExpectNothingChanged() const {
        // Holds only once every VehicleFolder of the test is destroyed, which is why the tests
        // build theirs in an inner block. While one lives, its temporary folder is still listed
        // here.
        EXPECT_EQ(HostSandbox::Listing(box.Temp()), "");
        EXPECT_EQ(HostSandbox::Listing(box.Root()), before);
    }
    // The copy is refused with a message holding every one of `words`; nothing is left.
    void ExpectRefused(const std::vector<std::string>& words) {
        // Taken again here because callers add their links, FIFOs or settings after the fixture
        // was built; those belong to the state that must survive.
        before = HostSandbox::Listing(box.Root());
        try {
            // No destructor runs for an object whose constructor throws, so the check after the
            // catch tests that the constructor itself leaves nothing behind.
            VehicleFolder folder(Plugin(), {});
            ADD_FAILURE() << "the copy was made";
        } catch (const HostPluginLoadError& e) {
            // Each word is looked for on its own, so the order of `words` does not matter. Another
            // type of exception is not caught here and fails the test.
            for (const std::string& word : words) EXPECT_THAT(e.what(), HasSubstr(word));
        }
        ExpectNothingChanged();
    }

    HostSandbox box;
    std::string before;
};

// The plain case: the setting `ats\a.csv` starts in the subfolder `ats`, so that subfolder is
// planned whole and the table arrives under the same relative path.
TEST(VehicleFolderHostileTest, CopiesTheTableAndLeavesTheSandboxAsItWas) {
    Fixture f;
    {
        VehicleFolder folder(f.Plugin(), {});
        EXPECT_EQ(PlatformFolder::ReadFile(f.In(folder, "ats/a.csv")), "0,0\n");
        // rfind with position 0 can only match at the start, so the result is 0 exactly when the
        // temporary folder's path is a prefix of the root.
        EXPECT_EQ(folder.Root().rfind(f.box.Temp(), 0), 0u);
        // "atshost-" and six letters, and the separator before them: short, as every character
        // there is one less for the vehicle's paths below Windows' 260.
        EXPECT_EQ(folder.Root().size() - f.box.Temp().size(), 15u) << folder.Root();
        EXPECT_TRUE(folder.Warnings().empty());
    }
    f.ExpectNothingChanged();
}

#ifndef _WIN32
// Only where a backslash is an ordinary character can such a file exist. One lies directly in the
// plug-in's folder and one in `ats`, since the first is planned by name and the second with its
// whole subfolder.
TEST(VehicleFolderHostileTest, ANameWithBackslashesIsOneNameInsideTheCopy) {
    Fixture f;
    // Split at its backslashes, this name would lead from `veh/Train/ats` three folders up to the
    // sandbox's root, and from there to the fixture's `outside/victim.txt`.
    const std::string evil = "..\\..\\..\\outside\\victim.txt";
    for (const char* where : {"veh/Train/", "veh/Train/ats/"}) {
        f.box.Write(std::string(where) + evil, "overwritten");
    }
    f.before = HostSandbox::Listing(f.box.Root());
    {
        VehicleFolder folder(f.Plugin(), {});
        EXPECT_EQ(PlatformFolder::ReadFile(folder.VehiclePath() + "/" + evil), "overwritten");
        EXPECT_EQ(PlatformFolder::ReadFile(folder.VehiclePath() + "/ats/" + evil), "overwritten");
    }
    EXPECT_EQ(PlatformFolder::ReadFile(f.box.Path("outside/victim.txt")), "untouched");
    f.ExpectNothingChanged();
}

// A forbidden target behind a link refuses the whole copy, whereas a FIFO or socket lying in the
// folder itself is only left out with a warning.
TEST(VehicleFolderHostileTest, ALinkToAnythingButAFileOrFolderIsRefusedAndNamed) {
    struct Case {
        const char* Target;
        std::vector<std::string> Words;
    };
    // The two kinds of refusal need different targets: the /dev entries are caught by their type,
    // while /proc/self/pagemap looks like a regular file and /proc/self/root leads to a folder, so
    // only their location gives them away.
    const std::vector<Case> cases = {
        {"/dev/null", {"The link ", "a.csv", "/dev/null", "a character device"}},
        {"/proc/self/pagemap", {"The link ", "/proc/", "a location of the system"}},
        {"/proc/self/root", {"The link ", "a location of the system"}},
        {"/dev/zero", {"The link ", "a character device"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        // symlink fails when the name exists already, so the table has to go first.
        PlatformFolder::RemoveTree(f.box.Path("veh/Train/ats/a.csv"));
        ASSERT_EQ(symlink(c.Target, f.box.Path("veh/Train/ats/a.csv").c_str()), 0);
        SCOPED_TRACE(c.Target);
        f.ExpectRefused(c.Words);
    }
    // A FIFO (no writer: a read would wait for ever) and a socket behind links.
    Fixture f;
    ASSERT_EQ(mkfifo(f.box.Path("outside/fifo").c_str(), 0600), 0);
    // The settings name only `a.csv`, yet this link counts too, because the subfolder `ats` is
    // copied with everything in it.
    ASSERT_EQ(
        symlink(f.box.Path("outside/fifo").c_str(), f.box.Path("veh/Train/ats/b.csv").c_str()), 0);
    f.ExpectRefused({"The link ", "b.csv", "a FIFO"});
}

// All four links lead to `ats` itself, which is being copied when they are met. Each is left out
// with a warning, and the link to a file beside them is copied as a file.
TEST(VehicleFolderHostileTest, LinksThatLeadBackUpEndAtOnceAndEachFolderIsCopiedOnce) {
    Fixture f;
    f.box.Write("veh/Train/ats/deeper/b.csv", "b");
    for (const char* name : {"ats/x", "ats/y", "ats/z", "ats/deeper/up"}) {
        ASSERT_EQ(symlink(f.box.Path("veh/Train/ats").c_str(),
                          f.box.Path(std::string("veh/Train/") + name).c_str()),
                  0);
    }
    // A link to a file is followed, to a folder copied once, however many lead to it.
    ASSERT_EQ(symlink("a.csv", f.box.Path("veh/Train/ats/same.csv").c_str()), 0);
    f.before = HostSandbox::Listing(f.box.Root());
    auto start = std::chrono::steady_clock::now();
    {
        VehicleFolder folder(f.Plugin(), {});
        // The depth bound alone would not keep this quick: following x, y and z on every level
        // gives 3^15, over 14 million, folders at level 16.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(PlatformFolder::ReadFile(f.In(folder, "ats/same.csv")), "0,0\n");
        EXPECT_EQ(PlatformFolder::ReadFile(f.In(folder, "ats/deeper/b.csv")), "b");
        // The link is left out altogether; no empty folder stands in its place.
        EXPECT_FALSE(PlatformFolder::IsFolder(f.In(folder, "ats/x")));
        // One warning for each of x, y, z and deeper/up, none for same.csv. An ASSERT, as the next
        // line reads the first element.
        ASSERT_EQ(folder.Warnings().size(), 4u);
        EXPECT_THAT(folder.Warnings()[0], HasSubstr("leads back to a folder copied already"));
    }
    f.ExpectNothingChanged();
}

// Opening a FIFO for reading blocks until a writer comes, and none ever does here. `pipe.txt` has
// a settings extension besides, so it would be read for paths if it got into the plan.
TEST(VehicleFolderHostileTest, SpecialFilesAreLeftOutWithAWordNeverOpened) {
    Fixture f;
    ASSERT_EQ(mkfifo(f.box.Path("veh/Train/pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(f.box.Path("veh/Train/ats/pipe.csv").c_str(), 0600), 0);
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = f.box.Path("veh/Train/ats/s");
    // sun_path is a short fixed array. Strictly less leaves room for the ending zero, which the
    // copy below does not write; it comes from the zeroed `address`.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // It is bind that creates the socket's file in the folder; socket() alone makes only a
    // descriptor.
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A link to nothing is no refusal either: it gets a warning, and the rest of the folder is
    // copied.
    ASSERT_EQ(symlink("nowhere", f.box.Path("veh/Train/ats/dangling.csv").c_str()), 0);
    f.before = HostSandbox::Listing(f.box.Root());
    {
        VehicleFolder folder(f.Plugin(), {});
        std::string warnings;
        for (const std::string& w : folder.Warnings()) warnings += w + "\n";
        EXPECT_THAT(warnings, HasSubstr("pipe.txt is a FIFO (named pipe), not a file"));
        EXPECT_THAT(warnings, HasSubstr("pipe.csv is a FIFO (named pipe), not a file"));
        EXPECT_THAT(warnings, HasSubstr("s is a socket, not a file"));
        EXPECT_THAT(warnings, HasSubstr("dangling.csv leads to nowhere, which does not exist"));
        EXPECT_EQ(PlatformFolder::ReadFile(f.In(folder, "ats/a.csv")), "0,0\n");
    }
    // Closing the descriptor does not delete the socket's file, so the sandbox still matches its
    // listing.
    close(s);
    f.ExpectNothingChanged();
}
#endif

TEST(VehicleFolderHostileTest, FoldersDeeperThanSixteenLevelsAreLeftOutWithAWarning) {
    Fixture f;
    std::string deep = "veh/Train/ats";
    // ats is level 1; levels 2 to 16 are copied, 17 is left out.
    for (int level = 2; level <= 17; ++level) {
        deep += "/d";
        // Each file holds the number of its level, so the content read back proves how deep the
        // copy went.
        f.box.Write(deep + "/f.txt", std::to_string(level));
    }
    f.before = HostSandbox::Listing(f.box.Root());
    {
        VehicleFolder folder(f.Plugin(), {});
        std::string path = "ats";
        // Adds fifteen folders to `ats`, level 1, and so ends at level 16, the deepest one copied.
        for (int level = 2; level <= 16; ++level) path += "/d";
        EXPECT_EQ(PlatformFolder::ReadFile(f.In(folder, path + "/f.txt")), "16");
        EXPECT_FALSE(PlatformFolder::IsFolder(f.In(folder, path + "/d")));
        ASSERT_EQ(folder.Warnings().size(), 1u);
        EXPECT_THAT(folder.Warnings()[0], HasSubstr("lies 17 folders below the plug-in's folder"));
    }
    f.ExpectNothingChanged();
}

// Files that a setting names outside the plug-in's folder, in each encoding the plug-in reads.
TEST(VehicleFolderHostileTest, FindsFilesNamedOutsideInEveryEncodingAndMirrorsTheirFolders) {
    // 共通 in UTF-8 and 表 (its second byte in Shift_JIS is a backslash).
    const std::string common = "\xE5\x85\xB1\xE9\x80\x9A";
    const std::string table = "\xE8\xA1\xA8";
    const std::string line =
        "[Plugin.dll]\r\nStStopPatternTablePath = ..\\" + common + "\\pattern.csv\r\n";
    // Puts the byte order mark in front and widens each character with a zero byte, which is right
    // for ASCII alone: 'A' becomes 00 41 in big-endian and 41 00 in little-endian order. The
    // braces matter: they make a string of two characters, where parentheses would be taken as a
    // count and a character.
    auto utf16 = [](const std::string& ascii, bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    struct Case {
        const char* What;
        std::string Settings;
        std::string Folder;  // the outside folder's name
    };
    // In the Shift_JIS cases the folder's name is the bytes 95 5C, and 5C alone is a backslash:
    // the text must be decoded before it is split into names. Without a header the bytes
    // themselves must tell, as 95 cannot begin a character in UTF-8.
    const std::vector<Case> cases = {
        {"UTF-8", line, common},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + line, common},
        {"UTF-16 LE",
         utf16("[Plugin.dll]\r\nStStopPatternTablePath = ..\\shared\\pattern.csv\r\n", false),
         "shared"},
        {"UTF-16 BE",
         utf16("[Plugin.dll]\r\nStStopPatternTablePath = ..\\shared\\pattern.csv\r\n", true),
         "shared"},
        {"Shift_JIS named in the header",
         "BveTs Parameters 1.00:shift_jis\r\n[Plugin.dll]\r\nStStopPatternTablePath = ..\\"
         "\x95\x5C\\pattern.csv\r\n",
         table},
        {"Shift_JIS without a header",
         "[Plugin.dll]\r\nStStopPatternTablePath = ..\\\x95\x5C\\pattern.csv ; \x83\x7C\r\n",
         table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Fixture f;
        // Replaces the fixture's settings, so nothing names `ats` any more; that is why its table
        // must be absent from the copy below.
        f.box.Write("veh/Train/PluginParameters.txt", c.Settings);
        f.box.Write("veh/" + c.Folder + "/pattern.csv", "0,25\n");
        f.box.Write("veh/" + c.Folder + "/unrelated.csv", "not named");
        f.before = HostSandbox::Listing(f.box.Root());
        {
            VehicleFolder folder(f.Plugin(), {});
            const char sep = PlatformFolder::Separator();
            const std::string mirror = folder.Root() + sep + "vehicle";
            // `veh/Train` and the named folder beside it meet in `veh`, which becomes `vehicle` in
            // the copy. Train therefore lies one folder below it, and `..\` leads to the same
            // neighbour as in the original.
            EXPECT_EQ(folder.VehiclePath(), mirror + sep + "Train");
            EXPECT_TRUE(PlatformFolder::IsFile(folder.PluginPath()));
            EXPECT_EQ(PlatformFolder::ReadFile(mirror + sep + c.Folder + sep + "pattern.csv"),
                      "0,25\n");
            EXPECT_FALSE(PlatformFolder::IsFile(mirror + sep + c.Folder + sep + "unrelated.csv"));
            EXPECT_EQ(PlatformFolder::ReadFile(f.In(folder, "ats/a.csv")), std::nullopt);
            bool listed = false;
            // A file from outside is listed by its path from the plug-in's folder, so its name
            // starts with "../".
            for (const VehicleFileNote& note : folder.Settings())
                listed = listed || note.Name == "../" + c.Folder + "/pattern.csv";
            EXPECT_TRUE(listed);
        }
        f.ExpectNothingChanged();
    }
}

// Four settings, four outcomes: a file is copied and read in turn, a folder and an absolute path
// each give a warning, and a path that leads nowhere is passed over.
TEST(VehicleFolderHostileTest, OutsideOnlyNamedFilesAndTheFilesTheyNameAreCopied) {
    Fixture f;
    f.box.Write("veh/Train/PluginParameters.txt",
                "[Plugin.dll]\nStStopPatternTablePath = ..\\common\\motor.txt\n"
                "Shared = ../common\nWhere = C:\\vehicles\\x.csv\nGone = ..\\none\\x.csv\n");
    // A file named outside names another, relative to the plug-in's folder as the plug-in
    // reads every path.
    f.box.Write("veh/common/motor.txt", "Curve = ..\\..\\sounds\\curve.csv\n");
    // Reached only through motor.txt: the plan is walked by index while it grows, so a file added
    // on the way is scanned as well.
    f.box.Write("sounds/curve.csv", "1,2\n");
    f.box.Write("veh/common/other.txt", "not named");
    f.before = HostSandbox::Listing(f.box.Root());
    {
        VehicleFolder folder(f.Plugin(), {});
        const char sep = PlatformFolder::Separator();
        // The common ancestor is the sandbox itself: veh/Train, veh/common and sounds below it.
        const std::string mirror = folder.Root() + sep + "vehicle";
        EXPECT_EQ(folder.VehiclePath(), mirror + sep + "veh" + sep + "Train");
        EXPECT_TRUE(
            PlatformFolder::IsFile(mirror + sep + "veh" + sep + "common" + sep + "motor.txt"));
        EXPECT_EQ(PlatformFolder::ReadFile(mirror + sep + "sounds" + sep + "curve.csv"), "1,2\n");
        EXPECT_FALSE(
            PlatformFolder::IsFile(mirror + sep + "veh" + sep + "common" + sep + "other.txt"));
        std::string warnings;
        for (const std::string& w : folder.Warnings()) warnings += w + "\n";
        // The number after the name is the line in the settings file, counted from 1 with the
        // section header as the first.
        EXPECT_THAT(warnings, HasSubstr("PluginParameters.txt:3: '../common' names the folder"));
        EXPECT_THAT(warnings, HasSubstr("never a whole folder"));
        EXPECT_THAT(warnings,
                    HasSubstr("PluginParameters.txt:4: 'C:\\vehicles\\x.csv' is an absolute path"));
        // The missing file is the plug-in's to report, so the copy says nothing about it.
        EXPECT_THAT(warnings, testing::Not(HasSubstr("none")));
    }
    f.ExpectNothingChanged();
}

#ifndef _WIN32
TEST(VehicleFolderHostileTest, ASettingThatNamesTheSystemsLocationsIsRefused) {
    Fixture f;
    std::string up;
    // Forty steps up are more than the sandbox is deep. Once no name is left to drop, further ".."
    // change nothing, so the path becomes /proc/self/environ wherever the sandbox lies.
    for (int i = 0; i < 40; ++i) up += "..\\";
    f.box.Write("veh/Train/PluginParameters.txt",
                "[Plugin.dll]\nStStopPatternTablePath = " + up + "proc\\self\\environ\n");
    f.ExpectRefused({"PluginParameters.txt:2", "/proc/", "a location of the system"});
    // The same fixture serves again, as the refusal before left nothing behind and ExpectRefused
    // takes a fresh listing.
    f.box.Write("veh/Train/PluginParameters.txt",
                "[Plugin.dll]\nStStopPatternTablePath = " + up + "dev\\null\n");
    f.ExpectRefused({"PluginParameters.txt:2", "is a character device"});
}

// The refusals and warnings of the copy are told in the author's language, with the paths and
// the numbers as in English.
TEST(VehicleFolderHostileTest, TheRefusalsAndWarningsAreInTheAuthorsLanguage) {
    // Declared first, so that every folder built in this test, refused or not, reports in
    // Japanese.
    Messages::Scope japanese(MessageLanguage::Japanese);
    struct Refusal {
        const char* Target;
        std::vector<std::string> Words;
    };
    const std::vector<Refusal> refusals = {
        {"/dev/null",
         {"リンク ", "a.csv の行き先 /dev/null はキャラクタデバイスです", "リンクか設定を消す"}},
        {"/proc/self/pagemap", {"リンク ", "/proc/", "はシステムの場所で", "何もコピーしません"}},
    };
    for (const Refusal& c : refusals) {
        Fixture f;
        PlatformFolder::RemoveTree(f.box.Path("veh/Train/ats/a.csv"));
        ASSERT_EQ(symlink(c.Target, f.box.Path("veh/Train/ats/a.csv").c_str()), 0);
        SCOPED_TRACE(c.Target);
        f.ExpectRefused(c.Words);
    }
    Fixture named;
    std::string up;
    for (int i = 0; i < 40; ++i) up += "..\\";
    named.box.Write("veh/Train/PluginParameters.txt",
                    "[Plugin.dll]\nStStopPatternTablePath = " + up + "dev\\null\n");
    // No link is involved here, so the message points to the file and line of the setting that
    // named the device.
    named.ExpectRefused({"（PluginParameters.txt:2 で指定）は"});

    Fixture f;
    ASSERT_EQ(mkfifo(f.box.Path("veh/Train/pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(symlink("nowhere", f.box.Path("veh/Train/ats/dangling.csv").c_str()), 0);
    std::string deep = "veh/Train/ats";
    // Only builds the path; the single file written at level 17 brings all the folders above it
    // into being.
    for (int level = 2; level <= 17; ++level) deep += "/d";
    f.box.Write(deep + "/f.txt", "17");
    f.box.Write("veh/Train/PluginParameters.txt",
                "[Plugin.dll]\nStStopPatternTablePath = ats\\a.csv\nTable = C:\\v\\x.csv\n");
    f.before = HostSandbox::Listing(f.box.Root());
    {
        VehicleFolder folder(f.Plugin(), {});
        std::string warnings;
        for (const std::string& w : folder.Warnings()) warnings += w + "\n";
        EXPECT_THAT(
            warnings,
            HasSubstr("pipe.txt はファイルではなくFIFO（名前付きパイプ）のため、コピーしません"));
        EXPECT_THAT(warnings,
                    HasSubstr("dangling.csv の行き先 nowhere は存在しないため、コピーしません"));
        EXPECT_THAT(warnings, HasSubstr("はプラグインのフォルダから 17 階層下にあります"));
        EXPECT_THAT(warnings, HasSubstr("16 階層まで"));
        EXPECT_THAT(warnings, HasSubstr("PluginParameters.txt:3: 'C:\\v\\x.csv' は絶対パスです"));
        // All warnings are joined in one text, so a single one still in English with this word
        // fails the test.
        EXPECT_THAT(warnings, testing::Not(HasSubstr("copy")));
    }
    f.ExpectNothingChanged();
}
#endif

}  // namespace
