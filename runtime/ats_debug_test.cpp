/*
 * Checks the threshold, the state without any output, and the file output of AtsDebug. Its
 * settings are static and MIRAVEL_LOG belongs to the whole process, so tests that change them put
 * them back for those that follow.
 */
#include "runtime/ats_debug.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform_environment.h"

namespace {

TEST(AtsDebugTest, ThresholdDropsLowerLevels) {
    std::vector<std::string> seen;
    // Captures the local list by reference, so the sink has to be removed before the test returns.
    AtsDebug::SetSink(
        [&](AtsDebug::LogLevelType, std::string_view text) { seen.emplace_back(text); });
    AtsDebug::OutputLogLevel = AtsDebug::LogLevelType::Warning;
    AtsDebug::LogInfo("info");
    AtsDebug::LogWarning("warning");
    AtsDebug::LogError("error");
    AtsDebug::LogVerbose("verbose");
    EXPECT_FALSE(AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information));
    // Error (2) lies below Verbose (3), so "error2" is dropped and missing from the expected list.
    AtsDebug::OutputLogLevel = AtsDebug::LogLevelType::Verbose;
    AtsDebug::LogError("error2");
    AtsDebug::LogVerbose("verbose2");
    AtsDebug::OutputLogLevel = AtsDebug::LogLevelType::Information;
    AtsDebug::SetSink(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"warning", "error", "verbose", "verbose2"}));
}

TEST(AtsDebugTest, WithoutAnOutputOnlyWindowsErrorsAreWritten) {
    // The variable may be set where the tests run, so it is removed and read again first.
    PlatformEnvironment::SetVariable("MIRAVEL_LOG", std::nullopt);
    AtsDebug::AttachOutputFromEnvironment();
    EXPECT_FALSE(AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information));
    EXPECT_FALSE(AtsDebug::IsEnabled(AtsDebug::LogLevelType::Warning));
#if defined(_WIN32)
    EXPECT_TRUE(AtsDebug::IsEnabled(AtsDebug::LogLevelType::Error));  // the debugger channel
#else
    EXPECT_FALSE(AtsDebug::IsEnabled(AtsDebug::LogLevelType::Error));
#endif
}

TEST(AtsDebugTest, EnvironmentVariableAppendsLinesToAFile) {
    std::string path = ::testing::TempDir() + "miravel_log_test.txt";
    // The log appends, so lines left by an earlier run would break the exact comparison.
    std::remove(path.c_str());
    PlatformEnvironment::SetVariable("MIRAVEL_LOG", path);
    AtsDebug::AttachOutputFromEnvironment();
    AtsDebug::LogInfo("Called: Load()");
    AtsDebug::LogInfo("AtsStorage: ReadText: Load: \xE3\x82\xA2");  // UTF-8 kept as it is
    PlatformEnvironment::SetVariable("MIRAVEL_LOG", std::nullopt);
    // Changing the variable has no effect until it is read again; this call detaches the file.
    AtsDebug::AttachOutputFromEnvironment();
    AtsDebug::LogInfo("not written");
    // Binary mode, so that the line ends and the three UTF-8 bytes are compared exactly as
    // written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "Called: Load()\nAtsStorage: ReadText: Load: \xE3\x82\xA2\n");
}

}  // namespace
