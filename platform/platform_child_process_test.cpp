// A second process of the test program, started, talked to, waited for and killed as the host
// does with the process that runs a plug-in, natively and under Wine. The program is the child
// when its first argument is a channel: it then does what the parent wrote into the shared block.
#include "platform/platform_child_process.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_child_channel.h"
#include "platform/platform_console.h"
#include "platform/platform_environment.h"
#include "platform/platform_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Where in the block the child answers (the input is at its start).
constexpr size_t AnswerAt = 512;
constexpr size_t BlockSize = 4096;
// Generous bounds for a loaded machine; a healthy child answers within milliseconds.
constexpr int ReadStepMs = 1000;
constexpr int ReadSteps = 120;

int* volatile nowhere = nullptr;

// An access violation. Out of the undefined-behaviour sanitizer's sight: it would report the
// store and end the child with a status of its own, where this job must die by the signal.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize("undefined")))
#endif
void WriteThroughNull() {
    *nowhere = 1;
}

[[noreturn]] void Hang() {
    for (;;) {
#ifdef _WIN32
        Sleep(INFINITE);
#else
        pause();
#endif
    }
}

void Say(PlatformChildChannel& channel, const std::string& text) {
    channel.Write(text.data(), text.size());
}

// The child that starts a grandchild, tells its id and hangs: its parent kills it.
int BeAParent(PlatformChildChannel& channel) {
    std::string reason;
    std::unique_ptr<PlatformChildProcess> grandchild =
        PlatformChildProcess::Start("", {}, BlockSize, "hang", reason);
    if (!grandchild) return Say(channel, "cannot start: " + reason), 1;
    std::string heard;
    for (int i = 0; i < ReadSteps && heard.find("ready") == std::string::npos; ++i) {
        if (grandchild->Read(heard, ReadStepMs) == PlatformChildProcess::ReadResult::Closed) break;
    }
    Say(channel, "grandchild " + std::to_string(grandchild->Id()) + "\n");
    Hang();
}

// The child's side: the job named at the start of the block.
int BeTheChild(const std::vector<std::string>& arguments) {
    std::string reason;
    std::unique_ptr<PlatformChildChannel> channel =
        PlatformChildChannel::Open(arguments[0], reason);
    if (!channel) return 120;
    const std::string job(static_cast<const char*>(channel->Shared()));
    if (job == "echo") {
        for (size_t i = 1; i < arguments.size(); ++i) Say(*channel, "[" + arguments[i] + "]");
        std::strcpy(static_cast<char*>(channel->Shared()) + AnswerAt, "seen");
        return 0;
    }
    if (job.rfind("exit ", 0) == 0) std::exit(std::atoi(job.c_str() + 5));
    if (job == "crash") WriteThroughNull();
    if (job == "abort") std::abort();
    if (job == "hang") Say(*channel, "ready"), Hang();
    if (job == "parent") return BeAParent(*channel);
    return 121;
}

// Reads until the child's end closes (or `until` arrives), within the generous bound.
std::string ReadAll(PlatformChildProcess& child, const std::string& until = std::string()) {
    std::string bytes;
    for (int i = 0; i < ReadSteps; ++i) {
        if (!until.empty() && bytes.find(until) != std::string::npos) break;
        if (child.Read(bytes, ReadStepMs) == PlatformChildProcess::ReadResult::Closed) break;
    }
    return bytes;
}

std::unique_ptr<PlatformChildProcess> StartChild(const std::string& job,
                                                 const std::vector<std::string>& arguments = {}) {
    std::string reason;
    std::unique_ptr<PlatformChildProcess> child =
        PlatformChildProcess::Start("", arguments, BlockSize, job, reason);
    EXPECT_NE(child, nullptr) << reason;
    return child;
}

TEST(PlatformChildProcessTest, TheChildGetsItsArgumentsAndTalksThroughThePipeAndTheBlock) {
    const std::vector<std::string> arguments = {
        "plain", "with space", "a \"quote\"", "back\\", "\\\\server\\share\\", "", "運転 台"};
    std::unique_ptr<PlatformChildProcess> child = StartChild("echo", arguments);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ReadAll(*child),
              "[plain][with space][a \"quote\"][back\\][\\\\server\\share\\][][運転 台]");
    PlatformChildProcess::Ending end = child->Wait();
    EXPECT_TRUE(end.Exited);
    EXPECT_EQ(end.Code, 0);
    EXPECT_EQ(end.Cause, "exit status 0");
    EXPECT_STREQ(static_cast<const char*>(child->Shared()) + AnswerAt, "seen");
}

TEST(PlatformChildProcessTest, EachWayAChildEndsIsNamedInThePlatformsTerms) {
    struct Case {
        const char* Job;
        bool Exited;
        const char* Cause;
    };
#ifdef _WIN32
    const Case cases[] = {{"exit 7", true, "exit status 7"},
                          {"exit 0", true, "exit status 0"},
                          {"crash", false, "access violation, 0xC0000005"},
                          {"abort", false, "aborted, exit status 3"}};
#else
    const Case cases[] = {{"exit 7", true, "exit status 7"},
                          {"exit 0", true, "exit status 0"},
                          {"crash", false, "segmentation fault"},
                          {"abort", false, "aborted"}};
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Job);
        std::unique_ptr<PlatformChildProcess> child = StartChild(c.Job);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(ReadAll(*child), "");
        PlatformChildProcess::Ending end = child->Wait();
        EXPECT_EQ(end.Exited, c.Exited);
        EXPECT_EQ(end.Cause, c.Cause);
    }
}

TEST(PlatformChildProcessTest, AHungChildIsWaitedForAtMostTheTimeGivenAndThenKilled) {
    std::unique_ptr<PlatformChildProcess> child = StartChild("hang");
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(ReadAll(*child, "ready"), "ready");
    std::string more;
    EXPECT_EQ(child->Read(more, 50), PlatformChildProcess::ReadResult::Waiting);
    EXPECT_EQ(more, "");
    child->Kill();
    EXPECT_EQ(ReadAll(*child), "");
    EXPECT_EQ(child->Read(more, 0), PlatformChildProcess::ReadResult::Closed);
    PlatformChildProcess::Ending end = child->Wait();
    EXPECT_FALSE(end.Exited);
    EXPECT_EQ(end.Cause, "killed");
    // Killing and waiting again change nothing.
    child->Kill();
    EXPECT_EQ(child->Wait().Cause, "killed");
}

// Waits (bounded) until the process `id` has ended; false when it still runs at the bound.
bool EndsWithin(uint64_t id, int milliseconds) {
#ifdef _WIN32
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return true;  // gone already
    bool ended = WaitForSingleObject(process, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
#else
    int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0));
    if (fd < 0) return errno == ESRCH;
    pollfd p{fd, POLLIN, 0};
    bool ended = poll(&p, 1, milliseconds) == 1;
    close(fd);
    return ended;
#endif
}

// Ends the process `id` that a failed test left behind.
void EndLeftOver(uint64_t id) {
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(id));
    if (process != nullptr) TerminateProcess(process, 1), CloseHandle(process);
#else
    kill(static_cast<pid_t>(id), SIGKILL);
#endif
}

TEST(PlatformChildProcessTest, AChildKilledFromOutsideTakesItsOwnChildAlong) {
    std::unique_ptr<PlatformChildProcess> child = StartChild("parent");
    ASSERT_NE(child, nullptr);
    const std::string said = ReadAll(*child, "\n");
    ASSERT_EQ(said.rfind("grandchild ", 0), 0u) << said;
    const uint64_t grandchild = std::strtoull(said.c_str() + 11, nullptr, 10);
    ASSERT_GT(grandchild, 0u);
    ASSERT_FALSE(EndsWithin(grandchild, 0)) << "the grandchild is not running";
    child->Kill();
    EXPECT_EQ(child->Wait().Cause, "killed");
    const bool ended = EndsWithin(grandchild, ReadStepMs * ReadSteps);
    EXPECT_TRUE(ended) << "the grandchild " << grandchild << " outlived its parent";
    if (!ended) EndLeftOver(grandchild);
}

TEST(PlatformChildProcessTest, AProgramThatCannotRunIsAFailedStartOrAnEndWithStatus127) {
    std::string reason;
    std::unique_ptr<PlatformChildProcess> child =
        PlatformChildProcess::Start("/no/such/program.exe", {}, BlockSize, "", reason);
#ifdef _WIN32
    EXPECT_EQ(child, nullptr);
    EXPECT_THAT(reason, testing::StartsWith("cannot start /no/such/program.exe (Windows error "));
#else
    ASSERT_NE(child, nullptr) << reason;
    EXPECT_EQ(ReadAll(*child), "");
    EXPECT_EQ(child->Wait().Cause, "exit status 127");
#endif
}

// A plain child (no channel): "--plain-child CODE WORDS..." writes the words and the variable
// PLAIN_CHILD_VALUE to standard output, a line to standard error, and ends with CODE;
// "--plain-child hang" waits to be killed.
constexpr const char* PlainChild = "--plain-child";
int BeThePlainChild(const std::vector<std::string>& arguments) {
    if (arguments.size() > 1 && arguments[1] == "hang") Hang();
    PlatformConsole::UseBinaryOutput();
    std::string out;
    for (size_t i = 2; i < arguments.size(); ++i) out += "[" + arguments[i] + "]";
    out += " " + PlatformEnvironment::GetVariable("PLAIN_CHILD_VALUE").value_or("unset") + "\n";
    PlatformConsole::Write(false, out);
    PlatformConsole::Write(true, "to standard error\n");
    return arguments.size() > 1 ? std::atoi(arguments[1].c_str()) : 0;
}

// Waits for the child's end within the generous bound.
bool Ends(PlatformChildProcess& child) {
    for (int i = 0; i < ReadSteps; ++i) {
        if (child.WaitFor(ReadStepMs)) return true;
    }
    return false;
}

TEST(PlatformChildProcessTest, APlainChildWritesIntoItsFilesWithTheVariablesItWasGiven) {
    const std::optional<std::string> folder = PlatformFolder::CreateTemporary("plain-child-");
    ASSERT_TRUE(folder);
    const std::string sep(1, PlatformFolder::Separator());
    PlatformChildProcess::Plain plain;
    plain.Output = *folder + sep + "out";
    plain.Errors = *folder + sep + "err";
    plain.Environment = {{"PLAIN_CHILD_VALUE", "値 1"}};
    PlatformFolder::WriteFile(plain.Output, "what was there before");
    std::string reason;
    std::unique_ptr<PlatformChildProcess> child = PlatformChildProcess::StartPlain(
        "", {PlainChild, "7", "with space", "運転 台", ""}, plain, reason);
    ASSERT_NE(child, nullptr) << reason;
    ASSERT_TRUE(Ends(*child));
    EXPECT_TRUE(child->WaitFor(0));
    const PlatformChildProcess::Ending end = child->Wait();
    EXPECT_TRUE(end.Exited);
    EXPECT_EQ(end.Code, 7);
    std::string bytes;
    EXPECT_EQ(child->Read(bytes, 0), PlatformChildProcess::ReadResult::Closed);
    EXPECT_EQ(child->Shared(), nullptr);
    child.reset();
    EXPECT_EQ(PlatformFolder::ReadFile(plain.Output).value_or(""),
              "[with space][運転 台][] 値 1\n");
    EXPECT_EQ(PlatformFolder::ReadFile(plain.Errors).value_or(""), "to standard error\n");
    // Output files that cannot be made: no child.
    plain.Output = *folder + sep + "no" + sep + "out";
    EXPECT_EQ(PlatformChildProcess::StartPlain("", {PlainChild, "0"}, plain, reason), nullptr);
    EXPECT_THAT(reason, testing::StartsWith("cannot create " + plain.Output));
    EXPECT_TRUE(PlatformFolder::RemoveTree(*folder));
}

TEST(PlatformChildProcessTest, APlainChildIsWaitedForAtMostTheTimeGivenAndThenKilled) {
    const std::optional<std::string> folder = PlatformFolder::CreateTemporary("plain-child-");
    ASSERT_TRUE(folder);
    const std::string sep(1, PlatformFolder::Separator());
    PlatformChildProcess::Plain plain{*folder + sep + "out", *folder + sep + "err", {}};
    std::string reason;
    std::unique_ptr<PlatformChildProcess> child =
        PlatformChildProcess::StartPlain("", {PlainChild, "hang"}, plain, reason);
    ASSERT_NE(child, nullptr) << reason;
    EXPECT_FALSE(child->WaitFor(0));
    EXPECT_FALSE(child->WaitFor(50));
    child->Kill();
    ASSERT_TRUE(Ends(*child));
    EXPECT_EQ(child->Wait().Cause, "killed");
    child.reset();
    EXPECT_TRUE(PlatformFolder::RemoveTree(*folder));
}

TEST(PlatformChildChannelTest, AnArgumentThatIsNoChannelIsRefused) {
    for (const char* argument :
         {"", "--child-channel", "--child-channel=1,2,3", "--other=1,2,3,4"}) {
        SCOPED_TRACE(argument);
        std::string reason;
        EXPECT_EQ(PlatformChildChannel::Open(argument, reason), nullptr);
        EXPECT_EQ(reason, std::string("not a child channel: ") + argument);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments = PlatformConsole::Arguments(argc, argv);
    if (!arguments.empty() && PlatformChildChannel::Names(arguments[0])) {
        return BeTheChild(arguments);
    }
    if (!arguments.empty() && arguments[0] == PlainChild) return BeThePlainChild(arguments);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
