// Miravel's failed state as the host sees it, through the exports of the built library (natively
// and under Wine): a contained error silences the sounds in the next frame and leaves the lamps
// as they are; the optional fault lamp (FailureLamp) shows the failure from the first frame,
// also when the failure came while reading the settings, and stays dark while Miravel works. On
// Windows a contained error reaches the debugger channel without any log configured.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/platform_environment.h"
#include "tests/debug_channel_listener.h"
#include "tests/miravel_vehicle.h"

namespace {

constexpr int32_t Stop = AtsSoundControlInstruction::Stop;
constexpr int32_t Looping = AtsSoundControlInstruction::PlayLooping;

TEST(MiravelFailedState, AFailureWhileTheBellRingsStopsBellAndChimeInTheNextFrame) {
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    vehicle.WriteGoodFiles();
    // A table without speeds: the first stop-pattern beacon fails.
    vehicle.Folder().Write("pattern.csv", "0\n50\n100\n");
    vehicle.Load();
    vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
    vehicle.Exports().Initialize(0);
    vehicle.Exports().SetBeaconData(AtsBeaconData{25, 0, 0.0f, 200});  // no start-up test
    vehicle.Elapse(1000, 100.0);
    vehicle.Elapse(1016, 100.0);
    vehicle.Exports().SetBeaconData(AtsBeaconData{0, 0, 0.0f, 0});  // long beacon at stop
    MiravelVehicle::Frame ringing = vehicle.Elapse(1032, 100.5);
    ASSERT_EQ(ringing.Sound[0], Looping);
    ASSERT_EQ(ringing.Sound[1], Looping);

    const std::uintmax_t mark = vehicle.Folder().LogSize();
    vehicle.Exports().SetBeaconData(AtsBeaconData{50, 0, 120.0f, 0});
    ASSERT_EQ(vehicle.ErrorLinesSince(mark).size(), 1u);
    MiravelVehicle::Frame failed = vehicle.Elapse(1048, 101.0);
    EXPECT_EQ(failed.SoundWritten(), (std::vector<int>{0, 1, 21, 22}));
    for (int slot : failed.SoundWritten()) EXPECT_EQ(failed.Sound[slot], Stop) << slot;
    EXPECT_EQ(failed.PanelWritten(), std::vector<int>{}) << "the lamps keep what they show";
    EXPECT_TRUE(ExpectedHandles::Same(failed.Handles, vehicle.Expected().Emergency()));
    MiravelVehicle::Frame later = vehicle.Elapse(1064, 101.5);
    EXPECT_EQ(later.SoundWritten(), std::vector<int>{});
    EXPECT_EQ(later.PanelWritten(), std::vector<int>{});
    vehicle.Dispose();
}

struct LampCase {
    const char* Name;
    const char* Lines;  // after the section header and the table path
    int32_t Lamp;       // what panel slot 40 shows in the first two frames
};

TEST(MiravelFailedState, TheFailureLampShowsTheFailedStateFromTheFirstFrame) {
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    const LampCase cases[] = {
        {"a beacon number that is no number", "FailureLamp = 40\nLong = three\n", 1},
        {"settings that cannot be read (a line without '=')", "FailureLamp = 40\nWhiteLamp\n", 1},
        {"settings that cannot be read, the lamp after the bad line",
         "Bell = 0\nbell = 1\nFailureLamp = 40\n", 1},
        {"a missing table", "FailureLamp = 40\nStStopPatternTablePath = absent.csv\n", 1},
        {"good settings", "FailureLamp = 40\n", 0},
    };
    for (const LampCase& c : cases) {
        SCOPED_TRACE(c.Name);
        vehicle.WriteGoodFiles();
        vehicle.Folder().Write("PluginParameters.txt",
                               "[" + vehicle.LibraryName() + "]\n" + c.Lines +
                                   (std::string(c.Lines).find("StStop") == std::string::npos
                                        ? "StStopPatternTablePath = pattern.csv\n"
                                        : ""));
        vehicle.Load();
        vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
        vehicle.Exports().Initialize(0);
        MiravelVehicle::Frame first = vehicle.Elapse(1000, 100.0);
        MiravelVehicle::Frame second = vehicle.Elapse(1016, 100.0);
        EXPECT_EQ(first.Panel[40], c.Lamp);
        EXPECT_EQ(second.Panel[40], c.Lamp);
        const auto& expected =
            c.Lamp == 1 ? vehicle.Expected().Emergency() : vehicle.Expected().Driver();
        EXPECT_TRUE(ExpectedHandles::Same(second.Handles, expected))
            << ExpectedHandles::Describe(second.Handles);
        if (c.Lamp == 1) {
            EXPECT_EQ(second.PanelWritten(), std::vector<int>{40});
        }
        vehicle.Dispose();
    }
}

TEST(MiravelFailedState, OnWindowsAnErrorReachesTheDebuggerChannelWithoutALog) {
#if !defined(_WIN32)
    GTEST_SKIP() << "the debugger channel is Windows's";
#else
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    DebugChannelListener listener;
    ASSERT_TRUE(listener.IsListening());
    PlatformEnvironment::SetVariable("MIRAVEL_LOG", std::nullopt);

    // Good settings: Load and frames write nothing there.
    vehicle.WriteGoodFiles();
    vehicle.Exports().Load();
    vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
    vehicle.Exports().Initialize(0);
    for (int i = 0; i < 10; ++i) vehicle.Elapse(1000 + 16 * i, 100.0);
    vehicle.Dispose();
    EXPECT_FALSE(listener.WaitFor("", std::chrono::milliseconds(300)));

    vehicle.Folder().Write("PluginParameters.txt", vehicle.GoodParameters() + "Long = three\n");
    vehicle.Exports().Load();
    EXPECT_TRUE(listener.WaitFor("Load: PluginParameters.txt:3: [", std::chrono::seconds(10)))
        << listener.Messages().size() << " messages";
    EXPECT_FALSE(vehicle.Folder().Exists("miravel.log"));
    vehicle.Dispose();
#endif
}

}  // namespace
