#include "params/ats_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "params/ats_test_folder.h"
#if defined(_WIN32)
#include <windows.h>
#endif
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

namespace {

// "テスト" and "ソ" (whose second byte in Shift_JIS is a backslash), in UTF-8 and in Shift_JIS.
const std::string kKatakanaUtf8 = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE3\x82\xBD";
const std::string kKatakanaSjis = "\x83\x65\x83\x58\x83\x67\x83\x5C";
const std::string kReplacement = "\xEF\xBF\xBD";

// The plug-in library lies in a temporary folder; relative paths resolve there.
class AtsStorageTest : public ::testing::Test {
  protected:
    void SetUp() override { AtsModule::OverridePathForTesting(_folder.PathOf("Miravel.dll")); }
    void TearDown() override {
        AtsModule::OverridePathForTesting(std::nullopt);
        AtsDebug::SetSink(nullptr);
    }

    std::string Read(const std::string& bytes) {
        _folder.Write("file.txt", bytes);
        return AtsStorage::ReadText("file.txt");
    }

    AtsTestFolder _folder;
};

std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string out;
    for (char c : ascii) {
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

TEST_F(AtsStorageTest, RelativePathResolvesBesideTheLibraryNotInTheWorkingDirectory) {
    _folder.Write("PluginParameters.txt", "beside the library");
    AtsTestFolder elsewhere;
    elsewhere.Write("PluginParameters.txt", "in the working directory");
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::u8path(elsewhere.Path()));
    std::string text = AtsStorage::ReadText("PluginParameters.txt");
    std::filesystem::current_path(previous);
    EXPECT_EQ(text, "beside the library");
}

TEST_F(AtsStorageTest, RootedPathsAreUsedUnchanged) {
    std::string absolute = _folder.Write("sub/data.csv", "a,1");
    EXPECT_EQ(AtsStorage::ResolvePath(absolute), absolute);
    EXPECT_EQ(AtsStorage::ResolvePath("C:\\x.txt"), "C:\\x.txt");
    EXPECT_EQ(AtsStorage::ResolvePath("\\x.txt"), "\\x.txt");
    EXPECT_EQ(AtsStorage::ResolvePath("x.txt"), _folder.Path() + "\\x.txt");
    EXPECT_EQ(AtsStorage::ReadText(absolute), "a,1");
}

// A separator goes between the library's directory and a relative path unless the directory
// already ends in one: a root, whose separator is part of its name. A drive's root is "Z:\", not
// "Z:", which would name the drive's current directory rather than the library's.
TEST_F(AtsStorageTest, RelativePathsLieBesideTheLibraryAlsoInARoot) {
    struct Case {
        const char* Library;
        const char* Directory;
        const char* Resolved;
    };
    const Case cases[] = {
        {"/Miravel.dll", "/", "/x.txt"},
        {"\\Miravel.dll", "\\", "\\x.txt"},
        {"C:\\Miravel.dll", "C:\\", "C:\\x.txt"},
        {"Z:/Miravel.dll", "Z:/", "Z:/x.txt"},
        {"C:\\vehicle\\Miravel.dll", "C:\\vehicle", "C:\\vehicle\\x.txt"},
        {"/vehicle/Miravel.dll", "/vehicle", "/vehicle\\x.txt"},
    };
    for (const Case& c : cases) {
        AtsModule::OverridePathForTesting(std::string(c.Library));
        EXPECT_EQ(AtsModule::ModuleDirectoryPath(), c.Directory) << c.Library;
        EXPECT_EQ(AtsModule::ModuleName(), "Miravel.dll") << c.Library;
        EXPECT_EQ(AtsStorage::ResolvePath("x.txt"), c.Resolved) << c.Library;
    }
}

TEST_F(AtsStorageTest, MissingFileNamesTheResolvedPathAndLogsNothing) {
    std::vector<std::string> lines;
    AtsDebug::SetSink(
        [&](AtsDebug::LogLevelType, std::string_view line) { lines.emplace_back(line); });
    AtsModule::ModuleDirectoryPath();  // the module's one-time report is not part of this test
    lines.clear();
    try {
        AtsStorage::ReadText("missing.txt");
        FAIL() << "no error";
    } catch (const AtsFileNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "AtsStorage: The file does not exist: " + _folder.Path() + "\\missing.txt");
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(AtsStorageTest, ReadingLogsTheResolvedPath) {
    _folder.Write("file.txt", "x");
    std::vector<std::string> lines;
    AtsModule::ModuleDirectoryPath();
    AtsDebug::SetSink(
        [&](AtsDebug::LogLevelType, std::string_view line) { lines.emplace_back(line); });
    AtsStorage::ReadText("file.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "AtsStorage: ReadText: Load: " + _folder.Path() + "\\file.txt");
}

TEST_F(AtsStorageTest, WindowsPathRulesHoldOnEveryBuild) {
    _folder.Write("sub/pattern.csv", "0,45");
    EXPECT_EQ(AtsStorage::ReadText("sub\\pattern.csv"), "0,45");
    EXPECT_EQ(AtsStorage::ReadText("sub/pattern.csv   "), "0,45");
    EXPECT_EQ(AtsStorage::ReadText("sub\\pattern.csv. ."), "0,45");
    EXPECT_THROW(AtsStorage::ReadText("sub"), AtsFileNotFoundError);
}

TEST_F(AtsStorageTest, PathWithForbiddenCharacterFailsBeforeAnyFileAccess) {
    for (const char* path : {"a|b.txt", "a\"b.txt", "a<b.txt", "a>b.txt", "a\tb.txt"}) {
        EXPECT_THROW(AtsStorage::ReadText(path), AtsInputError) << path;
    }
}

TEST_F(AtsStorageTest, ShiftJisFileAnnouncedByItsHeaderDecodes) {
    std::string body = "[Miravel.dll]\r\nName=" + kKatakanaSjis + "\r\n";
    EXPECT_EQ(Read("BveTs Vehicle Parameters 2.00:shift_jis\r\n" + body),
              "[Miravel.dll]\r\nName=" + kKatakanaUtf8 + "\r\n");
}

TEST_F(AtsStorageTest, ByteOrderMarkOutranksTheHeadersEncoding) {
    std::string text = "Name=" + kKatakanaUtf8 + "\n";
    EXPECT_EQ(Read("\xEF\xBB\xBF"
                   "BveTs Vehicle Parameters 2.00:shift_jis\n" +
                   text),
              text);
}

TEST_F(AtsStorageTest, UnicodeFormsWithMarks) {
    const std::string header = "BveTs Table 1.00:utf-8\r\n";
    const std::string body = "0,45\r\n";
    std::string utf32le, utf32be;
    for (char c : header + body) {
        utf32le += std::string{c, '\0', '\0', '\0'};
        utf32be += std::string{'\0', '\0', '\0', c};
    }
    EXPECT_EQ(Read("\xFF\xFE" + Utf16(header + body, false)), body);
    EXPECT_EQ(Read("\xFE\xFF" + Utf16(header + body, true)), body);
    EXPECT_EQ(Read(std::string("\xFF\xFE\0\0", 4) + utf32le), body);
    EXPECT_EQ(Read(std::string("\0\0\xFE\xFF", 4) + utf32be), body);
    // A UTF-16 character outside ASCII: U+30C6 and a surrogate pair for U+1F600.
    EXPECT_EQ(Read(std::string("\xFF\xFE\xC6\x30\x3D\xD8\x00\xDE", 8)),
              "\xE3\x83\x86\xF0\x9F\x98\x80");
}

TEST_F(AtsStorageTest, UnmarkedUtf16IsReadAsUtf8) {
    // Without a mark the header is looked for in UTF-8; "version" spelt in UTF-16 carries NUL
    // bytes between its letters, so there is no header and the bytes stay as they are.
    std::string utf16 = Utf16("version 2:utf-16le\nkey=1\n", false);
    EXPECT_EQ(Read(utf16), utf16);
}

struct HeaderCase {
    const char* FirstLine;
    bool Dropped;
};

TEST_F(AtsStorageTest, HeaderLineVariants) {
    const HeaderCase cases[] = {
        {"BveTs Vehicle Parameters 2.00", true},             // marker, no colon: UTF-8
        {"bvetsX", true},                                    // marker and one character
        {"bvets", false},                                    // marker and nothing after it
        {"Converted by the conversion 3 tool", true},        // "version " inside another word
        {"VERSION 1", true},                                 // letter case does not matter
        {"version ", false},                                 // nothing after the blank
        {"version", false},                                  //
        {"UnitVersion = 2", true},                           // a key line counts too
        {"BveTs Vehicle Parameters 2.00:utf-8", true},       //
        {"BveTs Vehicle Parameters 2.00:UTF-8,note", true},  // name cut at the comma
        {"plain=1", false},                                  //
    };
    for (const HeaderCase& c : cases) {
        std::string text = Read(std::string(c.FirstLine) + "\nsecond\n");
        EXPECT_EQ(text,
                  c.Dropped ? std::string("second\n") : std::string(c.FirstLine) + "\nsecond\n")
            << c.FirstLine;
    }
}

TEST_F(AtsStorageTest, MalformedEncodingNamesFail) {
    const char* lines[] = {
        "BveTs Vehicle Parameters 2.00: shift_jis",   // blank after the colon: not trimmed
        "BveTs Vehicle Parameters 2.00:shift_jis ",   // blank after the name
        "BveTs Vehicle Parameters 2.00:",             // empty name
        "BveTs Vehicle Parameters 2.00,x:shift_jis",  // comma before the colon
        "BveTs Vehicle Parameters 2.00:klingon",      //
    };
    for (const char* line : lines) {
        EXPECT_THROW(Read(std::string(line) + "\nx=1\n"), AtsInputError) << line;
    }
    try {
        Read("BveTs Vehicle Parameters 2.00:klingon\n");
        FAIL() << "no error";
    } catch (const AtsInputError& e) {
        EXPECT_NE(std::string(e.what()).find("'klingon'"), std::string::npos) << e.what();
    }
}

TEST_F(AtsStorageTest, EncodingNamesIgnoreLetterCaseAndAliasesShareTheirSet) {
    for (const char* name : {"Shift_JIS", "SJIS", "x-sjis", "MS_Kanji", "csShiftJIS", "Windows-31J",
                             "CP932", "shift-jis"}) {
        EXPECT_EQ(Read("BveTs 1.00:" + std::string(name) + "\n" + kKatakanaSjis), kKatakanaUtf8)
            << name;
    }
}

TEST_F(AtsStorageTest, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(Read("a\xFF"
                   "b\xC3"),
              "a" + kReplacement + "b" + kReplacement);
    // A Shift_JIS lead byte before a blank: one replacement, the blank survives.
    EXPECT_EQ(Read("BveTs 1.00:shift_jis\n\x83 x"), kReplacement + " x");
}

TEST_F(AtsStorageTest, EmptyFilesGiveEmptyText) {
    EXPECT_EQ(Read(""), "");
    EXPECT_EQ(Read("\xEF\xBB\xBF"), "");
    EXPECT_EQ(Read("BveTs 1.00:utf-8"), "");
}

TEST_F(AtsStorageTest, HeaderDropsOnlyItsOwnLineBreak) {
    EXPECT_EQ(Read("BveTs 1.00\r\n\r\nx"), "\r\nx");
    EXPECT_EQ(Read("BveTs 1.00\rx\r"), "x\r");
}

#if defined(_WIN32)
// Reading shares the file with other programs: one writing it does not stop the read, and one
// holding it without sharing makes the read fail with the system's I/O error.
TEST_F(AtsStorageTest, ReadingSharesTheFileWithOtherPrograms) {
    std::wstring path = std::filesystem::u8path(_folder.Write("file.txt", "k=v")).wstring();
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(AtsStorage::ReadText("file.txt"), "k=v");
    CloseHandle(writer);
    HANDLE exclusive = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_THROW(AtsStorage::ReadText("file.txt"), AtsIoError);
    CloseHandle(exclusive);
}
#endif

}  // namespace
