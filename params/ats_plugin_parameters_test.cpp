/*
 * Tests AtsPluginParameters against real files in a temporary folder that plays the part of the
 * plug-in's folder. The fixture redirects the module path there and collects the warnings logged.
 * Because the constructor reads the file once, each test writes its text first, then builds the
 * object and queries it. The tests go from missing and malformed files through section and key
 * matching, conversion and error positions to the report of unread keys.
 */
#include "params/ats_plugin_parameters.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "params/ats_test_folder.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

namespace {

// The plug-in library "Miravel.dll" lies in a temporary folder, its parameter file beside it.
class AtsPluginParametersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This path settles both where the parameter file is looked for and the name of the
        // default section.
        AtsModule::OverridePathForTesting(_folder.PathOf("Miravel.dll"));
        // Called before the sink is set, so that the report cannot end up in _warnings.
        AtsModule::ModuleName();  // the module's one-time report is not part of these tests
        AtsDebug::SetSink([this](AtsDebug::LogLevelType level, std::string_view line) {
            // The line comes as a view, so its text is copied into the vector to outlast the call.
            if (level == AtsDebug::LogLevelType::Warning) _warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captured `this`, so it has to go before the fixture is destroyed.
        AtsDebug::SetSink(nullptr);
        // Ends the override, so that later tests do not inherit a path into this folder.
        AtsModule::OverridePathForTesting(std::nullopt);
    }

    // Call it before building the object under test; an existing object does not see a later
    // write.
    void WriteParameters(const std::string& text) { _folder.Write("PluginParameters.txt", text); }

    AtsTestFolder _folder;
    std::vector<std::string> _warnings;
};

TEST_F(AtsPluginParametersTest, MissingFileWarnsAndEveryGetterFailsWithKeyNotFound) {
    // No file was written, so this takes the constructor's path for a missing file.
    AtsPluginParameters parameters;
    // ASSERT rather than EXPECT, because the next check indexes the first warning.
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_EQ(_warnings[0], "Continue running: AtsStorage: The file does not exist: " +
                                _folder.Path() + "\\PluginParameters.txt");
    EXPECT_THROW(parameters.GetParameterAsString("WhiteLamp"), AtsKeyNotFoundError);
    EXPECT_THROW(parameters.GetParameterAsInt32("WhiteLamp", "Other"), AtsKeyNotFoundError);
    // Array getters fetch their text through the same lookup, so they fail in the same way before
    // any splitting.
    EXPECT_THROW(parameters.GetParameterAsFp64Array("X"), AtsKeyNotFoundError);
}

TEST_F(AtsPluginParametersTest, MalformedFileFailsConstruction) {
    // The second line has no equals sign, so parsing fails; unlike a missing file, this leaves the
    // constructor as an exception.
    WriteParameters("[Miravel.dll]\nnot a key line\n");
    EXPECT_THROW(AtsPluginParameters(), AtsInputError);
    // Here the lines are well formed, but the header announces an encoding that does not exist.
    WriteParameters("BveTs 2.00:no-such-set\n[Miravel.dll]\n");
    EXPECT_THROW(AtsPluginParameters(), AtsInputError);
}

TEST_F(AtsPluginParametersTest, DefaultSectionIsTheLibraryFileNameInAnyLetterCase) {
    WriteParameters(
        "[MIRAVEL.DLL]\n"
        "WhiteLamp = 7\n"
        "Path = pattern.csv   ; trailing blanks stay\n"
        "Name = Mixed Case\n"
        "[Other]\n"
        "WhiteLamp = 8\n");
    AtsPluginParameters parameters;
    EXPECT_TRUE(_warnings.empty());
    EXPECT_EQ(parameters.GetParameterAsInt32("whitelamp"), 7);
    EXPECT_EQ(parameters.GetParameterAsInt32("WHITELAMP", "other"), 8);
    // The comment after the semicolon is cut off, while the three blanks before it belong to the
    // value.
    EXPECT_EQ(parameters.GetParameterAsString("path"), "pattern.csv   ");
    EXPECT_EQ(parameters.GetParameterAsString("NAME"), "Mixed Case");
    try {
        parameters.GetParameterAsString("Missing");
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const AtsKeyNotFoundError& e) {
        // The key and the section appear lower-cased, and no line number is given because a
        // missing key has none.
        EXPECT_STREQ(e.what(),
                     "PluginParameters.txt: The key 'missing' does not exist in section "
                     "'[miravel.dll]'.");
    }
    try {
        // The key exists in other sections, so the message must blame the section and not the key.
        parameters.GetParameterAsString("WhiteLamp", "Absent");
        FAIL();
    } catch (const AtsKeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "PluginParameters.txt: The section '[absent]' does not exist.");
    }
}

TEST_F(AtsPluginParametersTest, ShiftJisFileGivesUtf8Values) {
    // "テスト" in Shift_JIS, announced by the header line.
    WriteParameters(
        "BveTs Plugin Parameters 1.00:shift_jis\r\n[Miravel.dll]\r\nName = "
        "\x83\x65\x83\x58\x83\x67\r\n");
    AtsPluginParameters parameters;
    // Three characters of two bytes each in the file become three bytes each in UTF-8, so 6 bytes
    // turn into 9.
    EXPECT_EQ(parameters.GetParameterAsString("Name"), "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");
}

TEST_F(AtsPluginParametersTest, LibraryNameWithABlankIsNeverTheDefaultSection) {
    AtsModule::OverridePathForTesting(_folder.PathOf("My Plugin.dll"));
    // The document keeps this section under its name without the blank, whereas the default lookup
    // asks for the name with the blank and so finds nothing.
    WriteParameters("[My Plugin.dll]\nk=1\n");
    AtsPluginParameters parameters;
    EXPECT_THROW(parameters.GetParameterAsInt32("k"), AtsKeyNotFoundError);
    EXPECT_EQ(parameters.GetParameterAsInt32("k", "MyPlugin.dll"), 1);
}

TEST_F(AtsPluginParametersTest, FindParameterMatchesNamesOfEveryLengthInAnyLetterCase) {
    // Names of 64 bytes are lower-cased in a buffer of the lookup's own, longer ones on the heap:
    // both ways must find the same settings.
    const std::string key64 = "K" + std::string(62, 'e') + "Y";
    const std::string key65 = "K" + std::string(63, 'e') + "Y";
    const std::string section64 = std::string(60, 'S') + ".dll";
    const std::string section65 = std::string(61, 'S') + ".dll";
    WriteParameters("[Miravel.dll]\nWhiteLamp = 7\nEmpty =\n" + key64 + " = 64\n" + key65 +
                    " = 65\n[" + section64 + "]\n" + key64 + " = s64\n[" + section65 + "]\n" +
                    key65 + " = s65\n[Other]\nWhiteLamp = 8\n");
    auto upper = [](std::string text) {
        // The cast matters because toupper is undefined for negative values other than EOF, which
        // a plain char can hold.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    AtsPluginParameters parameters;
    struct Case {
        std::string Key;
        std::string Section;
        const char* Expected;  // null: not found
    };
    // The cases expected to fail include near misses: a 64-byte key without its first letter, a
    // 65-byte key with one letter added, and a section name with a trailing blank, which is not
    // trimmed.
    const Case cases[] = {
        {"whitelamp", "", "7"},           {"WHITELAMP", "MIRAVEL.DLL", "7"},
        {"WhiteLamp", "other", "8"},      {"Empty", "", ""},
        {upper(key64), "", "64"},         {upper(key65), "", "65"},
        {key64, upper(section64), "s64"}, {key65, upper(section65), "s65"},
        {key64.substr(1), "", nullptr},   {key65 + "y", "", nullptr},
        {"WhiteLamp", "Absent", nullptr}, {"WhiteLamp", "Miravel.dll ", nullptr},
        {"Missing", "", nullptr},
    };
    for (const Case& c : cases) {
        // "Empty" must give a pointer to an empty text, as null is kept for settings that are
        // missing.
        const std::string_view* found = parameters.FindParameter(c.Key, c.Section);
        if (c.Expected == nullptr) {
            EXPECT_EQ(found, nullptr) << c.Key << " in [" << c.Section << "]";
        } else if (found == nullptr) {
            // Reports the case without dereferencing null and lets the loop go on to the remaining
            // cases.
            ADD_FAILURE() << c.Key << " in [" << c.Section << "]: not found";
        } else {
            EXPECT_EQ(*found, c.Expected) << c.Key << " in [" << c.Section << "]";
        }
    }
}

TEST_F(AtsPluginParametersTest, WithoutTheFileFindParameterFindsNothing) {
    AtsPluginParameters parameters;
    // An empty section name takes the cached own section, which is null; the next call names the
    // section and meets the check for a missing document instead.
    EXPECT_EQ(parameters.FindParameter("WhiteLamp"), nullptr);
    EXPECT_EQ(parameters.FindParameter("WhiteLamp", "Miravel.dll"), nullptr);
}

TEST_F(AtsPluginParametersTest, TypedAndArrayGetters) {
    WriteParameters(
        "[Miravel.dll]\n"
        "Strings = a, b ,\tc,,\n"
        "Empty =\n"
        "Flags = TRUE, false ,True\n"
        "Digit = 1\n"
        "Ints = 1, -2, +3\n"
        "TrailingComma = 1, 2,\n"
        "Big = 2147483648\n"
        "Fp = 45.5  \n"
        "Fps = 0.1, 1e3, 1,000.5\n"
        "Huge = 1e39\n");
    AtsPluginParameters parameters;
    // Blanks vanish but the tab stays, and the two closing commas each open one more empty item.
    EXPECT_EQ(parameters.GetParameterAsStringArray("Strings"),
              (std::vector<std::string>{"a", "b", "\tc", "", ""}));
    EXPECT_EQ(parameters.GetParameterAsStringArray("Empty"), (std::vector<std::string>{""}));
    EXPECT_EQ(parameters.GetParameterAsBooleanArray("Flags"),
              (std::vector<bool>{true, false, true}));
    // The scalar getter does not split, so the whole list is taken as one word and refused.
    EXPECT_THROW(parameters.GetParameterAsBoolean("Flags"), AtsFormatError);
    // Only the words count as flags; the digit 1 is no substitute for true.
    EXPECT_THROW(parameters.GetParameterAsBoolean("Digit"), AtsFormatError);
    EXPECT_EQ(parameters.GetParameterAsInt32Array("Ints"), (std::vector<int32_t>{1, -2, 3}));
    // "1, 2," splits into "1", "2" and an empty item, and that last one is no number.
    EXPECT_THROW(parameters.GetParameterAsInt32Array("TrailingComma"), AtsFormatError);
    // 2147483648 is one more than the largest int32_t, so the text is a good number but out of
    // range.
    EXPECT_THROW(parameters.GetParameterAsInt32("Big"), AtsOverflowError);
    // The stored value still ends in two blanks, which the conversion has to accept.
    EXPECT_EQ(parameters.GetParameterAsFp64("Fp"), 45.5);
    EXPECT_EQ(parameters.GetParameterAsFp32("Fp"), 45.5f);
    // Blanks go before the split, so "1,000.5" is two items.
    EXPECT_EQ(parameters.GetParameterAsFp64Array("Fps"),
              (std::vector<double>{0.1, 1000.0, 1.0, 0.5}));
    EXPECT_EQ(parameters.GetParameterAsFp32Array("Fps"),
              (std::vector<float>{0.1f, 1000.0f, 1.0f, 0.5f}));
    // 1e39 lies beyond the largest float, about 3.4e38, but well within a double, as the next
    // check shows.
    EXPECT_THROW(parameters.GetParameterAsFp32("Huge"), AtsOverflowError);
    EXPECT_EQ(parameters.GetParameterAsFp64("Huge"), 1e39);
}

TEST_F(AtsPluginParametersTest, ValuesThatDoNotConvertNameTheirLine) {
    // The header line is line 1 of the file although the reader leaves it out, and skipped
    // lines count.
    WriteParameters(
        "BveTs Plugin Parameters 1.00\n"
        "[Miravel.dll]\n"
        "\n"
        "; slots\n"
        "Long = three\r\n"
        "Flag = yes\r"
        "Speeds = 10, 2x0\n"
        "Big = 99999999999\n"
        "[Other]\n"
        "Lag = 1,5e\n");
    AtsPluginParameters parameters;
    struct Case {
        // The call is stored, not made, so that it throws inside the loop's try block.
        std::function<void()> Get;
        std::string Start;
    };
    // "Lag" holds a comma, yet the scalar getter passes "1,5e" on whole. For "Speeds" the prefix
    // names the setting, not the item that failed.
    const Case cases[] = {
        {[&] { parameters.GetParameterAsInt32("LONG"); },
         "PluginParameters.txt:5: [miravel.dll] long: "},
        {[&] { parameters.GetParameterAsBoolean("Flag"); },
         "PluginParameters.txt:6: [miravel.dll] flag: "},
        {[&] { parameters.GetParameterAsFp64Array("Speeds"); },
         "PluginParameters.txt:7: [miravel.dll] speeds: "},
        {[&] { parameters.GetParameterAsInt32("Big"); },
         "PluginParameters.txt:8: [miravel.dll] big: "},
        {[&] { parameters.GetParameterAsFp32("Lag", "other"); },
         "PluginParameters.txt:10: [other] lag: "},
    };
    for (const Case& c : cases) {
        try {
            c.Get();
            // Reached only when the getter returned; the loop then carries on with the next case.
            ADD_FAILURE() << c.Start << ": no error";
        } catch (const std::exception& error) {
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix and leaves the rest of the message open.
            EXPECT_EQ(std::string(error.what()).rfind(c.Start, 0), 0u) << error.what();
        }
    }
}

TEST_F(AtsPluginParametersTest, KeysNoGetterAskedForAreNamedWithTheNearestAskedKey) {
    WriteParameters(
        "; settings\n"
        "[Miravel.dll]\n"
        "Long = 3\n"
        "lnog = 3\n"
        "WhiteLmp = 2\n"
        "Speed = 80\n"
        "x = 1\n"
        "[Other.dll]\n"
        "Unread = 1\n");
    AtsPluginParameters parameters;
    // Only "LONG" is in the file. The other four throw, but they are recorded before that and so
    // become candidates for the hints.
    for (const char* key : {"LONG", "Short", "WhiteLamp", "SpeedLimitByPoint", "xy"}) {
        try {
            parameters.GetParameterAsString(key);
        } catch (const AtsKeyNotFoundError&) {
        }
    }
    parameters.GetParameterAsString("Unread", "other.dll");  // another section, left alone
    parameters.LogUnreadKeys();
    EXPECT_EQ(_warnings,
              (std::vector<std::string>{
                  "PluginParameters.txt:4: [miravel.dll] 'lnog' is not read by this plug-in; did "
                  "you mean 'LONG'?",
                  "PluginParameters.txt:5: [miravel.dll] 'whitelmp' is not read by this "
                  "plug-in; did you mean 'WhiteLamp'?",
                  "PluginParameters.txt:6: [miravel.dll] 'speed' is not read by this plug-in.",
                  "PluginParameters.txt:7: [miravel.dll] 'x' is not read by this plug-in; did "
                  "you mean 'xy'?",
              }));
}

TEST_F(AtsPluginParametersTest, KeysAskedForInTheOwnSectionByItsNameCountAsRead) {
    WriteParameters(
        "[Miravel.dll]\n"
        "Long = 3\n"
        "Short = 1\n"
        "Speed = 80\n"
        "[Other.dll]\n"
        "Speed = 1\n");
    AtsPluginParameters parameters;
    // Naming the own section in any letter case leads to the same section object, so the key is
    // marked as read.
    parameters.GetParameterAsString("long", "MIRAVEL.DLL");
    EXPECT_NE(parameters.FindParameter("Short", "Miravel.Dll"), nullptr);
    EXPECT_NE(parameters.FindParameter("SPEED", "other.dll"), nullptr);  // not the own section
    // Not in the file, but the failed lookup is recorded and supplies the hint expected below.
    EXPECT_EQ(parameters.FindParameter("Spead"), nullptr);
    parameters.LogUnreadKeys();
    // 'speed' is still reported: the successful lookup of that name was in the other section and
    // does not count here.
    EXPECT_EQ(_warnings, std::vector<std::string>{
                             "PluginParameters.txt:4: [miravel.dll] 'speed' is not read by this "
                             "plug-in; did you mean 'Spead'?"});
}

TEST_F(AtsPluginParametersTest, WithoutTheOwnSectionNoKeyIsNamed) {
    WriteParameters("[Other.dll]\nLnog = 3\n");
    AtsPluginParameters parameters;
    parameters.LogUnreadKeys();
    // The file exists, so the constructor does not warn either, and "Lnog" in the other section is
    // not reported.
    EXPECT_EQ(_warnings, std::vector<std::string>{});
}

}  // namespace
