// The file-system facts the host's folder copy and output files rely on, on the real file system
// of each platform (natively and under Wine).
#include "platform/platform_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/platform_folder.h"
#include "platform/platform_test_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using Kind = PlatformNode::Kind;

// Identities that were never filled in are all zero and compare equal, so the check on Known is
// what gives the comparisons of Id below their meaning.
TEST(PlatformNodeTest, TellsFilesFoldersAndDevicesApartAndKnowsTheirIdentity) {
    PlatformTestFolder folder;
    const std::string file = folder.PathOf("a.txt");
    ASSERT_TRUE(PlatformFolder::WriteFile(file, "12345"));
    folder.CreateFolder("sub");

    PlatformNode::Info info = PlatformNode::Inspect(file);
    EXPECT_EQ(info.Type, Kind::File);
    EXPECT_EQ(info.Size, 5u);
    EXPECT_FALSE(info.IsLink);
    EXPECT_TRUE(info.Id.Known());
    EXPECT_EQ(PlatformNode::Inspect(folder.PathOf("sub")).Type, Kind::Folder);
    EXPECT_EQ(PlatformNode::Inspect(folder.PathOf("none")).Type, Kind::Missing);
    EXPECT_FALSE(PlatformNode::Inspect(folder.PathOf("sub")).Id == PlatformNode::Inspect(file).Id);
    // One object under two paths: the same identity.
    EXPECT_TRUE(PlatformNode::Inspect(folder.PathOf("sub/..")).Id ==
                PlatformNode::Inspect(folder.Path()).Id);
#ifdef _WIN32
    // NUL is a device name that Windows accepts without a folder in front.
    EXPECT_EQ(PlatformNode::Inspect("NUL").Type, Kind::CharacterDevice);
#else
    EXPECT_EQ(PlatformNode::Inspect("/dev/null").Type, Kind::CharacterDevice);
#endif
}

#ifndef _WIN32
// Each link here tests a different end: a plain file beside it, a device outside the folder, and
// nothing at all.
TEST(PlatformNodeTest, FollowsLinksAndSaysWhereTheyLead) {
    PlatformTestFolder folder;
    const std::string file = folder.PathOf("a.txt");
    ASSERT_TRUE(PlatformFolder::WriteFile(file, "x"));
    // The relative target counts from the folder that holds the link, not from the working
    // directory, and LinkTarget must give it back as written.
    ASSERT_EQ(symlink("a.txt", folder.PathOf("to-file").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", folder.PathOf("to-null").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", folder.PathOf("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.PathOf("fifo").c_str(), 0600), 0);

    PlatformNode::Info link = PlatformNode::Inspect(folder.PathOf("to-file"));
    EXPECT_TRUE(link.IsLink);
    EXPECT_EQ(link.LinkTarget, "a.txt");
    EXPECT_EQ(link.Type, Kind::File);
    // The identity belongs to the target, so the link and the file compare equal although their
    // paths differ.
    EXPECT_TRUE(link.Id == PlatformNode::Inspect(file).Id);
    EXPECT_EQ(PlatformNode::Inspect(folder.PathOf("to-null")).Type, Kind::CharacterDevice);
    PlatformNode::Info dangling = PlatformNode::Inspect(folder.PathOf("dangling"));
    // lstat succeeds on the link and stat fails on its target, so IsLink is set while Type keeps
    // its default.
    EXPECT_TRUE(dangling.IsLink);
    EXPECT_EQ(dangling.Type, Kind::Missing);
    EXPECT_EQ(PlatformNode::Inspect(folder.PathOf("fifo")).Type, Kind::Pipe);  // not opened

    // A socket.
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = folder.PathOf("sock");
    // sun_path is a short fixed array, so a test folder with a long path skips this part. The
    // strict comparison leaves room for the terminating zero, which the zeroed address already
    // holds.
    if (socketPath.size() < sizeof address.sun_path) {
        socketPath.copy(address.sun_path, socketPath.size());
        // Binding alone creates the socket's entry in the file system; nothing has to listen on
        // it.
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(PlatformNode::Inspect(socketPath).Type, Kind::Socket);
    }
    close(s);

    EXPECT_EQ(PlatformNode::RealPath(folder.PathOf("to-file")), PlatformNode::RealPath(file));
    // realpath needs the target to exist, so a dangling link gives an empty optional.
    EXPECT_FALSE(PlatformNode::RealPath(folder.PathOf("dangling")));
}

TEST(PlatformNodeTest, KnowsTheSystemsOwnLocations) {
    // The location itself counts as well as what lies below it, whether or not the path exists on
    // this machine.
    for (const char* path : {"/proc", "/proc/self/pagemap", "/sys/kernel", "/dev", "/dev/null"})
        EXPECT_TRUE(PlatformNode::IsSystemLocation(path)) << path;
    // Near misses: "/process" and "/devices" only begin with the same letters, while "/home/dev"
    // and "/tmp/proc" carry the name further down.
    for (const char* path : {"/", "/process", "/home/dev", "/devices", "/tmp/proc"})
        EXPECT_FALSE(PlatformNode::IsSystemLocation(path)) << path;
}
#else
// The literal paths below expect Windows to be installed in C:\Windows, in whatever letter case.
TEST(PlatformNodeTest, KnowsTheSystemsOwnLocations) {
    wchar_t windows[MAX_PATH + 1];
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH + 1);
    ASSERT_GT(n, 0u);
    std::string folder = PlatformFolder::Absolute("C:\\");
    EXPECT_FALSE(PlatformNode::IsSystemLocation(folder));
    EXPECT_TRUE(PlatformNode::IsSystemLocation("C:\\windows\\system32"));
    EXPECT_TRUE(PlatformNode::IsSystemLocation("c:\\WINDOWS"));
    // The same leading letters without a backslash after them are a different folder.
    EXPECT_FALSE(PlatformNode::IsSystemLocation("C:\\windowsfiles"));
    EXPECT_TRUE(PlatformNode::IsSystemLocation("\\\\.\\PhysicalDrive0"));
}
#endif

// The file has 100,000 bytes, so a bound of 100,000 just lets it through and 99,999 is one byte
// short.
TEST(PlatformFolderTest, CopiesAtMostTheBoundAndRefusesWhatIsNoFile) {
    PlatformTestFolder folder;
    const std::string file = folder.PathOf("a.bin");
    ASSERT_TRUE(PlatformFolder::WriteFile(file, std::string(100000, 'x')));
    struct Case {
        uint64_t Bound;
        bool Ok;
    };
    // Exactly on the bound and one past it; a bound of zero for an empty file.
    for (Case c : {Case{100000, true}, Case{99999, false}, Case{200000, true}, Case{0, false}}) {
        // Each bound gets a target name of its own, because a copy onto an existing name is
        // refused and would fail for the wrong reason.
        std::string to = folder.PathOf("copy-" + std::to_string(c.Bound));
        PlatformFolder::BoundedCopy copy = PlatformFolder::CopyAtMost(file, to, c.Bound);
        EXPECT_EQ(copy.Ok, c.Ok) << c.Bound;
        // Every failure in this table must come from the bound, so OverBound is the exact opposite
        // of Ok.
        EXPECT_EQ(copy.OverBound, !c.Ok) << c.Bound;
        // This holds for refused copies too: with a bound of 0 no byte may be counted.
        EXPECT_LE(copy.Bytes, c.Bound);
        if (c.Ok) {
            EXPECT_EQ(PlatformFolder::ReadFile(to)->size(), 100000u);
        }
    }
    ASSERT_TRUE(PlatformFolder::WriteFile(folder.PathOf("empty"), ""));
    // Zero bytes do not exceed a bound of zero, so the empty file passes where the full one
    // failed.
    EXPECT_TRUE(PlatformFolder::CopyAtMost(folder.PathOf("empty"), folder.PathOf("e2"), 0).Ok);
    // A copy never replaces what is there.
    ASSERT_TRUE(PlatformFolder::WriteFile(folder.PathOf("there"), "keep"));
    // The bound is 1,048,576 bytes, well above the file's 100,000, so only the taken name can
    // cause the failure.
    EXPECT_FALSE(PlatformFolder::CopyAtMost(file, folder.PathOf("there"), 1u << 20).Ok);
    EXPECT_EQ(PlatformFolder::ReadFile(folder.PathOf("there")), "keep");
    folder.CreateFolder("sub");
    // A folder is refused as a source whatever the bound.
    EXPECT_FALSE(PlatformFolder::CopyAtMost(folder.PathOf("sub"), folder.PathOf("s2"), 10).Ok);
#ifndef _WIN32
    // A FIFO without a writer is refused at once, not waited on.
    ASSERT_EQ(mkfifo(folder.PathOf("fifo").c_str(), 0600), 0);
    PlatformFolder::BoundedCopy fifo =
        PlatformFolder::CopyAtMost(folder.PathOf("fifo"), folder.PathOf("f2"), 10);
    EXPECT_FALSE(fifo.Ok);
    EXPECT_EQ(fifo.Problem, "not a regular file");
    // A link in the copy's place is not written through.
    ASSERT_EQ(symlink("victim", folder.PathOf("link").c_str()), 0);
    // The link dangles, so a copy that followed it would create "victim"; the check after this one
    // shows that it did not.
    EXPECT_FALSE(PlatformFolder::CopyAtMost(file, folder.PathOf("link"), 1u << 20).Ok);
    EXPECT_FALSE(PlatformFolder::IsFile(folder.PathOf("victim")));
#endif
}

// The second half puts a link to another test folder inside the tree that is removed, so that
// following it would destroy a file outside.
TEST(PlatformFolderTest, RenameReplacesInOneStepAndRemoveTreeNeverFollowsALink) {
    PlatformTestFolder folder;
    ASSERT_TRUE(PlatformFolder::WriteFile(folder.PathOf("new"), "new"));
    ASSERT_TRUE(PlatformFolder::WriteFile(folder.PathOf("old"), "old"));
    std::string reason;
    // The target exists already, and the rename must replace its content rather than fail.
    EXPECT_TRUE(PlatformFolder::Rename(folder.PathOf("new"), folder.PathOf("old"), reason));
    EXPECT_EQ(PlatformFolder::ReadFile(folder.PathOf("old")), "new");
    EXPECT_FALSE(PlatformFolder::IsFile(folder.PathOf("new")));
    // The source is missing; the call must fail and also say why.
    EXPECT_FALSE(PlatformFolder::Rename(folder.PathOf("none"), folder.PathOf("old"), reason));
    EXPECT_FALSE(reason.empty());

    PlatformTestFolder outside;
    ASSERT_TRUE(PlatformFolder::WriteFile(outside.PathOf("kept.txt"), "k"));
    folder.CreateFolder("tree");
#ifndef _WIN32
    // A removal that went through this link would delete kept.txt, which is checked below.
    ASSERT_EQ(symlink(outside.Path().c_str(), folder.PathOf("tree/out").c_str()), 0);
#endif
    std::string why;
    EXPECT_TRUE(PlatformFolder::RemoveTree(folder.PathOf("tree"), &why)) << why;
    EXPECT_FALSE(PlatformFolder::IsFolder(folder.PathOf("tree")));
    // On Windows no link is made, so there this only shows that the neighbouring folder was left
    // alone.
    EXPECT_TRUE(PlatformFolder::IsFile(outside.PathOf("kept.txt")));
    // A path that is not there: false, with the path in the reason, at once.
    why.clear();
    // The tree was removed just above, so this second call meets a path that is gone.
    EXPECT_FALSE(PlatformFolder::RemoveTree(folder.PathOf("tree"), &why));
    EXPECT_NE(why.find("tree"), std::string::npos);
}

// The listing has to name entries that are neither files nor folders, and a link whose target is
// missing, because it lists names and not what they lead to.
TEST(PlatformFolderTest, NamesListsEntriesOfEveryKind) {
    PlatformTestFolder folder;
    ASSERT_TRUE(PlatformFolder::WriteFile(folder.PathOf("a"), ""));
    folder.CreateFolder("b");
#ifndef _WIN32
    ASSERT_EQ(mkfifo(folder.PathOf("c").c_str(), 0600), 0);
    ASSERT_EQ(symlink("nowhere", folder.PathOf("d").c_str()), 0);
    // A backslash is an ordinary character in a POSIX file name and must come back unchanged, not
    // as a separator.
    ASSERT_TRUE(PlatformFolder::WriteFile(folder.Path() + "/back\\slash", ""));
#endif
    std::optional<std::vector<std::string>> names = PlatformFolder::Names(folder.Path());
    ASSERT_TRUE(names);
    // Sorting frees the comparison from the order in which the system lists the entries.
    std::sort(names->begin(), names->end());
#ifndef _WIN32
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "b", "back\\slash", "c", "d"}));
#else
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "b"}));
#endif
    // A folder that does not exist gives an empty optional, which differs from the empty list of
    // an empty folder.
    EXPECT_FALSE(PlatformFolder::Names(folder.PathOf("none")));
}

}  // namespace
