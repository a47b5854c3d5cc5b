// A library without a version resource is known by the setting names in its bytes, up to the
// header's bound of 64 MiB (67,108,864 bytes): a name in the last byte of a library of exactly
// that size is found, and a library one byte larger is not read at all.
#include "host/run/plugin_identity.h"

#include <gtest/gtest.h>

#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

TEST(PluginIdentityTest, LooksIntoALibraryOfAtMost64MiB) {
    const std::string folder = HostTestPaths::NewFolder();
    struct Case {
        const char* Name;
        uint64_t Size;
        const char* Setting;
        PluginIdentity::Kind Is;
    };
    const Case cases[] = {
        {"Miravel's setting, 64 MiB", 67108864, "StStopPatternTablePath",
         PluginIdentity::Kind::Miravel},
        {"Miravel's setting, 64 MiB + 1", 67108865, "StStopPatternTablePath",
         PluginIdentity::Kind::Other},
        {"Korvane's setting, 64 MiB", 67108864, "HoldingSpeedNotchCount",
         PluginIdentity::Kind::Korvane},
        {"Korvane's setting, 64 MiB + 1", 67108865, "HoldingSpeedNotchCount",
         PluginIdentity::Kind::Other},
    };
    for (const Case& c : cases) {
        const std::string path = HostTestPaths::Join(folder, "plugin.dll");
        const std::string setting = c.Setting;
        // The name ends the file, so that a read one byte short of it misses it.
        std::string bytes(static_cast<size_t>(c.Size) - setting.size(), '\0');
        bytes += setting;
        ASSERT_TRUE(PlatformFolder::WriteFile(path, bytes)) << c.Name;
        EXPECT_EQ(PluginIdentity::BeforeRun(path), c.Is) << c.Name;
        EXPECT_EQ(PluginIdentity::HoldsMiravelSetting(path), c.Is == PluginIdentity::Kind::Miravel)
            << c.Name;
    }
    PlatformFolder::RemoveTree(folder);
}

}  // namespace
