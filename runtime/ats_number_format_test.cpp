/*
 * Pins the exact text of both overloads with tables of values and expected strings, then repeats
 * one value of each type under a decimal-comma locale. The tables concentrate on the edges: the
 * digit limit, the switch to exponent notation and, for float, the non-finite values.
 */
#include "runtime/ats_number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

struct FloatCase {
    float Value;
    const char* Text;
};

TEST(AtsNumberFormatTest, FloatsShortestWithinSevenDigits) {
    // 9999999 and 10000000 straddle the upper switch: exponent 6 stays positional, exponent 7
    // equals the limit. 0.0001 and 0.00001 do the same at the lower end.
    const FloatCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {45.0f, "45"},
        {64.9f, "64.9"},
        {44.9f, "44.9"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000012345f, "1.2345E-05"},
        {1.0f / 3.0f, "0.3333333"},
        {89.99999f, "89.99999"},
        {999999.94f, "999999.9"},
        {9999999.0f, "9999999"},
        {1000.0f, "1000"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(AtsNumberFormat::General(c.Value), c.Text) << c.Text;
    }
}

struct DoubleCase {
    double Value;
    const char* Text;
};

TEST(AtsNumberFormatTest, DoublesShortestWithinFifteenDigits) {
    // The sum 0.1 + 0.2 needs 17 digits to round-trip; rounded to 15 it ends in zeros, which are
    // dropped.
    const DoubleCase cases[] = {
        {5008.0, "5008"},
        {0.0, "0"},
        {2000.0, "2000"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {100000.0, "100000"},
        {2.5e-7, "2.5E-07"},
        {-16.016, "-16.016"},
        {1e100, "1E+100"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(AtsNumberFormat::General(c.Value), c.Text) << c.Text;
    }
}

// A host may switch the process to a locale with a decimal comma; log text stays the same.
TEST(AtsNumberFormatTest, IgnoresTheProcessLocale) {
    const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A null result means the name is unknown and the locale is unchanged, so the Windows spelling
    // is tried next.
    if (chosen == nullptr) chosen = std::setlocale(LC_ALL, "German_Germany.1252");
    EXPECT_EQ(AtsNumberFormat::General(64.9f), "64.9");
    EXPECT_EQ(AtsNumberFormat::General(5008.25), "5008.25");
    // The locale is process-wide, so it is reset before later tests run.
    std::setlocale(LC_ALL, "C");
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
}

}  // namespace
