// The profile functions, one set of cases for both implementations: under Wine they check the
// Windows functions (and so pin what our own must do), natively they check our own.
#include "platform/platform_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform_folder.h"
#include "platform/platform_test_folder.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// Set by main before the tests run. ModuleFileNameOfTheTestProgram also uses its address, as an
// address that lies inside this program.
std::string g_testDataFolder;

std::string TestData(const std::string& name) {
    return PlatformTestFolder::FromBuildPath(g_testDataFolder + "/" + name);
}

// The default -77 stands for "nothing found": text that holds no number gives 0, so the two
// outcomes stay apart in the tables below.
int32_t Read(const std::string& path, const char* section, const char* key,
             int32_t defaultValue = -77) {
    return PlatformProfile::ReadInt(section, key, defaultValue, path.c_str());
}

// A failed ASSERT leaves only this helper, not the test that called it; the test is marked failed
// and runs on.
void Write(const std::string& path, const char* section, const char* key, const char* value) {
    ASSERT_TRUE(PlatformProfile::WriteString(section, key, value, path.c_str())) << path;
}

struct ValueCase {
    const char* Text;
    // A number too large for 32 bits is expected to keep its low 32 bits: 4294967296 gives 0,
    // 2147483648 becomes the smallest int32_t, and 99999999999 less 23 times 4294967296 gives
    // 1215752191. Only a value left empty once blanks and quotes are gone falls back to the
    // default; other text without a number gives 0.
    int32_t Expected;
};

// What the Windows reader makes of a value text (default -77).
const ValueCase ValueCases[] = {
    {"12", 12},
    {"-12", -12},
    {"+12", 12},
    {" 12", 12},
    {"\t7", 7},
    {"12abc", 12},
    {"1 2", 1},
    {"1.5", 1},
    {"1e3", 1},
    {"abc", 0},
    {"- 5", 0},
    {"--5", 0},
    {";5", 0},
    {"", -77},
    {"   ", -77},
    {"\"\"", -77},
    {"0x1A", 26},
    {"0x1a", 26},
    {"0X1A", 0},
    {"0x", 0},
    {"0b101", 5},
    {"0o17", 15},
    {"017", 17},
    {"0xFFFFFFFF", -1},
    {"4294967295", -1},
    {"4294967296", 0},
    {"2147483648", -2147483647 - 1},
    {"-2147483648", -2147483647 - 1},
    {"99999999999", 1215752191},
    {"\"42\"", 42},
    {"'42'", 42},
    {"\"42", 0},
    // Only the first 29 characters count.
    {"123456789012345678901234567890123", 1849262357},
};

TEST(PlatformProfileTest, ReadsAValueTheWayWindowsDoes) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("values.ini");
    for (const ValueCase& c : ValueCases) {
        // Each case replaces the file, with the value text as its last bytes and no line end after
        // it, so the blanks and quotes in a case reach the reader as written.
        ASSERT_TRUE(PlatformFolder::WriteFile(path, std::string("[DATA]\r\nk=") + c.Text));
        EXPECT_EQ(Read(path, "DATA", "k"), c.Expected) << "value text [" << c.Text << "]";
    }
}

// The rule on its own, for the value texts as the reader finds them (the cases whose blanks or
// quotes the reader removes first are left out): under Wine it is held to the Windows reader.
TEST(PlatformProfileTest, IntegerOfAValueTextIsWhatTheReaderGives) {
    for (const ValueCase& c : ValueCases) {
        std::string text = c.Text;
        if (text.find_first_of("\"'") != std::string::npos) continue;
        // Only spaces are looked for, so "\t7" stays in and IntegerOf has to pass over the tab
        // itself. The empty check comes first because front and back need at least one character.
        if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) continue;
        EXPECT_EQ(PlatformProfile::IntegerOf(text, -77), c.Expected)
            << "value text [" << text << "]";
    }
}

struct LayoutCase {
    const char* Name;
    const char* Content;
    int32_t Expected;
};

// Where the reader finds key "k" of section "DATA" (default -77).
const LayoutCase LayoutCases[] = {
    {"names ignore case and blanks", "[ data ]\r\n  K   =  9  \r\n", 9},
    {"trailing text after the bracket", "[DATA]x\r\nk=9\r\n", 9},
    {"value with a trailing comment", "[DATA]\r\nk = 9 ; nine\r\n", 9},
    {"line feeds only", "[DATA]\nk=9\n", 9},
    {"carriage returns only", "[DATA]\rk=9\r", 9},
    {"no line end at the end", "[DATA]\r\nk=9", 9},
    {"byte order mark", "\xEF\xBB\xBF[DATA]\r\nk=9\r\n", 9},
    {"first key of a name wins", "[DATA]\r\nk=1\r\nk=2\r\n", 1},
    {"only the first section of a name counts", "[DATA]\r\nj=1\r\n[data]\r\nk=3\r\n", -77},
    {"key before any section", "k=9\r\n[DATA]\r\n", -77},
    {"key in another section", "[DATA]\r\n[Other]\r\nk=9\r\n", -77},
    {"unclosed section bracket", "[DATA\r\nk=9\r\n", -77},
    {"commented key", "[DATA]\r\n;k=9\r\n", -77},
    {"key without '='", "[DATA]\r\nk\r\n", -77},
    {"empty file", "", -77},
};

TEST(PlatformProfileTest, FindsSectionsAndKeysAsWindowsDoes) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("layout.ini");
    for (const LayoutCase& c : LayoutCases) {
        ASSERT_TRUE(PlatformFolder::WriteFile(path, c.Content));
        EXPECT_EQ(Read(path, "DATA", "k"), c.Expected) << c.Name;
    }
    // The table puts odd blanks and letter case in the file; here the file is plain and the names
    // passed in carry them.
    ASSERT_TRUE(PlatformFolder::WriteFile(path, "[DATA]\r\nk=9\r\n"));
    EXPECT_EQ(Read(path, " data ", "  K      "), 9) << "blanks and case of the names passed";
}

// The second path lies in a folder that does not exist either. The two defaults differ from each
// other and from -77, so a fixed result could not pass both.
TEST(PlatformProfileTest, MissingFileGivesTheDefault) {
    PlatformTestFolder folder;
    EXPECT_EQ(Read(folder.PathOf("absent.ini"), "DATA", "k", 5), 5);
    EXPECT_EQ(Read(folder.PathOf("absent/absent.ini"), "DATA", "k", -5), -5);
}

TEST(PlatformProfileTest, WriteCreatesFileAndSectionAndReadsBack) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("created.ini");
    Write(path, "DATA", "PowerPanel       ", "-1");
    Write(path, "DATA", "NotchLag         ", "100");
    Write(path, "Other", "Name", "7");
    EXPECT_EQ(Read(path, "DATA", "PowerPanel       "), -1);
    EXPECT_EQ(Read(path, "DATA", "PowerPanel"), -1);
    EXPECT_EQ(Read(path, "DATA", "NotchLag         "), 100);
    EXPECT_EQ(Read(path, "Other", "Name"), 7);
    // Name was written to Other only, so a search that ran past its section would give 7 here
    // instead of -77.
    EXPECT_EQ(Read(path, "DATA", "Name"), -77);
}

TEST(PlatformProfileTest, WriteReplacesAValueAndKeepsTheOtherKeys) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("edited.ini");
    ASSERT_TRUE(PlatformFolder::WriteFile(
        path,
        "; note\r\n\r\n[Other]\r\nx = 1\r\n\r\n[ data ]\r\n  powerpanel   =  7  \r\n"
        "BrakePanel=3\r\n\r\n[Last]\r\ny=2\r\n"));
    // Must match "  powerpanel   =  7  " under "[ data ]" rather than add a second key, although
    // case and blanks differ.
    Write(path, "DATA", "PowerPanel       ", "12");
    // This key is new, and "[ data ]" is not the file's last section: a line simply added at the
    // end would land in [Last], which the final check rules out.
    Write(path, "DATA", "NotchLag         ", "250");
    EXPECT_EQ(Read(path, "DATA", "PowerPanel"), 12);
    EXPECT_EQ(Read(path, "DATA", "BrakePanel"), 3);
    EXPECT_EQ(Read(path, "DATA", "NotchLag"), 250);
    EXPECT_EQ(Read(path, "Other", "x"), 1);
    EXPECT_EQ(Read(path, "Last", "y"), 2);
    EXPECT_EQ(Read(path, "Last", "NotchLag"), -77);
}

// The EntryExists check on the folder shows that the writer did not make the missing parent on its
// way to failing.
TEST(PlatformProfileTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("absent/settings.ini");
    EXPECT_FALSE(PlatformProfile::WriteString("DATA", "k", "1", path.c_str()));
    EXPECT_FALSE(PlatformProfile::EntryExists(folder.PathOf("absent").c_str()));
}

#if !defined(_WIN32)
// Our own writer edits in place: every line but the one written stays byte for byte. (The
// Windows function may lay the whole file out anew; only the values it holds are fixed.)
TEST(PlatformProfileTest, OwnWriterKeepsEveryOtherLine) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("edited.ini");
    struct Case {
        const char* Name;
        const char* Before;
        const char* Key;
        const char* After;
    };
    const Case cases[] = {
        {"value replaced in place", "; note\n\n[ data ]\n  powerpanel   =  7  \nx=1\n\n[Last]\n",
         "PowerPanel       ", "; note\n\n[ data ]\n  powerpanel   =12\nx=1\n\n[Last]\n"},
        {"new key after the section's last line", "[DATA]\r\nx=1\r\n\r\n[Last]\r\ny=2\r\n",
         "NotchLag         ", "[DATA]\r\nx=1\r\nNotchLag=12\r\n\r\n[Last]\r\ny=2\r\n"},
        {"new key into an empty last section", "[DATA]", "k", "[DATA]\r\nk=12\r\n"},
        {"new section appended", "[Other]\nx=1", "k", "[Other]\nx=1\n[DATA]\nk=12\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[DATA]\nk=1\n", "k", "\xEF\xBB\xBF[DATA]\nk=12\n"},
        {"only the first key of a name", "[DATA]\nk=1\nk=2\n", "k", "[DATA]\nk=12\nk=2\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(PlatformFolder::WriteFile(path, c.Before));
        Write(path, "DATA", c.Key, "12");
        EXPECT_EQ(PlatformFolder::ReadFile(path).value_or("<none>"), c.After) << c.Name;
    }
}
#endif

// The fixture was written by the Windows functions (under Wine) with the sequence below; both
// implementations must write exactly these bytes from scratch and read them back alike.
TEST(PlatformProfileTest, WritesTheWindowsLayoutFromScratch) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("written.ini");
    Write(path, "DATA", "PowerPanel       ", "10");
    Write(path, "DATA", "BrakePanel       ", "11");
    Write(path, "DATA", "ReverserPanel    ", "-12");
    Write(path, "DATA", "HoldingSpeedNotchCount", "2147483647");
    Write(path, "DATA", "NotchLag         ", "-2147483648");
    Write(path, "Other", "Name", "x");
    // Comes after Other has been added, so the value must be replaced inside DATA, in the middle
    // of the file, and by a shorter text than the one before: nothing of "-2147483648" may remain.
    Write(path, "DATA", "NotchLag         ", "250");
    auto fixture = PlatformFolder::ReadFile(TestData("profile_written_by_windows.ini"));
    ASSERT_TRUE(fixture.has_value());
    EXPECT_EQ(PlatformFolder::ReadFile(path).value_or("<none>"), *fixture);
}

// The order here is the order of the expected values in ExpectSettings and FixtureCase; changing
// one means changing the others. Some names carry trailing blanks, which the lookup has to ignore.
const char* const SettingsKeys[5] = {"PowerPanel       ", "BrakePanel       ", "ReverserPanel    ",
                                     "HoldingSpeedNotchCount", "NotchLag         "};

void ExpectSettings(const std::string& path, const int32_t (&expected)[5]) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Read(path, "DATA", SettingsKeys[i]), expected[i])
            << path << " " << SettingsKeys[i];
    }
}

// Edits of a hand-written file: both implementations agree on the values; ours gives exactly
// the committed fixture, which the Windows functions then read (ReadsTheSharedFixtures).
TEST(PlatformProfileTest, EditsAHandWrittenFile) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("edited.ini");
    // Works on a copy, because the fixture itself is also read by ReadsTheSharedFixtures and must
    // keep its bytes.
    ASSERT_TRUE(PlatformFolder::Copy(TestData("profile_hand_edited.ini"), path));
    Write(path, "DATA", "PowerPanel       ", "12");
    Write(path, "DATA", "HoldingSpeedNotchCount", "-4");
    Write(path, "Other", "Name", "5");
    // 12 and -4 come from the writes above; 31, -3 and 250 must have survived from the hand-edited
    // file.
    ExpectSettings(path, {12, 31, -3, -4, 250});
    EXPECT_EQ(Read(path, "Other", "Name"), 5);
#if !defined(_WIN32)
    EXPECT_EQ(PlatformFolder::ReadFile(path),
              PlatformFolder::ReadFile(TestData("profile_written_natively.ini")));
#endif
}

struct FixtureCase {
    const char* File;
    int32_t Expected[5];
};

TEST(PlatformProfileTest, ReadsTheSharedFixtures) {
    // The last row is the second one after the writes in EditsAHandWrittenFile: 7 became 12, and
    // -77, the default for a key the hand-edited file lacks, became -4.
    const FixtureCase cases[] = {
        {"profile_written_by_windows.ini", {10, 11, -12, 2147483647, 250}},
        {"profile_hand_edited.ini", {7, 31, -3, -77, 250}},
        {"profile_written_natively.ini", {12, 31, -3, -4, 250}},
    };
    for (const FixtureCase& c : cases) {
        std::string path = TestData(c.File);
        // Without this check a missing fixture would show up as five wrong values instead of a
        // missing path.
        ASSERT_TRUE(PlatformProfile::EntryExists(path.c_str())) << path;
        ExpectSettings(path, c.Expected);
    }
}

// EntryExists asks only whether something is there, so an empty file and a folder both count, the
// folder even under a name ending in .dll.
TEST(PlatformProfileTest, EntryExistsForFilesAndFolders) {
    PlatformTestFolder folder;
    std::string file = folder.PathOf("file.ini");
    ASSERT_TRUE(PlatformFolder::WriteFile(file, ""));
    EXPECT_TRUE(PlatformProfile::EntryExists(file.c_str()));
    EXPECT_TRUE(PlatformProfile::EntryExists(folder.CreateFolder("sub.dll").c_str()));
    EXPECT_FALSE(PlatformProfile::EntryExists(folder.PathOf("absent.ini").c_str()));
    EXPECT_FALSE(PlatformProfile::EntryExists(""));
}

TEST(PlatformProfileTest, ModuleFileNameOfTheTestProgram) {
#if defined(_WIN32)
    const void* module = GetModuleHandleA(nullptr);
    const std::string name = "platform_profile_test.exe";
#else
    // Here the module is named by the address of a global of this program, where the Windows
    // branch passes a module handle.
    const void* module = reinterpret_cast<const void*>(&g_testDataFolder);
    const std::string name = "platform_profile_test";
#endif
    const std::string path = PlatformProfile::ModuleFileName(module);
    // Strictly longer, since a folder has to stand before the name; it also keeps the unsigned
    // subtraction below from wrapping.
    ASSERT_GT(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    EXPECT_TRUE(PlatformProfile::EntryExists(path.c_str()));
}

// Paths are UTF-8 throughout: a folder whose name no ANSI code page of a Western-locale system
// holds is found, read and written like any other (the ANSI functions saw '?' in its name).
TEST(PlatformProfileTest, AFolderNamedInJapaneseIsFoundReadAndWritten) {
    PlatformTestFolder folder;
    const std::string japanese = folder.CreateFolder("\xE8\xBB\x8A\xE4\xB8\xA1");  // 車両
    const std::string path = japanese + "/Korvane.ini";
    const std::string ascii = folder.CreateFolder("vehicle") + "/Korvane.ini";
    EXPECT_TRUE(PlatformProfile::EntryExists(japanese.c_str()));
    EXPECT_FALSE(PlatformProfile::EntryExists(path.c_str()));
    // Both files get the same writes, so a difference between them points to the handling of the
    // folder's name.
    for (const std::string& file : {path, ascii}) {
        ASSERT_TRUE(PlatformProfile::WriteString("DATA", "PowerPanel       ", "10", file.c_str()));
        ASSERT_TRUE(PlatformProfile::WriteString("DATA", "NotchLag         ", "-5", file.c_str()));
    }
    EXPECT_TRUE(PlatformProfile::EntryExists(path.c_str()));
    EXPECT_EQ(Read(path, "DATA", "PowerPanel       "), 10);
    EXPECT_EQ(Read(path, "DATA", "NotchLag         "), -5);
    // The same bytes as in a folder of ASCII name: ASCII keys and numbers, no wide characters.
    const std::string written = PlatformFolder::ReadFile(path).value_or("<none>");
    EXPECT_EQ(written, PlatformFolder::ReadFile(ascii).value_or("<none>"));
    // ASCII text stored as UTF-16 would have a zero byte in each character.
    EXPECT_EQ(written.find('\0'), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken its own flags out of argv by now, so what is left should be the
    // data folder. It has to be stored before RUN_ALL_TESTS, as TestData reads it inside the
    // tests.
    if (argc < 2) {
        fprintf(stderr, "usage: %s TEST-DATA-FOLDER\n", argv[0]);
        return 2;
    }
    g_testDataFolder = argv[1];
    return RUN_ALL_TESTS();
}
