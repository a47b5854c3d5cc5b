// What atshost reads of a Recorder's refusal in the Recorder.log beside it: only what the log
// gained during the load, and at most the header's 64 KiB (65,536 bytes) of that, on the bound
// and one byte past it.
#include "host/run/plugin_library.h"

#include <gtest/gtest.h>

#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

TEST(HostPluginLibraryTest, RecorderRefusalsReadAtMost64KiBOfWhatTheLogGained) {
    const std::string folder = HostTestPaths::NewFolder();
    const std::string log = HostTestPaths::Join(folder, "Recorder.log");
    // An earlier load's refusal stays out of this one's.
    const std::string earlier = "Recorder: refused to load: an earlier load\n";
    const std::string refusal = "Recorder: refused to load: why";
    struct Case {
        const char* Name;
        size_t Before;  // bytes of the gain before the refusal
        const char* Found;
    };
    const Case cases[] = {
        {"the refusal ends on byte 65536", 65536 - refusal.size(), "why"},
        {"its last letter is byte 65537", 65537 - refusal.size(), "wh"},
        {"at the start of the gain", 0, "why"},
    };
    for (const Case& c : cases) {
        const std::string gain = std::string(c.Before, 'x') + refusal + "\r\nmore\n";
        ASSERT_TRUE(PlatformFolder::WriteFile(log, earlier + gain)) << c.Name;
        EXPECT_EQ(HostPluginLibrary::RecorderRefusals(log, earlier.size()), c.Found) << c.Name;
    }
    // Two refusals, and none when the log gained nothing or is not there.
    ASSERT_TRUE(PlatformFolder::WriteFile(log, earlier + refusal + "\n" + refusal + " again\n"));
    EXPECT_EQ(HostPluginLibrary::RecorderRefusals(log, earlier.size()), "why; why again");
    EXPECT_EQ(HostPluginLibrary::RecorderRefusals(log, 1u << 20), "");
    EXPECT_EQ(HostPluginLibrary::RecorderRefusals(HostTestPaths::Join(folder, "none"), 0), "");
    PlatformFolder::RemoveTree(folder);
}

}  // namespace
