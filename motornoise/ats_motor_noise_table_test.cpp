#include "motornoise/ats_motor_noise_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "motornoise/ats_motor_noise.h"
#include "params/ats_parser.h"
#include "params/ats_table.h"
#include "runtime/ats_errors.h"

namespace {

using Pairs = std::vector<AtsMotorNoiseTable::Track::Pair>;

AtsMotorNoiseTable Convert(const std::string& body) {
    return AtsMotorNoiseTable(AtsParser::ParseTable(body, "C:\\motor\\curves.csv"));
}

TEST(AtsMotorNoiseTableTest, ACurveIsLinearAndContinuesItsLastSegment) {
    AtsMotorNoiseTable table = Convert("0,1.0\n50,2.0\n100,2.5\n");
    ASSERT_EQ(table.Length(), 1);
    const struct {
        float x;
        float value;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 1.0f},   {25.0f, 1.5f},
                 {50.0f, 2.0f}, {100.0f, 2.5f}, {200.0f, 3.5f}};
    for (const auto& c : cases) EXPECT_EQ(table[0][c.x], c.value) << "at " << c.x;
}

TEST(AtsMotorNoiseTableTest, ASinglePointHoldsEverywhere) {
    AtsMotorNoiseTable table = Convert("10,0.8\n");
    for (float x : {-100.0f, 0.0f, 10.0f, 1e6f}) EXPECT_EQ(table[0][x], 0.8f) << "at " << x;
}

TEST(AtsMotorNoiseTableTest, ACurveWithoutPointsIsZero) {
    AtsMotorNoiseTable::Track empty(Pairs{});
    EXPECT_EQ(empty[5.0f], 0.0f);
}

TEST(AtsMotorNoiseTableTest, RowsInAnyOrderGiveTheSameCurve) {
    AtsMotorNoiseTable ascending = Convert("0,1.0\n50,2.0\n100,2.5\n");
    AtsMotorNoiseTable descending = Convert("100,2.5\n50,2.0\n0,1.0\n");
    AtsMotorNoiseTable mixed = Convert("50,2.0\n100,2.5\n0,1.0\n");
    EXPECT_EQ(descending[0].Pairs(), ascending[0].Pairs());
    EXPECT_EQ(mixed[0].Pairs(), ascending[0].Pairs());
}

TEST(AtsMotorNoiseTableTest, EqualKeysKeepTheirFileOrder) {
    // 10 and 10.0 are two rows of the table document; both points stay, in file order.
    AtsMotorNoiseTable table = Convert("20,3\n10.0,2\n10,1\n");
    EXPECT_EQ(table[0].Pairs(), (Pairs{{10.0f, 2.0f}, {10.0f, 1.0f}, {20.0f, 3.0f}}));
    // At 10 the first segment, of zero width, is chosen: 0 / 0.
    EXPECT_TRUE(std::isnan(table[0][10.0f]));
    EXPECT_EQ(table[0][15.0f], 2.0f);

    // With only the two equal points, every position beyond them divides by zero.
    AtsMotorNoiseTable pair = Convert("10,1\n10.0,2\n");
    EXPECT_FALSE(std::isfinite(pair[0][15.0f]));
}

TEST(AtsMotorNoiseTableTest, EveryColumnIsACurveOfItsOwn) {
    // An empty cell leaves the row out of that curve only.
    AtsMotorNoiseTable table = Convert("0,1,2\n50,,3\n100,2,4\n");
    ASSERT_EQ(table.Length(), 2);
    EXPECT_EQ(table[0].Pairs(), (Pairs{{0.0f, 1.0f}, {100.0f, 2.0f}}));
    EXPECT_EQ(table[1].Pairs(), (Pairs{{0.0f, 2.0f}, {50.0f, 3.0f}, {100.0f, 4.0f}}));
    EXPECT_EQ(table[0][50.0f], 1.5f);
}

TEST(AtsMotorNoiseTableTest, EvaluatesIn32BitArithmeticInItsOrder) {
    // Computed in 64 bits, or with the distance divided by the width first, the result would be
    // one or two steps of the last bit higher.
    AtsMotorNoiseTable table = Convert("3,2.04267001\n10,0.476834297\n");
    EXPECT_EQ(table[0][8.91513252f], 0x1.70638p-1f);
}

// The segment rule as stated: the first segment whose lower or upper key reaches x, else the last.
float ByTheRule(const std::vector<AtsMotorNoiseTable::Track::Pair>& pairs, float x) {
    if (pairs.empty()) return 0.0f;
    if (pairs.size() == 1) return pairs[0].second;
    if (x < pairs[0].first) return 0.0f;
    size_t i = pairs.size() - 2;
    for (size_t k = 0; k + 1 < pairs.size(); ++k) {
        if (x <= pairs[k].first || x <= pairs[k + 1].first) {
            i = k;
            break;
        }
    }
    return pairs[i].second + (pairs[i + 1].second - pairs[i].second) * (x - pairs[i].first) /
                                 (pairs[i + 1].first - pairs[i].first);
}

// Curves in ascending order (searched by halves) and in any other order (searched point by
// point) both follow the rule, at keys, between them, on repeated keys and beyond both ends.
TEST(AtsMotorNoiseTableTest, EverySegmentSearchFollowsTheRule) {
    std::mt19937 random(11);
    for (int curve = 0; curve < 200; ++curve) {
        std::vector<AtsMotorNoiseTable::Track::Pair> pairs;
        const int points = 2 + static_cast<int>(random() % 12);
        float key = static_cast<float>(random() % 20);
        for (int p = 0; p < points; ++p) {
            pairs.emplace_back(key, static_cast<float>(random() % 100) / 10.0f);
            key += static_cast<float>(random() % 4) * 2.5f;  // repeated keys now and then
        }
        if (curve % 4 == 3) std::shuffle(pairs.begin(), pairs.end(), random);
        AtsMotorNoiseTable::Track track(pairs);
        for (int step = -8; step <= 4 * (key + 8); ++step) {
            const float x = static_cast<float>(step) / 4.0f;
            const float expected = ByTheRule(pairs, x);
            const float actual = track[x];
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual)) << curve << " at " << x;
            } else {
                EXPECT_EQ(actual, expected) << curve << " at " << x;
            }
        }
        EXPECT_TRUE(std::isnan(track[std::nanf("")]));
    }
}

TEST(AtsMotorNoiseTableTest, CellsThatDoNotConvertFail) {
    EXPECT_THROW(Convert("0,1\n50,abc\n"), AtsFormatError);
    EXPECT_THROW(Convert("x,1\n"), AtsFormatError);
    EXPECT_THROW(Convert("0,1e60\n"), AtsOverflowError);
    try {
        Convert("0,1\n50,abc\n");
    } catch (const AtsFormatError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("curves.csv:2: 50: ", 0), 0u) << error.what();
    }
}

TEST(AtsMotorNoiseTableTest, AnIndexOutsideTheCurvesFails) {
    AtsMotorNoiseTable table = Convert("0,1,2\n");
    EXPECT_THROW(table[2], AtsIndexOutOfRangeError);
    EXPECT_THROW(table[-1], AtsIndexOutOfRangeError);
    EXPECT_EQ(table[1][0.0f], 2.0f);
}

TEST(AtsMotorNoiseTableTest, ParameterTablesConvertPitchThenVolume) {
    AtsMotorNoise::ParameterTables tables(AtsParser::ParseTable("0,1.5\n", "pitch.csv"),
                                          AtsParser::ParseTable("0,0.5,0.25\n", "volume.csv"));
    EXPECT_EQ(tables.Pitch().Length(), 1);
    EXPECT_EQ(tables.Pitch()[0][0.0f], 1.5f);
    EXPECT_EQ(tables.Volume().Length(), 2);
    EXPECT_EQ(tables.Volume()[1][0.0f], 0.25f);
}

// Many points with one key, among others in falling order: a sort that is not stable (as
// std::sort is beyond 16 elements) would shuffle them. Each spelling of 10 is a row of its own.
TEST(AtsMotorNoiseTableTest, ManyPointsWithOneKeyKeepTheirFileOrder) {
    std::string text;
    Pairs expected;
    for (int i = 0; i < 40; ++i) {
        text += std::to_string(90 - i) + ",0\n";
        text += "10." + std::string(static_cast<size_t>(i), '0') + "," + std::to_string(i) + "\n";
        expected.emplace_back(10.0f, static_cast<float>(i));
    }
    AtsMotorNoiseTable table = Convert(text);
    Pairs tens;
    for (const auto& pair : table[0].Pairs()) {
        if (pair.first == 10.0f) tens.push_back(pair);
    }
    EXPECT_EQ(tens, expected);
}

}  // namespace
