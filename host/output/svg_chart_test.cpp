#include "host/output/svg_chart.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "host/scenario/scenario_parser.h"

namespace {

const char* kScenario =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 4.5\n";

// Values a plug-in may return, or a run may reach, that no sane run has: the chart's axes are
// counted out and end for every one of them (before, an infinite speed or a notch of INT32_MAX
// stepped the axis forever).
TEST(SvgChartTest, EndsForAnyValueThePlugInReturns) {
    const Scenario scenario = ScenarioParser::Parse(kScenario, "c.txt");
    const float speeds[] = {0.0f, FLT_MAX, INFINITY, -INFINITY, NAN, 1e-30f};
    const int32_t notches[] = {0, INT32_MAX, INT32_MIN, INT32_MAX - 1, 3};
    for (float speed : speeds) {
        for (int32_t notch : notches) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", notch " << notch);
            RunRecord record;
            for (int32_t i = 0; i < 3; ++i) {
                FrameRecord frame;
                frame.Time = i * 20;
                frame.Location = i == 2 ? static_cast<double>(speed) : 0.0;
                frame.Speed = speed;
                frame.Returned = {notch, notch, notch, notch};
                frame.Driver = {notch, notch, 1, 0};
                frame.Log = {"TypeSTController: ReceiveScs: Limit: inf, Actual: 0km/h"};
                record.Frames.push_back(frame);
            }
            RunSummary summary(scenario, record);
            for (ChartAxis axis : {ChartAxis::Time, ChartAxis::Distance}) {
                std::string svg = SvgChart::Write(scenario, record, summary, axis);
                EXPECT_NE(svg.find("</svg>"), std::string::npos);
                EXPECT_LT(svg.size(), 1000000u);
            }
        }
    }
}

}  // namespace
