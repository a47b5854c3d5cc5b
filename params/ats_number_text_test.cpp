/*
 * Checks each conversion of AtsNumberText against tables of texts, each with the value it must
 * give or the kind of error it must throw. The two error kinds are kept apart throughout, since
 * malformed text and a value out of range are different answers to the caller. Further tests cover
 * what a table of values cannot show: the sign of a zero, a changed process locale, and when the
 * context of an error message is built.
 */
#include "params/ats_number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/ats_errors.h"

namespace {

// Format and Overflow stand for the exception types AtsFormatError and AtsOverflowError.
enum class Outcome { Value, Format, Overflow };

// Checks one case of a rule: the value it reads, or the kind of error it throws.
template <class Result, class Convert>
void ExpectOutcome(const char* text, Outcome expected, Result value, Convert convert) {
    // The expected value is looked at only for Outcome::Value; the rows that expect an error carry
    // a 0 there that nothing compares.
    switch (expected) {
        case Outcome::Value:
            EXPECT_EQ(convert(text), value) << text;
            break;
        case Outcome::Format:
            EXPECT_THROW(convert(text), AtsFormatError) << text;
            break;
        case Outcome::Overflow:
            EXPECT_THROW(convert(text), AtsOverflowError) << text;
            break;
    }
}

struct IntegerCase {
    const char* Text;
    Outcome Expected;
    int32_t Value;
};

TEST(AtsNumberTextTest, IntegerRule) {
    // The rows at 2147483647 and -2147483648 and their neighbours one further out fix both ends of
    // the range. The last row puts a stray character after digits that have already overflowed:
    // the format error must win.
    const IntegerCase cases[] = {
        {"42", Outcome::Value, 42},
        {"+42", Outcome::Value, 42},
        {"-42", Outcome::Value, -42},
        {" \t\r\n\v\f7 \t", Outcome::Value, 7},
        {"5   ", Outcome::Value, 5},
        {"007", Outcome::Value, 7},
        {"2147483647", Outcome::Value, 2147483647},
        {"-2147483648", Outcome::Value, std::numeric_limits<int32_t>::min()},
        {"2147483648", Outcome::Overflow, 0},
        {"-2147483649", Outcome::Overflow, 0},
        {"99999999999999999999", Outcome::Overflow, 0},
        {"", Outcome::Format, 0},
        {"   ", Outcome::Format, 0},
        {"+", Outcome::Format, 0},
        {"1,000", Outcome::Format, 0},
        {"1.0", Outcome::Format, 0},
        {"1e3", Outcome::Format, 0},
        {"- 1", Outcome::Format, 0},
        {"1 2", Outcome::Format, 0},
        {"0x10", Outcome::Format, 0},
        {"\xEF\xBC\x91", Outcome::Format, 0},  // a full-width digit one
        {"99999999999999999999x", Outcome::Format, 0},
    };
    for (const IntegerCase& c : cases) {
        ExpectOutcome(c.Text, c.Expected, c.Value, AtsNumberText::ToInt32);
    }
}

// White space around a number is exactly TAB, LF, VT, FF, CR and blank; other characters that
// look blank are refused like any other stray character.
TEST(AtsNumberTextTest, WhiteSpaceIsTheSixControlAndBlankCharactersOnly) {
    // The same character goes on both sides of the number, so that stripping at the front and at
    // the back are both needed to pass.
    for (std::string space : {"\t", "\n", "\v", "\f", "\r", " "}) {
        EXPECT_EQ(AtsNumberText::ToInt32(space + "7" + space), 7) << int(space[0]);
        EXPECT_EQ(AtsNumberText::ToFp64(space + "7.5" + space), 7.5) << int(space[0]);
    }
    // NUL is built with a count because a string made from the literal "\0" would be empty, and
    // the text would then be a plain 7 that reads without error.
    const std::string refused[] = {
        std::string(1, '\0'),  // NUL
        "\xC2\xA0",            // U+00A0 no-break space, UTF-8
        "\xA0",                // the same in a single-byte code page
        "\xE3\x80\x80",        // U+3000 ideographic space
        "\x1C",                // file separator, white space to some libraries
        "\x85",                // next line in a single-byte code page
    };
    for (const std::string& other : refused) {
        // Each character is tried in front of the number and behind it, since the two ends are
        // stripped by separate loops.
        for (const std::string& text : {other + "7", "7" + other}) {
            // The character is printed as a number because most of these cannot be read in a log;
            // where char is signed, bytes from 0x80 up show as negative.
            EXPECT_THROW(AtsNumberText::ToInt32(text), AtsFormatError) << int(other[0]);
        }
        for (const std::string& text : {other + "7.5", "7.5" + other}) {
            EXPECT_THROW(AtsNumberText::ToFp64(text), AtsFormatError) << int(other[0]);
        }
    }
}

struct DecimalCase {
    const char* Text;
    Outcome Expected;
    double Value;
};

TEST(AtsNumberTextTest, DecimalRule) {
    // Commas are accepted anywhere after the first digit and before the decimal separator, so
    // 1,0,0 is 100, while ,5 and 1.5,0 are malformed. In 45,5e the comma is fine and the missing
    // exponent digits are the error. 1e-400 is too small for a double and reads as zero, whereas
    // 1e309 is too large and throws.
    const DecimalCase cases[] = {
        {"45.5", Outcome::Value, 45.5},
        {"+45.5", Outcome::Value, 45.5},
        {"-45.5", Outcome::Value, -45.5},
        {" 45.5  ", Outcome::Value, 45.5},
        {"5.", Outcome::Value, 5.0},
        {".5", Outcome::Value, 0.5},
        {"1,000.25", Outcome::Value, 1000.25},
        {"1,0,0", Outcome::Value, 100.0},
        {"+1,000.5", Outcome::Value, 1000.5},
        {"-1,000.5e1", Outcome::Value, -10005.0},
        {"+1,0e+1", Outcome::Value, 100.0},
        {"1.5e3", Outcome::Value, 1500.0},
        {"1.5E-3", Outcome::Value, 0.0015},
        {"2e+2", Outcome::Value, 200.0},
        {"1e-400", Outcome::Value, 0.0},
        {"1.7976931348623157e308", Outcome::Value, 1.7976931348623157e308},
        {"1e309", Outcome::Overflow, 0},
        {"-1e309", Outcome::Overflow, 0},
        {"", Outcome::Format, 0},
        {".", Outcome::Format, 0},
        {",5", Outcome::Format, 0},
        {"1.5,0", Outcome::Format, 0},
        {"45,5e", Outcome::Format, 0},
        {"1e", Outcome::Format, 0},
        {"1e+", Outcome::Format, 0},
        {"1.2.3", Outcome::Format, 0},
        {"Infinity", Outcome::Format, 0},
        {"NaN", Outcome::Format, 0},
        {"0x1p3", Outcome::Format, 0},
        {"- 1", Outcome::Format, 0},
    };
    for (const DecimalCase& c : cases) {
        // The doubles are compared exactly, without a tolerance: the text must read as the same
        // double as the literal in its row.
        ExpectOutcome(c.Text, c.Expected, c.Value, AtsNumberText::ToFp64);
    }
}

TEST(AtsNumberTextTest, ADecimalTooSmallKeepsItsSign) {
    // Uses signbit because -0.0 == 0.0, so an equality check would pass with the sign lost.
    EXPECT_TRUE(std::signbit(AtsNumberText::ToFp64("-1e-400")));
    // Takes the path that copies the text without its commas; the minus must survive the copy.
    // Four integer digits give the magnitude 3 - 403 = -400, hence zero and not an overflow.
    EXPECT_TRUE(std::signbit(AtsNumberText::ToFp64("-1,000e-403")));
    EXPECT_FALSE(std::signbit(AtsNumberText::ToFp64("+1e-400")));
}

TEST(AtsNumberTextTest, Fp32NarrowsAndOverflowsAtItsOwnRange) {
    EXPECT_EQ(AtsNumberText::ToFp32("0.1"), 0.1f);
    EXPECT_EQ(AtsNumberText::ToFp32("3.4e38"), 3.4e38f);
    // 1e39 fits a double easily, so the error comes from the narrowing and not from reading the
    // text.
    EXPECT_THROW(AtsNumberText::ToFp32("1e39"), AtsOverflowError);
    // A nonzero double that is too small for a float becomes zero without an error.
    EXPECT_EQ(AtsNumberText::ToFp32("1e-50"), 0.0f);
}

TEST(AtsNumberTextTest, BooleanWords) {
    EXPECT_TRUE(AtsNumberText::ToBoolean("true"));
    EXPECT_TRUE(AtsNumberText::ToBoolean(" TrUe \t"));
    EXPECT_FALSE(AtsNumberText::ToBoolean("FALSE"));
    // 1, 0 and yes are refused although other formats take them as booleans; tru and true x show
    // that the whole word must match.
    for (const char* text : {"1", "0", "", "yes", "tru", "true x"}) {
        EXPECT_THROW(AtsNumberText::ToBoolean(text), AtsFormatError) << text;
    }
}

// A process locale whose decimal separator is a comma does not change how numbers read.
TEST(AtsNumberTextTest, CommaDecimalLocaleDoesNotChangeTheRules) {
    // Locale names differ between platforms, so several spellings are tried and the first one that
    // really uses a comma is taken.
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8",          "de_DE", "fr_FR.UTF-8",
                                "German",      "German_Germany.1252", "de-DE"};
    // Passing a null pointer only asks for the current locale. The name is copied because later
    // setlocale calls may overwrite the returned string.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::string(std::localeconv()->decimal_point) == ",") {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        // Needed even when nothing was chosen: a candidate may have been set successfully and then
        // passed over because its separator is not a comma.
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a comma decimal separator on this machine";
    }
    // The conversions run while the comma locale is active; the results are compared after the old
    // locale is back.
    double value = AtsNumberText::ToFp64("45.5");
    double grouped = AtsNumberText::ToFp64("1,045.5");
    int32_t integer = AtsNumberText::ToInt32("-12");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(value, 45.5) << chosen;
    EXPECT_EQ(grouped, 1045.5) << chosen;
    EXPECT_EQ(integer, -12);
}

}  // namespace

namespace {

TEST(AtsNumberTextTest, ContextIsFormattedOnlyForAnError) {
    int formatted = 0;
    auto where = [&] {
        // Counts the calls, which shows whether the message text was built at all.
        ++formatted;
        return std::string("Settings.txt: [a] b: ");
    };
    EXPECT_EQ(AtsNumberText::WithContext(where, [] { return AtsNumberText::ToInt32("12"); }), 12);
    EXPECT_EQ(formatted, 0);
    try {
        AtsNumberText::WithContext(where, [] { return AtsNumberText::ToInt32("x"); });
        FAIL() << "no format error";
    } catch (const AtsFormatError& e) {
        // Searching backwards from position 0 finds the prefix only at the very start, so this
        // checks that the context comes first in the message.
        EXPECT_EQ(std::string(e.what()).rfind("Settings.txt: [a] b: ", 0), 0u) << e.what();
    }
    // A where given as a string takes the other ContextText overload, and the error must still be
    // an overflow after being thrown again.
    EXPECT_THROW(AtsNumberText::WithContext(std::string("Fixed: "),
                                            [] { return AtsNumberText::ToInt32("99999999999"); }),
                 AtsOverflowError);
    // One call for the one failed conversion that used the function; the success before it added
    // none.
    EXPECT_EQ(formatted, 1);
}

}  // namespace
