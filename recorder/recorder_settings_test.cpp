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

}  // namespace
