// The plug-in's log as the run reads it: lines kept as they are finished, and the file followed
// when it is made late, cut short, deleted or replaced.
#include "host/run/log_follower.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host/tests/host_test_paths.h"
#include "platform/platform_file.h"
#include "platform/platform_folder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LogFollowerTest : public testing::Test {
  protected:
    LogFollowerTest() : _folder(HostTestPaths::NewFolder()) {}
    ~LogFollowerTest() override { PlatformFolder::RemoveTree(_folder); }

    std::string Path(const std::string& name) const { return HostTestPaths::Join(_folder, name); }
    // What the plug-in does: appends, as Miravel's log does.
    void Append(const std::string& text) {
        ASSERT_TRUE(PlatformFile::AppendText(Path("log"), text));
    }
    std::vector<std::string> Read(LogFollower& follower) {
        std::vector<std::string> lines;
        follower.ReadInto(lines);
        return lines;
    }

    std::string _folder;
};

TEST_F(LogFollowerTest, KeepsEachLineWhenItsEndIsWritten) {
    Append("before the run\n");
    const std::string vehicle = Path("vehicle");
    LogFollower follower(Path("log"), vehicle);
    EXPECT_THAT(Read(follower), ElementsAre("before the run"));
    EXPECT_THAT(Read(follower), IsEmpty());
    Append("a\nb");
    EXPECT_THAT(Read(follower), ElementsAre("a"));
    Append("\r\nc\n\n");
    EXPECT_THAT(Read(follower), ElementsAre("b", "c", ""));
    // The temporary folder is written the same on every run and platform.
    Append("Module: " + vehicle + "\\Miravel.dll in " + vehicle + "\n");
    EXPECT_THAT(Read(follower), ElementsAre("Module: <vehicle>/Miravel.dll in <vehicle>"));
}

TEST_F(LogFollowerTest, FollowsAFileMadeLateCutShortDeletedOrReplaced) {
    // Made late: the folder of the log is not there when the run begins.
    const std::string log = HostTestPaths::Join(Path("late"), "log");
    {
        LogFollower follower(log, "v");
        EXPECT_THAT(Read(follower), IsEmpty());
        ASSERT_TRUE(PlatformFolder::MakeFolder(Path("late")));
        ASSERT_TRUE(PlatformFile::AppendText(log, "first\n"));
        EXPECT_THAT(Read(follower), ElementsAre("first"));
    }

    LogFollower follower(Path("log"), "v");
    Append("one\ntwo\n");
    EXPECT_THAT(Read(follower), ElementsAre("one", "two"));
    // Cut short and written anew: read from its start (an unfinished line ends with the cut).
    Append("unfinished");
    EXPECT_THAT(Read(follower), IsEmpty());
    ASSERT_TRUE(PlatformFolder::WriteFile(Path("log"), "3\n"));
    EXPECT_THAT(Read(follower), ElementsAre("unfinished", "3"));

#if defined(_WIN32)
    // Windows keeps the name of a file held open until it is let go (Wine even writes on into
    // it), and renames nothing over it: the follower's deletions and replacements are POSIX's.
#else
    // Deleted: nothing until a file stands at the path again, then that file from its start.
    Append("last");
    ASSERT_TRUE(std::filesystem::remove(std::filesystem::u8path(Path("log"))));
    EXPECT_THAT(Read(follower), ElementsAre("last"));
    EXPECT_THAT(Read(follower), IsEmpty());
    Append("made again\n");
    EXPECT_THAT(Read(follower), ElementsAre("made again"));

    // Replaced by another file renamed over it: the new file's lines, then what is added to it.
    ASSERT_TRUE(PlatformFolder::WriteFile(Path("other"), "r1\nr2\n"));
    std::string reason;
    ASSERT_TRUE(PlatformFolder::Rename(Path("other"), Path("log"), reason)) << reason;
    EXPECT_THAT(Read(follower), ElementsAre("r1", "r2"));
    Append("r3\n");
    EXPECT_THAT(Read(follower), ElementsAre("r3"));
#endif
}

TEST_F(LogFollowerTest, KeepsEveryLineOfAFrameThatWroteMoreThanOneRead) {
    // The file is read 64 MiB (67,108,864 bytes) at a time. A frame that wrote exactly that
    // much, or one byte more, still gives every line in that frame, in order; the last line
    // ends exactly on the 64 MiB mark, or one byte past it.
    const size_t kRead = 67108864;
    for (size_t total : {kRead, kRead + 1}) {
        SCOPED_TRACE(total);
        ASSERT_TRUE(PlatformFolder::WriteFile(Path("log"), ""));
        LogFollower follower(Path("log"), "v");
        std::string text;
        size_t count = 0;
        while (text.size() + 1000 <= total) {
            std::string line = "line " + std::to_string(count++) + " ";
            text += line + std::string(999 - line.size(), '.') + "\n";
        }
        text += std::string(total - text.size() - 1, '-') + "\n";  // the last line ends the file
        Append(text);
        const std::vector<std::string> lines = Read(follower);
        ASSERT_EQ(lines.size(), count + 1);
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(lines[i].rfind("line " + std::to_string(i) + " ", 0), 0u) << i;
        }
        EXPECT_EQ(lines.back(), std::string(total - count * 1000 - 1, '-'));
        EXPECT_THAT(Read(follower), IsEmpty());
    }
}

}  // namespace
