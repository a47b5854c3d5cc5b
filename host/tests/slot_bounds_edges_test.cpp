// Slot numbers at the edges of the 256-slot arrays, wherever an author writes one: `check` of
// Miravel's and Korvane's settings at -1, 0, 255 and 256 (Korvane's documented -1, show nothing,
// is clean), and a scenario's `watch`, `hold` and `expect` slots at -1, 0, 255 and 256. Statuses
// compared with the documented numbers (check: 0 clean, 1 errors; run: 2 a faulty scenario).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;

struct Case {
    std::string Line;
    int Status;
};

HostTestCommand Check(const std::string& builtPlugin, const std::string& pluginName,
                      const std::string& settingsName, const std::string& settings,
                      const std::string& table = "") {
    const std::string root = HostTestPaths::NewFolder();
    const std::string plugin = HostTestPaths::Join(root, pluginName);
    EXPECT_TRUE(PlatformFolder::Copy(HostTestPaths::Local(builtPlugin), plugin));
    EXPECT_TRUE(PlatformFolder::WriteFile(HostTestPaths::Join(root, settingsName), settings));
    if (!table.empty()) {
        EXPECT_TRUE(PlatformFolder::WriteFile(HostTestPaths::Join(root, "pattern.csv"), table));
    }
    return HostTestCommand::Run({"check", plugin});
}

TEST(SlotBoundsEdges, MiravelsSlotsRunFrom0To255) {
    const Case cases[] = {
        {"WhiteLamp = -1", 1},    {"WhiteLamp = 0", 0},     {"WhiteLamp = 255", 0},
        {"WhiteLamp = 256", 1},   {"Bell = -1", 1},         {"Bell = 0", 0},
        {"Bell = 255", 0},        {"Bell = 256", 1},        {"WhiteLamp = 9\nFailureLamp = 0", 0},
        {"FailureLamp = 255", 0}, {"FailureLamp = 256", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        HostTestCommand r =
            Check(HOST_MIRAVEL_PLUGIN, "Miravel.dll", "PluginParameters.txt",
                  "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\n" + c.Line + "\n",
                  "0,0\n50,25\n100,45\n");
        EXPECT_EQ(r.Status, c.Status) << r.Out << r.Err;
        if (c.Status == 1) {
            // The check's own finding, not only the plug-in's line under it.
            EXPECT_THAT(r.Out, HasSubstr("PluginParameters.txt:3: error: '" + c.Line +
                                         "' is no slot: the "))
                << r.Out;
        } else {
            EXPECT_THAT(r.Out, HasSubstr("\nresult: clean")) << r.Out;
        }
    }
}

#if defined(HOST_KORVANE_PLUGIN)
// Korvane shows nothing for a slot outside the arrays, and says so as a warning (it keeps
// running); -1 is its documented way of showing nothing and is clean.
TEST(SlotBoundsEdges, KorvanesSlotsRunFrom0To255AndMinusOneShowsNothing) {
    const Case cases[] = {
        {"PowerPanel=-2", 1},  {"PowerPanel=-1", 0},  {"PowerPanel=0", 0},
        {"PowerPanel=255", 0}, {"PowerPanel=256", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        HostTestCommand r = Check(HOST_KORVANE_PLUGIN, "Korvane.dll", "Korvane.ini",
                                  "[DATA]\n" + c.Line + "\nBrakePanel=11\nReverserPanel=12\n");
        EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
        if (c.Status == 1) {
            EXPECT_THAT(r.Out, HasSubstr("Korvane.ini:2: warning: '" + c.Line +
                                         "': slots outside 0 to 255 show nothing"));
        } else {
            EXPECT_THAT(r.Out, HasSubstr("\nresult: clean")) << r.Out;
        }
    }
}
#endif

// A scenario's slots (watch, hold, expect panel= and sound=) run from 0 to 255. The test plug-in
// leaves the panel at 0 and the sounds stopped, so the expectations below are met.
TEST(SlotBoundsEdges, AScenariosSlotsRunFrom0To255) {
    const std::string head =
        "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
        "power-acceleration 1 2 3 4 5\nbrake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
        "emergency-deceleration 36\nstart speed=36 step=100\nend time=1000\n";
    const Case cases[] = {
        {"watch bell=sound:0 red-lamp=panel:0", 0},
        {"watch bell=sound:255 red-lamp=panel:255", 0},
        {"watch bell=sound:256", 2},
        {"watch red-lamp=panel:256", 2},
        {"watch bell=sound:-1", 2},
        {"hold panel=0 value=1", 0},
        {"hold panel=255 value=1", 0},
        {"hold panel=256 value=1", 2},
        {"hold panel=-1 value=1", 2},
        {"expect panel=0 value=0 at=0", 0},
        {"expect panel=255 value=0 at=0", 0},
        {"expect sound=255 value=stop at=0", 0},
        {"expect panel=256 value=0 at=0", 2},
        {"expect sound=-1 value=stop at=0", 2},
    };
    const std::string root = HostTestPaths::NewFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::string scenario = HostTestPaths::Join(root, "w.txt");
        ASSERT_TRUE(PlatformFolder::WriteFile(scenario, head + c.Line + "\n"));
        HostTestCommand r =
            HostTestCommand::Run({"run", HostTestPaths::Local(HOST_TEST_PLUGIN), scenario, "-q"});
        EXPECT_EQ(r.Status, c.Status) << r.Out << r.Err;
        if (c.Status == 2) {
            EXPECT_THAT(r.Err, HasSubstr("w.txt:7: ")) << r.Err;
        }
    }
}

}  // namespace
