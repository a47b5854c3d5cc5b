/*
 * Checks the split and the prefix with one table of messages, all given the same time and process
 * id, so that the rows differ only in the text. The rows go through the kinds of line end, blank
 * and empty texts, and characters that must be shown as codes.
 */
#include "host/listen/debug_output_lines.h"

#include <gtest/gtest.h>

#include "host/messages/messages.h"

namespace {

TEST(DebugOutputLinesTest, EachLineOfAMessageIsLedByTheTimeAndTheWriter) {
    // The expected lines are in the English form, so the language is set before the first line is
    // made and does not depend on the machine's own.
    Messages::Scope english(MessageLanguage::English);
    struct Case {
        const char* What;
        std::string Text;
        std::string Shown;
    };
    // The first two rows must give the same output, since a line end at the close of a message
    // adds no line. The same holds for the empty message and the lone LF: one empty line each,
    // with the blank after the bracket kept. The bytes of the Japanese row must pass unchanged,
    // which shows that bytes above 0x7F are not taken for control characters.
    const Case cases[] = {
        {"a line with its end", "Load: failed\n", "18:02:41 [4120] Load: failed\n"},
        {"a line without its end", "Load: failed", "18:02:41 [4120] Load: failed\n"},
        {"CR LF", "a\r\nb\r\n", "18:02:41 [4120] a\n18:02:41 [4120] b\n"},
        {"two lines, the last without its end", "a\nb", "18:02:41 [4120] a\n18:02:41 [4120] b\n"},
        {"a blank line inside", "a\n\nb\n",
         "18:02:41 [4120] a\n18:02:41 [4120] \n18:02:41 [4120] b\n"},
        {"an empty message", "", "18:02:41 [4120] \n"},
        {"a lone line end", "\n", "18:02:41 [4120] \n"},
        {"a carriage return that would overwrite the line", "ok\rFAILED\n",
         "18:02:41 [4120] ok<U+000D>FAILED\n"},
        {"an escape sequence", "\x1B[2J\n", "18:02:41 [4120] <U+001B>[2J\n"},
        {"Japanese", "\xE8\xA1\xA8.csv\n", "18:02:41 [4120] \xE8\xA1\xA8.csv\n"},
    };
    for (const Case& c : cases) {
        // The result is compared as one string, so a missing, extra or misplaced LF fails as well;
        // the row's description is printed then.
        EXPECT_EQ(DebugOutputLines::Of("18:02:41", 4120, c.Text), c.Shown) << c.What;
    }
}

}  // namespace
