// Outputs never destroy: a file is replaced in one step or not at all, a device or pipe is
// written through and stays, what cannot take an output is refused; each case in a sandbox whose
// listing changes only where an output was completed.
#include "host/output/output_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/output/run_outputs.h"
#include "host/tests/host_sandbox.h"
#include "platform/platform_folder.h"
#include "platform/platform_node.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using testing::HasSubstr;

// Reports which step ended the attempt: no file from Open is "refused", a file dropped without
// Commit is "discarded", and a Commit that returns false is "failed". The result of file->Write is
// ignored here, so a write error has to come back through Commit, as the /dev/full case expects.
std::string Write(const std::string& path, const std::string& bytes, bool commit,
                  std::string& problem) {
    std::unique_ptr<OutputFile> file = OutputFile::Open(path, problem);
    if (!file) return "refused";
    file->Write(bytes);
    if (!commit) return "discarded";
    return file->Commit(problem) ? "written" : "failed";
}

TEST(OutputFileTest, AFileIsReplacedInOneStepOrNotAtAll) {
    HostSandbox box;
    box.Write("out/old.csv", "old");
    const std::string before = HostSandbox::Listing(box.Root());
    std::string problem;
    // Discarded (a failed or interrupted run): the target as it was, nothing beside it.
    EXPECT_EQ(Write(box.Path("out/old.csv"), "new", false, problem), "discarded");
    // Unlike old.csv, this target does not exist beforehand, so a discarded output must not leave
    // even an empty file under its name.
    EXPECT_EQ(Write(box.Path("out/none.csv"), "new", false, problem), "discarded");
    EXPECT_EQ(HostSandbox::Listing(box.Root()), before);
    {
        // While it is written, the target still holds the old file.
        std::unique_ptr<OutputFile> file = OutputFile::Open(box.Path("out/old.csv"), problem);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->HowWritten(), OutputFile::Way::Replace);
        // Two calls, joined in order: the target ends as "new bytes", so the second Write must
        // append to the first.
        EXPECT_TRUE(file->Write("new "));
        EXPECT_TRUE(file->Write("bytes"));
        EXPECT_EQ(PlatformFolder::ReadFile(box.Path("out/old.csv")), "old");
        EXPECT_TRUE(file->Commit(problem)) << problem;
        EXPECT_FALSE(file->Commit(problem));  // once only
    }
    // Read after the output object is gone, so its destructor must leave a committed target alone.
    EXPECT_EQ(PlatformFolder::ReadFile(box.Path("out/old.csv")), "new bytes");
    EXPECT_EQ(Write(box.Path("out/made.csv"), "made", true, problem), "written");
    // The expected files stand in a tree of their own under the same relative names, so the two
    // listings can be compared directly. A temporary file left beside the targets would show as an
    // extra entry in out.
    box.Write("expected/out/old.csv", "new bytes");
    box.Write("expected/out/made.csv", "made");
    EXPECT_EQ(HostSandbox::Listing(box.Path("out")),
              HostSandbox::Listing(box.Path("expected/out")));
}

// Each case calls Write with commit set, so "refused" can come only from Open; a path accepted by
// mistake would end as "written" or "failed".
TEST(OutputFileTest, RefusesWhatCannotTakeAnOutputAndChangesNothing) {
    HostSandbox box;
    box.MakeFolder("folder");
    struct Case {
        std::string Path;
        std::string Problem;
    };
    std::vector<Case> cases = {
        {box.Path("folder"), "is a folder"},
        {box.Path("missing/x.csv"), "the folder " + box.Path("missing") + " does not exist"},
    };
#ifndef _WIN32
    // Binding the socket creates its node in the sandbox. The address is zeroed and the copy stops
    // one byte before the end of sun_path, so the path keeps its terminating null.
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = box.Path("sock");
    socketPath.copy(address.sun_path, std::min(socketPath.size(), sizeof address.sun_path - 1));
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A relative link target is resolved from the link's own folder, and the sandbox holds no
    // entry named "nowhere".
    ASSERT_EQ(symlink("nowhere", box.Path("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(box.Path("fifo").c_str(), 0600), 0);
    cases.push_back({socketPath, "is a socket"});
    cases.push_back({box.Path("dangling"), "is a link to nowhere, which does not exist"});
    // A FIFO that no program reads: refused at once, never waited on.
    cases.push_back({box.Path("fifo"), "no program reads from it"});
#endif
    // Taken once the folder, socket, link and FIFO are in place, so that any later difference
    // comes from the attempts themselves.
    const std::string before = HostSandbox::Listing(box.Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        std::string problem;
        // A plain blocking open of a FIFO for writing waits until a reader appears. The time limit
        // tells a prompt refusal from one that came only after a wait.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Write(c.Path, "x", true, problem), "refused");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_THAT(problem, HasSubstr(c.Problem));
    }
    EXPECT_EQ(HostSandbox::Listing(box.Root()), before);
#ifndef _WIN32
    close(s);
#endif
}

#ifndef _WIN32
// Covers the outputs that cannot be replaced by renaming a file over them: the bytes go straight
// into the node, and the node must have the same type afterwards.
TEST(OutputFileTest, DevicesAndPipesAreWrittenThroughAndStay) {
    HostSandbox box;
    std::string problem;
    for (const char* device : {"/dev/null", "/dev/stdout"}) {
        SCOPED_TRACE(device);
        std::unique_ptr<OutputFile> file = OutputFile::Open(device, problem);
        ASSERT_TRUE(file) << problem;
        EXPECT_EQ(file->HowWritten(), OutputFile::Way::WriteThrough);
        // Empty, because /dev/stdout is the test's own output and should gain no stray bytes.
        EXPECT_TRUE(file->Write(""));
        EXPECT_TRUE(file->Commit(problem)) << problem;
    }
    // A replacement would have left a regular file at either path, so the node's type and the link
    // are checked after both commits.
    EXPECT_EQ(PlatformNode::Inspect("/dev/null").Type, PlatformNode::Kind::CharacterDevice);
    EXPECT_TRUE(PlatformNode::Inspect("/dev/stdout").IsLink);
    // A FIFO with a reader, as a shell's >(...) gives.
    ASSERT_EQ(mkfifo(box.Path("fifo").c_str(), 0600), 0);
    std::string received;
    // The reader's open blocks until a writer arrives, and its loop ends when read returns 0,
    // which happens once the writing end is closed. The main thread looks at `received` only after
    // the join, so the string needs no lock.
    std::thread reader([&] {
        int fd = open(box.Path("fifo").c_str(), O_RDONLY);
        char buffer[256];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
        close(fd);
    });
    std::unique_ptr<OutputFile> file;
    // Open refuses the FIFO until the thread has reached its own open, so a refusal here means
    // "try again": 500 tries with 10 ms between them give the reader about five seconds.
    for (int i = 0; i < 500 && !file; ++i) {  // until the reader has opened its end
        file = OutputFile::Open(box.Path("fifo"), problem);
        if (!file) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(file) << problem;
    EXPECT_TRUE(file->Write("through the pipe"));
    // Commit has to close the writing end. `file` is still alive at the join below, so without
    // that close the reader would never see the end of the data and the join would hang.
    EXPECT_TRUE(file->Commit(problem));
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_EQ(PlatformNode::Inspect(box.Path("fifo")).Type, PlatformNode::Kind::Pipe);
    // A device that refuses the bytes: the failure is told, not hidden.
    if (PlatformNode::Inspect("/dev/full").Type == PlatformNode::Kind::CharacterDevice) {
        // /dev/full can be opened but fails on writing, so the result is "failed" and not
        // "refused". Systems without this device skip the check.
        EXPECT_EQ(Write("/dev/full", "x", true, problem), "failed");
        // The expected text stops after the colon, leaving the reason that follows open.
        EXPECT_THAT(problem, HasSubstr("cannot write /dev/full: "));
    }
}

// The output must land in the file the link points to. Renaming over the given path instead would
// turn link.csv into a regular file and leave "old" in real.csv.
TEST(OutputFileTest, ALinkToAFileStaysAndTheFileIsReplaced) {
    HostSandbox box;
    box.Write("real.csv", "old");
    ASSERT_EQ(symlink("real.csv", box.Path("link.csv").c_str()), 0);
    std::string problem;
    EXPECT_EQ(Write(box.Path("link.csv"), "new", true, problem), "written") << problem;
    EXPECT_TRUE(PlatformNode::Inspect(box.Path("link.csv")).IsLink);
    EXPECT_EQ(PlatformFolder::ReadFile(box.Path("real.csv")), "new");
    // Two different names count as one target when a link joins them, which a comparison of the
    // path texts alone would miss.
    EXPECT_TRUE(OutputFile::SameTarget(box.Path("link.csv"), box.Path("real.csv")));
}
#endif

// SameTarget is tried on its own first, then through RunOutputs::Open, which must turn the clash
// into a message and return nothing.
TEST(OutputFileTest, TwoOutputsOnOneFileAreRefusedBeforeAnythingRuns) {
    HostSandbox box;
    box.Write("there.csv", "kept");
    const std::string before = HostSandbox::Listing(box.Root());
    const char sep = PlatformFolder::Separator();
    // No x.svg exists in the sandbox, so these comparisons must also work for outputs not yet
    // made.
    EXPECT_TRUE(OutputFile::SameTarget(box.Path("x.svg"), box.Path("x.svg")));
    // A "." step in the path changes its spelling but not the file it names.
    EXPECT_TRUE(OutputFile::SameTarget(box.Path("x.svg"), box.Root() + sep + "." + sep + "x.svg"));
    EXPECT_FALSE(OutputFile::SameTarget(box.Path("x.svg"), box.Path("x.csv")));
    EXPECT_TRUE(OutputFile::SameTarget(box.Path("there.csv"), box.Path("there.csv")));
    std::string problems;
    EXPECT_FALSE(RunOutputs::Open({{"csv", box.Path("there.csv")}, {"svg", box.Path("there.csv")}},
                                  problems));
    EXPECT_THAT(problems, HasSubstr("--csv and --svg name one file, " + box.Path("there.csv")));
    // The existing file and the folder around it are as before: the clash left no temporary file
    // behind.
    EXPECT_EQ(HostSandbox::Listing(box.Root()), before);
}

}  // namespace
