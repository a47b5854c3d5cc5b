// FolderCopy on its own: the bounds hold for a file that grows between the plan and the copy,
// and the longest path Windows opens is the longest the copy makes.
#include "host/run/folder_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/run/plugin_library.h"
#include "host/tests/host_sandbox.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;

PathParts Where(const HostSandbox& box, const std::string& relative) {
    return PathParts::Of(*PlatformNode::RealPath(box.Path(relative)));
}

TEST(FolderCopyTest, AFileThatGrowsAfterThePlanStopsTheCopyAtTheBound) {
    HostSandbox box;
    box.Write("plugin/a.bin", std::string(600, 'a'));
    box.Write("plugin/b.bin", std::string(400, 'b'));
    box.MakeFolder("copy");
    FolderCopy::Limits limits;
    limits.MaxBytes = 1000;
    // Exactly on the bound: copied.
    {
        FolderCopy copy(*PlatformNode::RealPath(box.Path("plugin")), limits);
        for (const char* name : {"plugin/a.bin", "plugin/b.bin"})
            copy.AddFile(Where(box, name), PlatformNode::Inspect(box.Path(name)));
        box.MakeFolder("copy/exact");
        copy.Make(box.Path("copy/exact"));
        EXPECT_EQ(PlatformFolder::FileSize(box.Path("copy/exact/b.bin")), 400u);
    }
    // Planned at 1000 bytes, then one byte more before the copy: refused while copying.
    FolderCopy copy(*PlatformNode::RealPath(box.Path("plugin")), limits);
    for (const char* name : {"plugin/a.bin", "plugin/b.bin"})
        copy.AddFile(Where(box, name), PlatformNode::Inspect(box.Path(name)));
    box.Write("plugin/b.bin", std::string(401, 'b'));
    box.MakeFolder("copy/grown");
    try {
        copy.Make(box.Path("copy/grown"));
        ADD_FAILURE() << "copied past the bound";
    } catch (const HostPluginLoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("grew past 0 MB while they were copied"));
        EXPECT_THAT(e.what(), HasSubstr("b.bin"));
    }
    EXPECT_LE(PlatformFolder::FileSize(box.Path("copy/grown/b.bin")).value_or(0), 400u);
    // And at planning, one byte past the bound by the listed sizes.
    box.Write("plugin/c.bin", "c");
    FolderCopy more(*PlatformNode::RealPath(box.Path("plugin")), limits);
    more.AddFile(Where(box, "plugin/a.bin"), PlatformNode::Inspect(box.Path("plugin/a.bin")));
    more.AddFile(Where(box, "plugin/c.bin"), PlatformNode::Inspect(box.Path("plugin/c.bin")));
    EXPECT_THROW(
        more.AddFile(Where(box, "plugin/b.bin"), PlatformNode::Inspect(box.Path("plugin/b.bin"))),
        HostPluginLoadError);
}

TEST(FolderCopyTest, RefusesACopiedPathLongerThanWindowsOpens) {
    HostSandbox box;
    box.MakeFolder("plugin");
    box.MakeFolder("copy");
    const std::string root = box.Path("copy");
    // The copy's path is root + separator + name: names that make it 259 and 260 long.
    const size_t base = FolderCopy::WindowsLength(root) + 1;
    ASSERT_LT(base + 10, 259u);
    for (size_t length : {size_t{259}, size_t{260}}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - base - 4, 'n') + ".txt";
        FolderCopy::Limits limits;
        // A short name in the plug-in's folder stands for the long one in the copy.
        box.Write("plugin/n" + std::to_string(length) + ".txt", "x");
        FolderCopy copy(*PlatformNode::RealPath(box.Path("plugin")), limits);
        PathParts where = Where(box, "plugin");
        where.Names.push_back(name);
        FolderCopy::Planned planned{box.Path("plugin/n" + std::to_string(length) + ".txt"), where,
                                    name};
        // Planned by hand: the long name need not exist in the plug-in's folder.
        const_cast<std::vector<FolderCopy::Planned>&>(copy.Files()).push_back(planned);
        if (length == 259) {
            copy.Make(root);
            EXPECT_TRUE(PlatformFolder::IsFile(root + PlatformFolder::Separator() + name));
        } else {
            try {
                copy.Make(root);
                ADD_FAILURE() << "a path of 260 characters was made";
            } catch (const HostPluginLoadError& e) {
                EXPECT_THAT(e.what(), HasSubstr("a path of 260 characters"));
                EXPECT_THAT(e.what(), HasSubstr("longer than 259 characters"));
            }
        }
    }
}

TEST(FolderCopyTest, CountsLengthsAsWindowsDoes) {
    EXPECT_EQ(FolderCopy::WindowsLength("abc"), 3u);
    EXPECT_EQ(FolderCopy::WindowsLength("\xE5\x85\xB1"), 1u);      // 共: one unit
    EXPECT_EQ(FolderCopy::WindowsLength("\xF0\x9F\x98\x80"), 2u);  // an emoji: a surrogate pair
    EXPECT_EQ(FolderCopy::WindowsLength("\xC3\xA9x"), 2u);
}

}  // namespace
