// run and check on hostile folders and outputs, through the command line: a link to a device
// stops both with status 3, names with line breaks and escapes reach the report as codes, an
// output on a device is written through, a folder or two outputs on one file are refused with
// status 4. Each case runs in a sandbox whose listing must be the same afterwards, but for the
// outputs it completed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/commands/host_command.h"
#include "host/tests/host_sandbox.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"
#include "platform/platform_node.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using testing::HasSubstr;

const std::string kPlugin = HostTestPaths::Local(HOST_TEST_PLUGIN);

#ifndef _WIN32
TEST(HostileCommandsTest, RunAndCheckStopWithStatusThreeOnAForbiddenLink) {
    for (const char* command : {"run", "check"}) {
        SCOPED_TRACE(command);
        HostSandbox box;
        box.Write("veh/Train/PluginParameters.txt",
                  "[Plugin.dll]\nStStopPatternTablePath = ats\\a.csv\n");
        box.Write("veh/Train/ats/a.csv", "0,0\n");
        const std::string plugin = box.Path("veh/Train/Plugin.dll");
        PlatformFolder::Copy(kPlugin, plugin);
        ASSERT_EQ(symlink("/dev/null", box.Path("veh/Train/ats/b.csv").c_str()), 0);
        const std::string before = HostSandbox::Listing(box.Root());
        std::string out;
        std::string err;
        EXPECT_EQ(HostCommand::Run({command, plugin}, out, err), 3);
        EXPECT_THAT(out, testing::Not(HasSubstr("PASSED")));
        EXPECT_THAT(err, HasSubstr("atshost: The link "));
        EXPECT_THAT(err, HasSubstr("b.csv leads to /dev/null, a character device"));
        EXPECT_EQ(HostSandbox::Listing(box.Temp()), "");
        EXPECT_EQ(HostSandbox::Listing(box.Root()), before);
    }
}

TEST(HostileCommandsTest, NamesWithLineBreaksAndEscapesShowAsCodesInTheReport) {
    HostSandbox box;
    const std::string folder = "veh/evil\n\x1B[2J";
    box.Write(folder + "/PluginParameters.txt",
              "[Plugin.dll]\nStStopPatternTablePath = t\\a.csv\n");
    box.Write(folder + "/t/a\rb.csv", "0,0\n");
    PlatformFolder::Copy(kPlugin, box.Path(folder + "/Plugin.dll"));
    std::string out;
    std::string err;
    HostCommand::Run({"check", box.Path(folder + "/Plugin.dll")}, out, err);
    EXPECT_THAT(out, HasSubstr("evil<U+000A><U+001B>[2J"));
    EXPECT_THAT(out, HasSubstr("settings: t/a<U+000D>b.csv"));
    EXPECT_EQ(out.find('\x1B'), std::string::npos);
    EXPECT_EQ(out.find('\r'), std::string::npos);
}
#endif

TEST(HostileCommandsTest, AFileNamedOutsideThePluginsFolderIsShownAsSuch) {
    HostSandbox box;
    box.Write("veh/Train/PluginParameters.txt",
              "[Plugin.dll]\nStStopPatternTablePath = ..\\shared\\t.csv\n");
    box.Write("veh/shared/t.csv", "0,0\n100,45\n");
    PlatformFolder::Copy(kPlugin, box.Path("veh/Train/Plugin.dll"));
    const std::string before = HostSandbox::Listing(box.Root());
    std::string out;
    std::string err;
    EXPECT_EQ(HostCommand::Run({"check", box.Path("veh/Train/Plugin.dll")}, out, err), 0) << err;
    EXPECT_THAT(out, HasSubstr("settings: ../shared/t.csv       from outside the plug-in's folder, "
                               "named by a setting"));
    EXPECT_THAT(out, HasSubstr("settings: PluginParameters.txt  from the plug-in's folder"));
    EXPECT_EQ(HostSandbox::Listing(box.Temp()), "");
    EXPECT_EQ(HostSandbox::Listing(box.Root()), before);
}

TEST(HostileCommandsTest, TwoOutputsOnOneFileAreStatusFourWithNothingRun) {
    HostSandbox box;
    const std::string before = HostSandbox::Listing(box.Root());
    std::string out;
    std::string err;
    EXPECT_EQ(
        HostCommand::Run({"run", kPlugin, "--csv", box.Path("x.out"), "--svg", box.Path("x.out")},
                         out, err),
        4);
    EXPECT_THAT(err, HasSubstr("name one file"));
    EXPECT_EQ(out, "");
    EXPECT_EQ(HostSandbox::Listing(box.Root()), before);
}

TEST(HostileCommandsTest, TheRunWritesThroughTheNullDeviceAndRefusesAFolder) {
    HostSandbox box;
    box.MakeFolder("folder");
#ifdef _WIN32
    const std::string null = "NUL";
#else
    const std::string null = "/dev/null";
#endif
    const std::string before = HostSandbox::Listing(box.Root());
    std::string out;
    std::string err;
    // The test plug-in meets none of the default scenario's expectations: status 6, and the CSV
    // written all the same.
    EXPECT_EQ(HostCommand::Run({"run", kPlugin, "-q", "--csv", null}, out, err), 6) << err;
    EXPECT_EQ(PlatformNode::Inspect(null).Type, PlatformNode::Kind::CharacterDevice);
    EXPECT_THAT(out, HasSubstr("csv: "));
    err.clear();
    EXPECT_EQ(HostCommand::Run({"run", kPlugin, "-q", "--svg", box.Path("folder")}, out, err), 4);
    EXPECT_THAT(err, HasSubstr("--svg: " + box.Path("folder") + " is a folder"));
    EXPECT_EQ(HostSandbox::Listing(box.Root()), before);
}

}  // namespace
