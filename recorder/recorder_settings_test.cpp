// Recorder.ini as players write it: the encodings Notepad saves, the bounds of MaxMegabytes on
// and past their edges, each mistake named by file and line with what to write, and a missing
// file.
#include "recorder/recorder_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform_folder.h"
#include "platform/platform_test_folder.h"

namespace {

struct Case {
    const char* Name;
    std::string Bytes;
    const char* Plugin;  // nullptr: refused
    const char* Traces;
    uint32_t MaxMegabytes;
    const char* Finding;  // a part of the first error (refused) or warning; "" for none
};

std::string Utf16Le(const std::string& ascii) {
    std::string out = "\xff\xfe";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"plain", "[Recorder]\nPlugin = Miravel.dll\n", "Miravel.dll", "traces", 1024, ""},
        {"UTF-8 with mark, CR LF, quotes, letter case",
         "\xef\xbb\xbf[recorder]\r\nplugin = \"Miravel.dll\"\r\nTRACES = D:\\traces\r\n",
         "Miravel.dll", "D:\\traces", 1024, ""},
        {"UTF-16 with mark", Utf16Le("[Recorder]\r\nPlugin=Korvane.dll\r\nMaxMegabytes=5\r\n"),
         "Korvane.dll", "traces", 5, ""},
        // "記録" in Shift_JIS: 8B 4C 98 5E.
        {"Shift_JIS", "[Recorder]\nPlugin = Miravel.dll\nTraces = \x8b\x4c\x98\x5e\n",
         "Miravel.dll", "記録", 1024, ""},
        {"UTF-8 Japanese", "[Recorder]\nPlugin = Miravel.dll\nTraces = 記録\n", "Miravel.dll",
         "記録", 1024, ""},
        {"comments and other sections",
         "; recorder\n[Other]\nPlugin = x.dll\n[Recorder]\n# the plug-in\nPlugin = Miravel.dll\n",
         "Miravel.dll", "traces", 1024, ""},
        {"MaxMegabytes 1 (the lowest)", "[Recorder]\nPlugin = a.dll\nMaxMegabytes = 1\n", "a.dll",
         "traces", 1, ""},
        {"MaxMegabytes 1048576 (the highest)",
         "[Recorder]\nPlugin = a.dll\nMaxMegabytes = 1048576\n", "a.dll", "traces", 1048576, ""},
        {"MaxMegabytes 0", "[Recorder]\nPlugin = a.dll\nMaxMegabytes = 0\n", nullptr, "", 0,
         "Recorder.ini:3: MaxMegabytes must be a whole number of megabytes from 1 to 1048576, "
         "found '0'"},
        {"MaxMegabytes 1048577", "[Recorder]\nPlugin = a.dll\nMaxMegabytes = 1048577\n", nullptr,
         "", 0, "found '1048577'"},
        {"MaxMegabytes in words", "[Recorder]\nPlugin = a.dll\nMaxMegabytes = lots\n", nullptr, "",
         0, "found 'lots'; write for example MaxMegabytes = 1024"},
        {"no section", "Plugin = a.dll\n", nullptr, "", 0, "no [Recorder] section"},
        {"no Plugin", "[Recorder]\nTraces = t\n", nullptr, "", 0, "has no Plugin line"},
        {"empty Plugin", "[Recorder]\nPlugin =\n", nullptr, "", 0,
         "Recorder.ini:2: Plugin is empty"},
        // Typed with a Japanese input method: ＝ (EF BC 9D), Ｐ (EF BC B0), Ｒ (EF BC B2).
        {"a full-width equals sign", "[Recorder]\nPlugin \xef\xbc\x9d Miravel.dll\n", nullptr, "",
         0,
         "Recorder.ini:2: 'Plugin \xef\xbc\x9d Miravel.dll' holds the full-width character "
         "'\xef\xbc\x9d' (U+FF1D)"},
        {"a full-width letter in the key", "[Recorder]\n\xef\xbc\xb0lugin = Miravel.dll\n", nullptr,
         "", 0, "(U+FF30), which is read as no setting; write it with half-width"},
        {"a full-width letter in the section",
         "[\xef\xbc\xb2"
         "ecorder]\nPlugin = Miravel.dll\n",
         nullptr, "", 0,
         "Recorder.ini:1: '[\xef\xbc\xb2"
         "ecorder]' holds the full-width character"},
        {"a Japanese folder name in a value is no stray character",
         "[Recorder]\nPlugin = Miravel.dll\nTraces = \xef\xbc\xa1\xef\xbc\xb4\xef\xbc\xb3\n",
         "Miravel.dll", "\xef\xbc\xa1\xef\xbc\xb4\xef\xbc\xb3", 1024, ""},
        // The stray range's ends in a key: U+FF01 (！), U+FF5E (～) and U+3000 are refused;
        // U+FF00, U+FF5F, U+2FFF and U+3001 (、) beside them are no full-width form of ASCII,
        // and the key is only unknown.
        {"U+FF01 in a key", "[Recorder]\nPlugin = a.dll\nX\xef\xbc\x81 = 1\n", nullptr, "", 0,
         "Recorder.ini:3: 'X\xef\xbc\x81 = 1' holds the full-width character '\xef\xbc\x81' "
         "(U+FF01)"},
        {"U+FF5E in a key", "[Recorder]\nPlugin = a.dll\nX\xef\xbd\x9e = 1\n", nullptr, "", 0,
         "'\xef\xbd\x9e' (U+FF5E)"},
        {"U+3000 in a key", "[Recorder]\nPlugin = a.dll\nX\xe3\x80\x80 = 1\n", nullptr, "", 0,
         "'\xe3\x80\x80' (U+3000)"},
        {"U+FF00 in a key", "[Recorder]\nPlugin = a.dll\nX\xef\xbc\x80 = 1\n", "a.dll", "traces",
         1024, "Recorder.ini:3: unknown key 'X\xef\xbc\x80'; it is ignored"},
        {"U+FF5F in a key", "[Recorder]\nPlugin = a.dll\nX\xef\xbd\x9f = 1\n", "a.dll", "traces",
         1024, "unknown key 'X\xef\xbd\x9f'"},
        {"U+2FFF in a key", "[Recorder]\nPlugin = a.dll\nX\xe2\xbf\xbf = 1\n", "a.dll", "traces",
         1024, "unknown key 'X\xe2\xbf\xbf'"},
        {"U+3001 in a key", "[Recorder]\nPlugin = a.dll\nX\xe3\x80\x81 = 1\n", "a.dll", "traces",
         1024, "unknown key 'X\xe3\x80\x81'"},
        // Bytes that would read as U+FF01 if the check took any byte after EF as a continuation:
        // not UTF-8, so the file is read as Shift_JIS (or, after a UTF-8 mark, the broken
        // sequence is U+FFFD) and the line holds no full-width form.
        {"EF 3C 01 without a mark", "[Recorder]\nPlugin = a.dll\nX\xef\x3c\x01 = 1\n", "a.dll",
         "traces", 1024, "Recorder.ini:3: unknown key"},
        {"EF 3C 01 after a UTF-8 mark",
         "\xef\xbb\xbf[Recorder]\nPlugin = a.dll\nX\xef\x3c\x01 = 1\n", "a.dll", "traces", 1024,
         "Recorder.ini:3: unknown key 'X\xef\xbf\xbd<"},
        {"a slip of a key", "[Recorder]\nPlugin = a.dll\nMaxMegabyte = 5\n", "a.dll", "traces",
         1024,
         "Recorder.ini:3: unknown key 'MaxMegabyte'; it is ignored; did you mean "
         "'MaxMegabytes'?"},
    };
    return cases;
}

TEST(RecorderSettingsTest, FilesAsPlayersWriteThem) {
    for (const Case& c : Cases()) {
        std::vector<std::string> errors, warnings;
        std::optional<RecorderSettings> s =
            RecorderSettings::Parse(c.Bytes, "Recorder.ini", errors, warnings);
        if (c.Plugin == nullptr) {
            ASSERT_FALSE(s.has_value()) << c.Name;
            ASSERT_FALSE(errors.empty()) << c.Name;
            EXPECT_NE(errors[0].find(c.Finding), std::string::npos) << c.Name << ": " << errors[0];
            continue;
        }
        ASSERT_TRUE(s.has_value()) << c.Name << ": " << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(s->Plugin(), c.Plugin) << c.Name;
        EXPECT_EQ(s->TracesPath(""), c.Traces) << c.Name;
        EXPECT_EQ(s->MaxMegabytes(), c.MaxMegabytes) << c.Name;
        if (std::string(c.Finding).empty()) {
            EXPECT_TRUE(warnings.empty()) << c.Name << ": " << warnings[0];
        } else {
            ASSERT_FALSE(warnings.empty()) << c.Name;
            EXPECT_NE(warnings[0].find(c.Finding), std::string::npos)
                << c.Name << ": " << warnings[0];
        }
    }
}

TEST(RecorderSettingsTest, MissingFileSaysWhatToWrite) {
    PlatformTestFolder folder("recorder-settings");
    std::vector<std::string> errors, warnings;
    EXPECT_FALSE(RecorderSettings::Read(folder.Path(), errors, warnings).has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Recorder.ini: there is no such file"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("Plugin = Miravel.dll"), std::string::npos) << errors[0];

    ASSERT_TRUE(PlatformFolder::WriteFile(folder.PathOf("Recorder.ini"),
                                          "[Recorder]\nPlugin = sub/Miravel.dll\nTraces = /t\n"));
    std::optional<RecorderSettings> s = RecorderSettings::Read(folder.Path(), errors, warnings);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->TracesPath(folder.Path()), "/t") << "an absolute folder is kept";
    EXPECT_EQ(s->PluginPath(folder.Path()),
              folder.Path() + PlatformFolder::Separator() + "sub/Miravel.dll");
}

TEST(RecorderSettingsTest, AFileOfAtMost65536BytesIsRead) {
    // The guide's bound, on it and one byte past it.
    PlatformTestFolder folder("recorder-settings-size");
    const std::string head = "[Recorder]\nPlugin = a.dll\n;";
    for (size_t size : {size_t{65536}, size_t{65537}}) {
        ASSERT_TRUE(PlatformFolder::WriteFile(
            folder.PathOf("Recorder.ini"), head + std::string(size - head.size() - 1, 'x') + "\n"));
        std::vector<std::string> errors, warnings;
        std::optional<RecorderSettings> s = RecorderSettings::Read(folder.Path(), errors, warnings);
        if (size == 65536) {
            ASSERT_TRUE(s.has_value()) << (errors.empty() ? "" : errors[0]);
            EXPECT_EQ(s->Plugin(), "a.dll");
            continue;
        }
        EXPECT_FALSE(s.has_value());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Recorder.ini: 65537 bytes is too large for Recorder.ini (at most "
                                 "65536)"),
                  std::string::npos)
            << errors[0];
    }
}

}  // namespace
