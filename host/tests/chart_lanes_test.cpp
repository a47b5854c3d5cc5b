// The chart's lanes, read back from the SVG of a known run of Miravel: each band lies in the lane
// it belongs to (bell, red lamp, emergency brake) and spans exactly the time it was on, from the
// frame it came on to the frame it went off, read against the chart's own time axis. And its
// marks: beacons named by what the settings make them, the stop signal keyed as it is drawn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

struct Band {
    double Left, Right;
    std::string Fill;
};

// What the SVG shows in its lanes and on its time axis.
class ChartReading {
  public:
    explicit ChartReading(const std::string& svg) {
        const std::regex text(R"re(<text x="([-0-9.]+)" y="([-0-9.]+)"([^>]*)>([^<]*)</text>)re");
        const std::regex rect(
            R"re(<rect x="([-0-9.]+)" y="([-0-9.]+)" width="([-0-9.]+)" height="20.0" fill="(#[0-9a-f]+)")re");
        std::map<double, std::string> laneAt;          // lane top -> name
        std::vector<std::pair<double, double>> ticks;  // (x, value) of the time axis
        double axisY = -1;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            if (m[4] == "time (s)") axisY = std::stod(m[2]) - 16;
        }
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            const double y = std::stod(m[2]);
            if (m[3].str().find("font-size=\"11\"") != std::string::npos &&
                m[3].str().find("text-anchor=\"end\"") != std::string::npos)
                laneAt[y - 14] = m[4];
            if (y == axisY && std::regex_match(m[4].str(), std::regex("[0-9.]+")))
                ticks.emplace_back(std::stod(m[1]), std::stod(m[4]));
        }
        if (ticks.size() >= 2) {
            // The two ticks farthest apart, so that their rounding to 0.1 matters least.
            _scale =
                (ticks.back().first - ticks[0].first) / (ticks.back().second - ticks[0].second);
            _origin = ticks[0].first - ticks[0].second * _scale;
        }
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            auto lane = laneAt.find(std::stod(m[2]));
            if (lane == laneAt.end()) continue;
            _lanes[lane->second];  // a lane with no band is still a lane
            const double x = std::stod(m[1]);
            if (m[4] == "#f7f7f7") {  // the lane itself
                _right = x + std::stod(m[3]);
                continue;
            }
            _lanes[lane->second].push_back({x, x + std::stod(m[3]), m[4]});
        }
    }

    // Where time `seconds` lies on the chart's axis.
    double X(double seconds) const { return _origin + seconds * _scale; }
    // Where the lanes end on the right.
    double Right() const { return _right; }
    const std::map<std::string, std::vector<Band>>& Lanes() const { return _lanes; }

  private:
    double _origin = 0, _scale = 0, _right = 0;
    std::map<std::string, std::vector<Band>> _lanes;
};

// 72 km/h, 100 ms frames, start-up test skipped, 12 s; a long beacon at 100 m (5.000 s).
const char* kHead =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 4.5\n"
    "start speed=72 step=100\nend time=12000\n"
    "beacon at=0 type=25 signal=0 distance=0 optional=200\n"
    "signal at=2000 aspect=0\n"
    "beacon at=100 type=0\n";

// The SVG of a run of `scenario`, written in `root`, over the time or (`axis` "distance") the
// location.
std::string SvgOf(const std::string& plugin, const std::string& scenario, const std::string& root,
                  const std::string& axis = "time") {
    auto path = [&](const std::string& name) { return HostTestPaths::Join(root, name); };
    EXPECT_TRUE(PlatformFolder::WriteFile(path("s.txt"), scenario));
    HostTestCommand r = HostTestCommand::Run(
        {"run", plugin, path("s.txt"), "-q", "--x", axis, "--svg", path("run.svg")});
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    return PlatformFolder::ReadFile(path("run.svg")).value_or("");
}

ChartReading ChartOf(const std::string& plugin, const std::string& scenario,
                     const std::string& root) {
    return ChartReading(SvgOf(plugin, scenario, root));
}

// A folder with Miravel and its settings: the lines given, then the stop-pattern table's path.
std::string MiravelFolder(const std::string& settings = "SupplyLineA4 = true\n") {
    const std::string root = HostTestPaths::NewFolder();
    auto path = [&](const std::string& name) { return HostTestPaths::Join(root, name); };
    EXPECT_TRUE(PlatformFolder::WriteFile(
        path("PluginParameters.txt"),
        "[Miravel.dll]\n" + settings + "StStopPatternTablePath = pattern.csv\n"));
    EXPECT_TRUE(PlatformFolder::WriteFile(path("pattern.csv"), "0,0\n100,45\n"));
    EXPECT_TRUE(
        PlatformFolder::Copy(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN), path("Miravel.dll")));
    return root;
}

ChartReading Chart(const std::string& actions) {
    const std::string root = MiravelFolder();
    return ChartOf(HostTestPaths::Join(root, "Miravel.dll"), std::string(kHead) + actions, root);
}

void ExpectBand(const ChartReading& chart, const std::string& lane, double from, double to,
                const std::string& fill) {
    SCOPED_TRACE(lane);
    auto found = chart.Lanes().find(lane);
    ASSERT_NE(found, chart.Lanes().end()) << "no lane";
    ASSERT_EQ(found->second.size(), 1u);
    const Band& band = found->second.front();
    EXPECT_EQ(band.Fill, fill);
    // Coordinates are written to 0.1; a band that lasts to the end stops at the chart's edge.
    EXPECT_NEAR(band.Left, chart.X(from), 0.15);
    EXPECT_NEAR(band.Right, std::min(chart.X(to), chart.Right()), 0.15);
}

TEST(ChartLanesTest, AConfirmedWarningIsABellAndLampBandFromOnsetToConfirmation) {
    // S held from 6.000 s: the bell and the red lamp go off in that frame.
    ChartReading chart = Chart(
        "at time=6000 press S\nat time=6500 release S\n"
        "expect emergency-brake never\n");
    ExpectBand(chart, "bell", 5.0, 6.0, "#ff7f0e");
    ExpectBand(chart, "red lamp", 5.0, 6.0, "#e377c2");
    ASSERT_EQ(chart.Lanes().count("emergency brake"), 1u);
    EXPECT_TRUE(chart.Lanes().at("emergency brake").empty());
}

TEST(ChartLanesTest, AnUnconfirmedWarningEndsInAnEmergencyBandToTheEnd) {
    // The warning runs out at 10.000 s; everything stays on to the end of the run (12 s).
    ChartReading chart = Chart("expect emergency-brake from=10000 to=10000\n");
    ExpectBand(chart, "bell", 5.0, 12.0, "#ff7f0e");
    ExpectBand(chart, "red lamp", 5.0, 12.0, "#e377c2");
    ExpectBand(chart, "emergency brake", 10.0, 12.0, "#d62728");
}

// The test plug-in, with the slots a scenario names: its red lamp (panel 7, a copy of the held
// line 241) is lit from the start, its bell (sound 3, played after each beacon) from the beacon
// at 1.000 s on. Each lane draws its own slot's band.
TEST(ChartLanesTest, EachLaneDrawsItsOwnSlot) {
    const std::string scenario =
        "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
        "power-acceleration 1 2 3 4 5\nbrake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
        "emergency-deceleration 36\nstart speed=36 step=100\nend time=5000\n"
        "watch bell=sound:3 red-lamp=panel:7\nhold panel=241 value=1\n"
        "beacon at=10 type=3 signal=0 distance=0\n";
    ChartReading chart =
        ChartOf(HostTestPaths::Local(HOST_TEST_PLUGIN), scenario, HostTestPaths::NewFolder());
    ExpectBand(chart, "bell", 1.0, 5.1, "#ff7f0e");
    ExpectBand(chart, "red lamp", 0.0, 5.1, "#e377c2");
}

// A Miravel run with the long beacon moved to 3 and the short one's key left empty: each beacon
// is named by the kinds its number has in the settings, the old long number is unused; the test
// plug-in's beacon keeps its number alone. Over the location the stop signal ahead is drawn, and
// its key is a line of the same colour and style; over the time it is neither drawn nor keyed.
TEST(ChartMarksTest, BeaconsAreNamedByTheSettingsAndTheStopSignalIsKeyedAsDrawn) {
    const std::string root = MiravelFolder("Long = 3\nShort =\n");
    const std::string scenario = std::string(kHead) +
                                 "beacon at=40 type=3 signal=0\n"
                                 "beacon at=160 type=1 signal=1\n";
    const std::string plugin = HostTestPaths::Join(root, "Miravel.dll");
    const std::string svg = SvgOf(plugin, scenario, root);
    for (const char* label : {">beacon 25 (start-up mode) at 0 m<", ">beacon 3 (long) at 40 m<",
                              ">beacon 0 (unused) at 100 m<", ">beacon 1 (short) at 160 m<"}) {
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    }
    EXPECT_EQ(svg.find(">stop signal ahead<"), std::string::npos);
    EXPECT_EQ(svg.find(">stop signal at 2000 m<"), std::string::npos);

    const std::string over = SvgOf(plugin, scenario, root, "distance");
    const std::regex drawn(
        R"re(<line x1="([0-9.]+)" y1="[0-9.]+" x2="\1" y2="[0-9.]+" ([^/]*)/>\n<text [^>]*>stop signal at 2000 m<)re");
    const std::regex keyed(
        R"re(<line x1="[0-9.]+" y1="([0-9.]+)" x2="[0-9.]+" y2="\1" ([^/]*)/>\n<text [^>]*>stop signal ahead<)re");
    std::smatch line, key;
    ASSERT_TRUE(std::regex_search(over, line, drawn));
    ASSERT_TRUE(std::regex_search(over, key, keyed));
    EXPECT_EQ(key[2], line[2]);
    EXPECT_THAT(line[2].str(), testing::HasSubstr("stroke=\"#d62728\""));

    const std::string other =
        SvgOf(HostTestPaths::Local(HOST_TEST_PLUGIN),
              std::string(kHead) + "beacon at=40 type=3 signal=0\n", HostTestPaths::NewFolder());
    EXPECT_NE(other.find(">beacon 3 at 40 m<"), std::string::npos);
}

}  // namespace
