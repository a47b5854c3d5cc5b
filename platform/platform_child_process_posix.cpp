#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/platform_child_channel.h"
#include "platform/platform_child_process.h"
#include "platform/platform_module.h"

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_CHILD_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_CHILD_UNDER_ASAN 1
#endif
#endif

namespace {

// A file of `size` bytes that lives in memory only and has no name.
int AnonymousFile(size_t size) {
#if defined(__linux__)
    int fd = memfd_create("atshost-child", MFD_CLOEXEC);
#else
    std::string name = "/atshost-child-" + std::to_string(getpid());
    int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        shm_unlink(name.c_str());
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
#endif
    if (fd < 0) return -1;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string SignalCause(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "segmentation fault";
        case SIGBUS:
            return "bus error";
        case SIGABRT:
            return "aborted";
        case SIGFPE:
            return "arithmetic error";
        case SIGILL:
            return "illegal instruction";
        case SIGKILL:
            return "killed";
        case SIGTERM:
            return "terminated";
        default:
            return "signal " + std::to_string(signal);
    }
}

// The environment of the child: ours, and under AddressSanitizer its options with the signals
// left to the system, so that a crash ends the child by its signal as it does without the
// sanitizer (the sanitizer would report it and exit with a status of its own).
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
#if defined(PLATFORM_CHILD_UNDER_ASAN)
    const std::string signals =
        "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0";
    bool found = false;
    for (std::string& e : environment) {
        if (e.rfind("ASAN_OPTIONS=", 0) == 0) {
            e += ":" + signals;
            found = true;
        }
    }
    if (!found) environment.push_back("ASAN_OPTIONS=" + signals);
#endif
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Our environment with the names of `settings` set to their values.
std::vector<std::string> WithSettings(
    std::vector<std::string> environment,
    const std::vector<std::pair<std::string, std::string>>& settings) {
    for (const auto& setting : settings) {
        // A plain variable, not a structured binding: clang 14 (the fuzz preset) captures none.
        const std::string prefix = setting.first + "=";
        const std::string entry = prefix + setting.second;
        auto same = std::find_if(environment.begin(), environment.end(), [&](const std::string& e) {
            return e.compare(0, prefix.size(), prefix) == 0;
        });
        if (same != environment.end()) {
            *same = entry;
        } else {
            environment.push_back(entry);
        }
    }
    return environment;
}

// How the forked child is set up before it executes the program: the descriptors it keeps under
// their numbers, the ones it takes as its standard output and error, and whether it ends with
// its parent.
struct Launch {
    std::vector<int> Kept;
    int Output = -1;
    int Errors = -1;
    bool EndsWithParent = false;
};

// Forks and executes `self` with `arguments` after it, in our environment with `settings` set,
// set up as `launch` says. The child's pid; -1 and the reason when the system cannot start it.
// The caller closes launch's descriptors afterwards, whether it started or not.
pid_t Launched(const std::string& self, const std::vector<std::string>& arguments,
               const std::vector<std::pair<std::string, std::string>>& settings,
               const Launch& launch, std::string& reason) {
    // Everything the child needs is made before the fork: between fork and exec only
    // async-signal-safe calls.
    std::vector<std::string> argv = {self};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = WithSettings(ChildEnvironment(), settings);
    std::vector<char*> argp = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        if (launch.EndsWithParent) {
            // Ends with its parent, also with one that ended before this line.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
        }
        for (int kept : launch.Kept) fcntl(kept, F_SETFD, 0);
        if (launch.Output >= 0 && dup2(launch.Output, 1) < 0) _exit(127);
        if (launch.Errors >= 0 && dup2(launch.Errors, 2) < 0) _exit(127);
        execve(self.c_str(), argp.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) reason = std::string("cannot start a process: ") + strerror(errno);
    return pid;
}

// What the parent made for one child: the memory file, its mapping and the pipe.
struct Ends {
    int Memory = -1;
    void* Block = nullptr;
    int Reader = -1;
    int Writer = -1;

    void CloseChildEnds() {
        if (Memory >= 0) close(Memory);
        if (Writer >= 0) close(Writer);
        Memory = Writer = -1;
    }
};

// Makes the block (holding `input`) and the pipe; false and the reason when it cannot.
bool MakeEnds(size_t sharedSize, const std::string& input, Ends& ends, std::string& reason) {
    ends.Memory = AnonymousFile(sharedSize);
    if (ends.Memory < 0) {
        reason = std::string("cannot make the shared memory: ") + strerror(errno);
        return false;
    }
    void* block = mmap(nullptr, sharedSize, PROT_READ | PROT_WRITE, MAP_SHARED, ends.Memory, 0);
    if (block == MAP_FAILED) {
        reason = std::string("cannot map the shared memory: ") + strerror(errno);
        return false;
    }
    ends.Block = block;
    memcpy(block, input.data(), std::min(input.size(), sharedSize));
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        reason = std::string("cannot make a pipe: ") + strerror(errno);
        return false;
    }
    ends.Reader = pipeEnds[0];
    ends.Writer = pipeEnds[1];
#if defined(F_SETPIPE_SZ)
    fcntl(ends.Reader, F_SETPIPE_SZ, 1 << 20);  // room for a block of records; best effort
#endif
    return true;
}

}  // namespace

struct PlatformChildProcess::Handles {
    pid_t Pid = -1;
    int Pipe = -1;
    bool Reaped = false;
    Ending End;
};

std::unique_ptr<PlatformChildProcess> PlatformChildProcess::Start(
    const std::string& program, const std::vector<std::string>& arguments, size_t sharedSize,
    const std::string& input, std::string& reason) {
    std::unique_ptr<PlatformChildProcess> child(new PlatformChildProcess());
    child->_handles = std::make_unique<Handles>();
    Ends ends;
    bool made = MakeEnds(sharedSize, input, ends, reason);
    if (ends.Block != nullptr) child->_shared = ends.Block, child->_sharedSize = sharedSize;
    child->_handles->Pipe = ends.Reader;
    const std::string self = program.empty() ? PlatformModule::HostExecutablePath() : program;
    if (made && self.empty()) reason = "cannot find this program's file", made = false;
    if (!made) {
        ends.CloseChildEnds();
        return nullptr;
    }
    std::vector<std::string> all = {std::string(PlatformChildChannel::Option) +
                                    std::to_string(ends.Writer) + "," +
                                    std::to_string(ends.Memory) + "," + std::to_string(sharedSize) +
                                    "," + std::to_string(getpid())};
    all.insert(all.end(), arguments.begin(), arguments.end());
    Launch launch;
    // The two ends the child keeps survive the exec; the read end does not.
    launch.Kept = {ends.Writer, ends.Memory};
    const pid_t pid = Launched(self, all, {}, launch, reason);
    ends.CloseChildEnds();
    if (pid < 0) return nullptr;
    child->_handles->Pid = pid;
    return child;
}

uint64_t PlatformChildProcess::Id() const {
    return static_cast<uint64_t>(_handles->Pid);
}

PlatformChildProcess::ReadResult PlatformChildProcess::Read(std::string& bytes, int timeoutMs) {
    if (_handles->Pipe < 0) return ReadResult::Closed;
    pollfd p{_handles->Pipe, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready <= 0) return ReadResult::Waiting;  // the time is up, or a signal came
    char buffer[65536];
    ssize_t n = read(_handles->Pipe, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return ReadResult::Waiting;
    if (n <= 0) {
        close(_handles->Pipe);
        _handles->Pipe = -1;
        return ReadResult::Closed;
    }
    bytes.append(buffer, static_cast<size_t>(n));
    return ReadResult::Data;
}

void PlatformChildProcess::Kill() {
    if (_handles->Pid > 0 && !_handles->Reaped) kill(_handles->Pid, SIGKILL);
}

namespace {

// Keeps how the child ended, from waitpid's answer `got` and `status`.
void Reaped(PlatformChildProcess::Handles& h, pid_t got, int status);

}  // namespace

PlatformChildProcess::Ending PlatformChildProcess::Wait() {
    if (_handles->Reaped || _handles->Pid <= 0) return _handles->End;
    int status = 0;
    pid_t got;
    do {
        got = waitpid(_handles->Pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    Reaped(*_handles, got, status);
    return _handles->End;
}

bool PlatformChildProcess::WaitFor(int timeoutMs) {
    if (_handles->Reaped || _handles->Pid <= 0) return true;
    // The system has no wait with a time limit for one child: look, then nap a few
    // milliseconds, until it has ended or the time is up.
    const int64_t nap = 5;
    for (int64_t left = timeoutMs;; left -= nap) {
        int status = 0;
        const pid_t got = waitpid(_handles->Pid, &status, WNOHANG);
        if (got == _handles->Pid || (got < 0 && errno != EINTR)) {
            Reaped(*_handles, got, status);
            return true;
        }
        if (left <= 0) return false;
        poll(nullptr, 0, static_cast<int>(std::min(nap, left)));
    }
}

namespace {

void Reaped(PlatformChildProcess::Handles& h, pid_t got, int status) {
    h.Reaped = true;
    PlatformChildProcess::Ending& end = h.End;
    if (got < 0) {
        end.Cause = "lost";
    } else if (WIFEXITED(status)) {
        end.Exited = true;
        end.Code = WEXITSTATUS(status);
        end.Cause = "exit status " + std::to_string(end.Code);
    } else if (WIFSIGNALED(status)) {
        end.Code = WTERMSIG(status);
        end.Cause = SignalCause(end.Code);
    }
}

// A file for the child's output, created or emptied, closed on exec; -1 when it cannot be.
int OutputFile(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

std::unique_ptr<PlatformChildProcess> PlatformChildProcess::StartPlain(
    const std::string& program, const std::vector<std::string>& arguments, const Plain& plain,
    std::string& reason) {
    const std::string self = program.empty() ? PlatformModule::HostExecutablePath() : program;
    if (self.empty()) {
        reason = "cannot find this program's file";
        return nullptr;
    }
    const int out = OutputFile(plain.Output);
    const int err = out < 0 ? -1 : OutputFile(plain.Errors);
    if (err < 0) {
        reason =
            "cannot create " + (out < 0 ? plain.Output : plain.Errors) + ": " + strerror(errno);
        if (out >= 0) close(out);
        return nullptr;
    }
    Launch launch;
    launch.Output = out;
    launch.Errors = err;
    launch.EndsWithParent = true;
    const pid_t pid = Launched(self, arguments, plain.Environment, launch, reason);
    close(out);
    close(err);
    if (pid < 0) return nullptr;
    std::unique_ptr<PlatformChildProcess> child(new PlatformChildProcess());
    child->_handles = std::make_unique<Handles>();
    child->_handles->Pid = pid;
    return child;
}

PlatformChildProcess::~PlatformChildProcess() {
    Kill();
    Wait();
    if (_handles->Pipe >= 0) close(_handles->Pipe);
    if (_shared != nullptr) munmap(_shared, _sharedSize);
}
