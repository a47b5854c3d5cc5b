/*
 * Checks how ScenarioSource::FromFile turns the bytes of a file on disk into text, and what its
 * errors say. The first two tests go through ParseFile, which writes the bytes, loads them and
 * parses the result, so a decoding slip shows up as a wrong field or a wrong line number. The last
 * test calls FromFile directly, because there the error comes from decoding, before any parsing.
 * The inputs are built around kBody, which supplies the vehicle statements.
 */
#include "host/commands/scenario_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/messages/messages.h"
#include "host/scenario/scenario_parser.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

// "停止信号の手前で止まる" in UTF-8 and in Shift_JIS.
const std::string kTitleUtf8 =
    "\xE5\x81\x9C\xE6\xAD\xA2\xE4\xBF\xA1\xE5\x8F\xB7\xE3\x81\xAE\xE6\x89\x8B\xE5\x89\x8D\xE3\x81"
    "\xA7\xE6\xAD\xA2\xE3\x81\xBE\xE3\x82\x8B";
// The first byte, 0x92, cannot begin a UTF-8 character. Read as UTF-8 the title therefore yields
// replacement characters, which is what makes the decoder turn to Shift_JIS when nothing marks the
// file.
const std::string kTitleShiftJis =
    "\x92\xE2\x8E\x7E\x90\x4D\x8D\x86\x82\xCC\x8E\xE8\x91\x4F\x82\xC5\x8E\x7E\x82\xDC\x82\xE9";

// Four lines, each ended by a line break; the line numbers expected below count on that.
const std::string kBody =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 4.5\n";

// Right for ASCII only: each character becomes its own byte and a zero byte, so "T" gives 54 00
// after the mark FF FE.
std::string Utf16Le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The folder can go before the text is parsed because the source holds the decoded text itself.
// The parser is given the short name "s.txt", so its messages begin with that and not with the
// temporary path.
Scenario ParseFile(const std::string& bytes) {
    std::string folder = HostTestPaths::NewFolder();
    std::string path = HostTestPaths::Join(folder, "s.txt");
    EXPECT_TRUE(PlatformFolder::WriteFile(path, bytes));
    ScenarioSource source = ScenarioSource::FromFile(path);
    PlatformFolder::RemoveTree(folder);
    return ScenarioParser::Parse(source.Text(), "s.txt");
}

TEST(ScenarioSourceTest, ReadsScenariosInTheEncodingsEditorsSave) {
    struct Case {
        std::string Name;
        std::string Bytes;
        std::string Title;
    } cases[] = {
        {"UTF-8", "title " + kTitleUtf8 + "\n" + kBody, kTitleUtf8},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBFtitle " + kTitleUtf8 + "\n" + kBody,
         kTitleUtf8},
        {"UTF-16 with a byte order mark", Utf16Le("title T\r\n" + kBody), "T"},
        {"Shift_JIS named by a header line",
         "BveTs Scenario 1.00:shift_jis\ntitle " + kTitleShiftJis + "\n" + kBody, kTitleUtf8},
        {"Shift_JIS without any mark", "title " + kTitleShiftJis + "\n" + kBody, kTitleUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Scenario s = ParseFile(c.Bytes);
        EXPECT_EQ(s.Title, c.Title);
        // The vehicle line follows the title, so this shows that decoding carried on correctly
        // past the title's bytes.
        EXPECT_EQ(s.Vehicle.Cars, 6);
    }
}

TEST(ScenarioSourceTest, MessagesKeepTheFilesLineNumbersAndShowWhatCannotBeSeen) {
    // A header line is dropped but still counts as line 1.
    try {
        ParseFile("BveTs Scenario 1.00:utf-8\n" + kBody + "start speed=fast\n");
        ADD_FAILURE() << "no error";
    } catch (const AtsInputError& e) {
        EXPECT_THAT(e.what(), testing::StartsWith("s.txt:6: expected a number for speed"));
    }
    // A byte order mark pasted into the middle of a line is shown, not hidden.
    try {
        // The literal is split before 80 because a hex escape takes in every hex digit after it,
        // and would swallow the 8 and the 0.
        ParseFile(kBody +
                  "start speed=\xEF\xBB\xBF"
                  "80\n");
        ADD_FAILURE() << "no error";
    } catch (const AtsInputError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("found '<U+FEFF>80'"));
    }
}

TEST(ScenarioSourceTest, AHeaderLineNamingNoKnownCharacterSetIsNamedByFileAndLine) {
    // Found by the run-level fuzz target: the reader's own English text came without file and
    // line. An unknown name, a blank after the colon, a comma before it; UTF-16 shows as text.
    const std::string folder = HostTestPaths::NewFolder();
    const std::string path = HostTestPaths::Join(folder, "s.txt");
    struct Case {
        std::string Bytes;
        std::string Shown;
    } cases[] = {
        {"BveTs Scenario 1.00:nonesuch\n", "BveTs Scenario 1.00:nonesuch"},
        {"version 2.0: shift_jis\r\n", "version 2.0: shift_jis"},
        {"version 1.0,x:shift_jis\n", "version 1.0,x:shift_jis"},
        {"BveTs Scenario 1.00:\x1b[31m\n", "BveTs Scenario 1.00:<U+001B>[31m"},
        {Utf16Le("version 1.0:nonesuch\r\n"), "version 1.0:nonesuch"},
    };
    for (MessageLanguage language : {MessageLanguage::English, MessageLanguage::Japanese}) {
        // The scope must be in place before FromFile runs, since the message is put into words at
        // the throw.
        Messages::Scope speaking(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Shown);
            // Each case overwrites the same file. The valid kBody after it leaves the first line
            // as the only thing to object to.
            ASSERT_TRUE(PlatformFolder::WriteFile(path, c.Bytes + kBody));
            try {
                ScenarioSource::FromFile(path);
                ADD_FAILURE() << "no error";
            } catch (const AtsInputError& e) {
                // FromFile names the file by the path it was given, so the whole path is expected
                // here.
                EXPECT_THAT(e.what(), testing::StartsWith(path + ":1: "));
                // The closing quote right after the text proves that the line ending, "\r\n" in
                // two of the cases, is not shown as part of the header.
                EXPECT_THAT(e.what(), testing::HasSubstr("'" + c.Shown + "'"));
                EXPECT_THAT(e.what(), testing::HasSubstr(language == MessageLanguage::English
                                                             ? "character set"
                                                             : "文字コード"));
            }
        }
    }
    PlatformFolder::RemoveTree(folder);
}

}  // namespace
