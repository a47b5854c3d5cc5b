// The bounds error of the panel and sound views names the host application's directory, the one
// holding the host's program, not the plug-in's own: here the plug-in lies in a vehicle folder
// and this test program is the host.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/platform_module.h"
#include "tests/plugin_exports.h"
#include "tests/test_vehicle_folder.h"

namespace {

TEST(BoundsMessageTest, NamesTheHostsDirectoryNotThePluginsFolder) {
    TestVehicleFolder folder;
    const std::string library = folder.CopyLibrary(PROBE_LIBRARY_PATH, "Probe.dll");
    folder.AttachLog();
    PluginExports plugin(library);
    ASSERT_TRUE(plugin.IsComplete()) << plugin.Problem();
    plugin.Load();
    plugin.SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    plugin.Initialize(0);
    std::vector<int32_t> panel(257, 0), sound(256, 0);
    AtsVehicleState state{};
    state.Time = 1000;
    plugin.Elapse(state, panel.data(), sound.data());
    plugin.Dispose();
    EXPECT_EQ(panel[256], 0) << "nothing written past the array";

    const std::string host = PlatformModule::HostExecutableDirectory();
    ASSERT_FALSE(host.empty());
    ASSERT_EQ(host.find(folder.Path().filename().u8string()), std::string::npos)
        << "the host's directory must differ from the plug-in's: " << host;
    std::vector<std::string> errors;
    std::istringstream log(folder.LogSince(0));
    for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Elapse: ", 0) == 0) errors.push_back(line);
    }
    EXPECT_EQ(errors,
              std::vector<std::string>{"Elapse: Unmanaged array index is out of range: " + host});
}

}  // namespace
