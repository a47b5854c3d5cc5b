// What `atshost test` keeps of a run's output: all of it up to the guide's 16 MiB (16,777,216
// bytes), and past that a line saying so in place of a part that would read as the whole.
#include "host/suite/suite_runner.h"

#include <gtest/gtest.h>

#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

TEST(SuiteRunnerTest, KeepsARunsOutputUpTo16MiBAndSaysSoPastIt) {
    const std::string folder = HostTestPaths::NewFolder();
    const std::string path = HostTestPaths::Join(folder, "out");
    for (size_t size : {size_t{16777216}, size_t{16777217}}) {
        // The summary comes last, where a cut would take it away.
        const std::string summary = "Summary\n  PASSED\n";
        const std::string output = std::string(size - summary.size(), 'x') + summary;
        ASSERT_TRUE(PlatformFolder::WriteFile(path, output));
        const std::string kept = SuiteRunner::Kept(path);
        if (size == 16777216) {
            EXPECT_TRUE(kept == output) << "a run's output of exactly 16 MiB is kept whole";
        } else {
            EXPECT_EQ(kept, "(the run wrote more than 16777216 bytes here; none kept)\n");
        }
    }
    EXPECT_EQ(SuiteRunner::Kept(HostTestPaths::Join(folder, "none")), "");
    PlatformFolder::RemoveTree(folder);
}

}  // namespace
