/*
 * Drives ChartSeries past its exact limit and checks the polyline that comes out. Each test fills
 * a series through Add; the two that look at the drawing use Drawn, which parses the text of
 * Reduced back into points. The chart there is 1000 units wide and y is left as it is, so expected
 * columns and values can be worked out by hand.
 */
#include "host/output/chart_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The reduced line of `series` drawn on 1000 columns over x in [0, extent), y as it is.
std::vector<ChartSeries::Point> Drawn(const ChartSeries& series, double extent, bool steps,
                                      std::optional<ChartSeries::Point> start = std::nullopt) {
    std::string out;
    // A column is extent / 1000 wide in x, and Reduced puts its values at the column's middle:
    // column 444 comes back as x 444.5.
    series.Reduced([extent](double x) { return x / extent * 1000; }, [](double y) { return y; },
                   [](double x, double y) {
                       std::ostringstream s;
                       s << x << "," << y;
                       return s.str();
                   },
                   steps, out, start);
    std::vector<ChartSeries::Point> points;
    std::istringstream in(out);
    for (std::string word; in >> word;) {
        size_t comma = word.find(',');
        points.push_back({std::stod(word.substr(0, comma)), std::stod(word.substr(comma + 1))});
    }
    return points;
}

TEST(ChartSeriesTest, UpToItsLimitEveryPointIsKeptOnePastItTheLineIsReduced) {
    ChartSeries series(410);
    for (int i = 0; i < 410; ++i) series.Add(i, i % 2);
    EXPECT_TRUE(series.IsExact());
    EXPECT_EQ(series.Points().size(), 410u);
    // At 410 stored points the line is still exact; the 411th exceeds the limit, and Add calls
    // Reduce.
    series.Add(410, 0);
    EXPECT_FALSE(series.IsExact());
    EXPECT_EQ(series.Count(), 411u);
}

TEST(ChartSeriesTest, ALongLineKeepsEachColumnsRangeAndALevelStretchIsTwoPoints) {
    ChartSeries series(10);
    const int frames = 2250000;  // ten hours of 16 ms frames
    for (int i = 0; i < frames; ++i) {
        double y = 80;
        if (i == 1000000) y = 95;  // one frame's spike
        series.Add(i, y);
    }
    std::vector<ChartSeries::Point> points = Drawn(series, frames, false);
    // By hand it is five points: level at 80 from 0.5 to 444.5, up to 95 and back within 444.5,
    // then level to 999.5.
    ASSERT_LE(points.size(), 10u);
    double highest = 0;
    for (const ChartSeries::Point& p : points) highest = std::max(highest, p.Y);
    EXPECT_EQ(highest, 95);  // the spike shows, in its column
    bool found = false;
    for (const ChartSeries::Point& p : points) {
        if (p.Y == 95) found = std::floor(p.X) == std::floor(1000000.0 / frames * 1000);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(points.front().Y, 80);
    EXPECT_EQ(points.back().Y, 80);
}

TEST(ChartSeriesTest, AStepLineHoldsItsValueUpToTheColumnOfTheNextChange) {
    ChartSeries series(2);
    const double extent = 36000;
    // With a limit of 2, the third Add reduces the line. A column covers 36 units of x, so the
    // values land in columns 27, 55 and 833.
    for (double x : {1000.0, 2000.0, 30000.0}) series.Add(x, x == 2000.0 ? 1 : 0);
    ASSERT_FALSE(series.IsExact());
    std::vector<ChartSeries::Point> points = Drawn(series, extent, true, {{0, 5}});
    // From the start's value, level, then down where the first change is: no slanted stretch.
    for (size_t i = 1; i < points.size(); ++i) {
        const bool level = points[i].Y == points[i - 1].Y;
        const bool upright = points[i].X == points[i - 1].X;
        EXPECT_TRUE(level || upright) << "slanted from point " << i - 1;
    }
    EXPECT_EQ(points.front().Y, 5);
    EXPECT_EQ(points.back().Y, 0);
}

}  // namespace
