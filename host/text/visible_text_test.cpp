/*
 * Checks the escaping of single values against a table of byte strings, many at the edges of the
 * escaped ranges, and then the handling of line breaks in whole reports.
 */
#include "host/text/visible_text.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleTextTest, EscapesWhatCannotBeSeenAndKeepsEverythingElse) {
    struct Case {
        const char* What;
        std::string Text;
        std::string Shown;
    };
    // Some literals are split because a \x escape takes in every hex digit after it: "\x9B2J" in
    // one piece would read the 2 as part of the number.
    const Case cases[] = {
        {"plain and Japanese", "ats\\\xE8\xA1\xA8.csv\t", "ats\\\xE8\xA1\xA8.csv\t"},
        {"a line break", "a\nb", "a<U+000A>b"},
        {"an escape sequence", "\x1B[2Jx", "<U+001B>[2Jx"},
        {"a carriage return", "ok\rFAILED", "ok<U+000D>FAILED"},
        {"the bell and DEL", "\x07\x7F", "<U+0007><U+007F>"},
        {"C1, the CSI",
         "\xC2\x9B"
         "2J",
         "<U+009B>2J"},
        {"the first and last C1", "\xC2\x80\xC2\x9F\xC2\xA1", "<U+0080><U+009F>\xC2\xA1"},
        {"invisible spaces",
         "\xEF\xBB\xBF"
         "a\xC2\xA0"
         "b\xE2\x80\x8B",
         "<U+FEFF>a<U+00A0>b<U+200B>"},
        {"around the zero-width range", "\xE2\x80\x8A\xE2\x80\x8F\xE2\x80\x90",
         "\xE2\x80\x8A<U+200F>\xE2\x80\x90"},
        {"Shift_JIS bytes", "\x95\x5C", "<0x95>\\"},
        {"a cut sequence", "\xE8\xA1", "<0xE8><0xA1>"},
        {"an overlong slash", "\xC0\xAF", "<0xC0><0xAF>"},
        {"a surrogate", "\xED\xA0\x80", "<0xED><0xA0><0x80>"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText::Of(c.Text), c.Shown) << c.What;
}

TEST(VisibleTextTest, LinesKeepTheirBreaks) {
    // The empty line between two breaks must survive.
    EXPECT_EQ(VisibleText::Lines("a\x1B\nb\n\nc"), "a<U+001B>\nb\n\nc");
    // The carriage return is escaped although the LF after it is kept, and the final break adds no
    // further line.
    EXPECT_EQ(VisibleText::Lines("x\r\n"), "x<U+000D>\n");
    EXPECT_EQ(VisibleText::Lines(""), "");
}

}  // namespace
