/*
 * Compares the formatted text with exact strings: decimals under several locales, interface
 * versions, and seconds with their padding. The first test changes the locale of the whole process
 * and sets it to "C" again at its end.
 */
#include "host/text/number_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(NumberTextTest, FormatsTheSameWhateverTheLocale) {
    struct Case {
        double Value;
        int Decimals;
        const char* Expected;
    };
    // Covers the sign and the rounding: -0.0001 at 3 places would be "-0.000" and must lose its
    // sign, while 2/3 at 0 places rounds up to "1" with no decimal point.
    const Case cases[] = {{80, 3, "80.000"},     {0.4444444, 2, "0.44"},
                          {-0.0001, 3, "0.000"}, {-0.0, 1, "0.0"},
                          {-12.5, 1, "-12.5"},   {1234567.891, 2, "1234567.89"},
                          {2.0 / 3.0, 0, "1"},   {1e-300, 3, "0.000"}};
    // A locale with a decimal comma, where the machine has one, must change nothing.
    const char* locales[] = {"C", "de_DE.UTF-8", "fr_FR.UTF-8"};
    for (const char* locale : locales) {
        // A null result means the machine lacks this locale, so it is skipped rather than failed.
        if (std::setlocale(LC_ALL, locale) == nullptr) continue;
        for (const Case& c : cases) {
            EXPECT_EQ(NumberText::Fixed(c.Value, c.Decimals), c.Expected) << locale;
        }
    }
    std::setlocale(LC_ALL, "C");
}

// The interface version as an author reads it: major and minor from the two halves.
TEST(NumberTextTest, InterfaceVersionAsMajorMinorAndHexadecimal) {
    EXPECT_EQ(NumberText::Interface(0x00020000), "2.0 (0x00020000)");
    EXPECT_EQ(NumberText::Interface(0x00010002), "1.2 (0x00010002)");
    EXPECT_EQ(NumberText::Interface(0x0002FFFF), "2.65535 (0x0002FFFF)");
    // All bits set: both halves must read as unsigned.
    EXPECT_EQ(NumberText::Interface(-1), "65535.65535 (0xFFFFFFFF)");
}

TEST(NumberTextTest, SecondsAreExactMilliseconds) {
    EXPECT_EQ(NumberText::Seconds(0), "0.000");
    EXPECT_EQ(NumberText::Seconds(20), "0.020");
    EXPECT_EQ(NumberText::Seconds(27000), "27.000");
    EXPECT_EQ(NumberText::Seconds(-1500), "-1.500");
    EXPECT_EQ(NumberText::Seconds(2147483647), "2147483.647");
    EXPECT_EQ(NumberText::Pad("1.5", 6), "   1.5");
    // Text wider than the width comes back whole, not cut.
    EXPECT_EQ(NumberText::Pad("123456", 3), "123456");
}

}  // namespace
