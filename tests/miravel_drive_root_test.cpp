// Miravel in the root of a drive, as a vehicle on a memory stick or a mapped network drive has it:
// the library at "Y:\Miravel.dll" reads "Y:\PluginParameters.txt" and the table it names, also
// while the process's current directory on that drive is another folder ("Y:PluginParameters.txt"
// would be read from there). Windows builds only; run by drive_root_test.sh, which maps a free
// drive letter to a temporary folder holding the library and its files.
//
// Usage: miravel_drive_root_test Y: [gtest options]
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "platform/platform_environment.h"
#include "tests/plugin_exports.h"

namespace {

std::string g_drive;  // "Y:"

TEST(MiravelDriveRoot, ReadsItsSettingsFromTheRootItLiesIn) {
    if (g_drive.empty()) GTEST_SKIP() << "no drive given";
#if defined(_WIN32)
    // The drive's current directory is a folder without settings: the files must be found by
    // the library's own directory, not by it.
    const std::wstring sub(g_drive.begin(), g_drive.end());
    ASSERT_TRUE(SetCurrentDirectoryW((sub + L"\\sub").c_str()));
#endif
    PlatformEnvironment::SetVariable("MIRAVEL_LOG", g_drive + "\\miravel.log");
    PluginExports plugin(g_drive + "\\Miravel.dll");
    ASSERT_TRUE(plugin.IsComplete()) << plugin.Problem();
    plugin.Load();
    plugin.SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    plugin.Initialize(0);
    plugin.SetPower(3);
    std::vector<int32_t> panel(256, 0), sound(256, 0);
    AtsVehicleState state{};
    state.Time = 1000;
    plugin.Elapse(state, panel.data(), sound.data());
    state.Time = 1016;
    AtsHandles handles = plugin.Elapse(state, panel.data(), sound.data());
    plugin.Dispose();
    // Settings and table read: the driver's power passes (a failed Load would hold the train).
    EXPECT_EQ(handles.Power, 3);
    EXPECT_EQ(handles.Brake, 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_drive = argv[1];
    return RUN_ALL_TESTS();
}
