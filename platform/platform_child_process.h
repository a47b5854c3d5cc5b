// PlatformChildProcess: a second process of this program (or of another of ours) that does one
// job apart from its parent, so that a crash or a hang there ends that process only and the
// parent can report it and clean up. The command-line host runs a plug-in this way.
//
// The two are joined by a pipe, which the child writes and the parent reads, and by one block of
// memory both map, which the child writes while it works (what it is doing now) and which the
// parent reads at any time, also after the child died. The parent fills the block before the
// child starts, to hand it its input. The child's side is PlatformChildChannel.
//
// The parent calls Start(); then Read() in a loop, each call waiting at most a given time, until
// it gives Closed (the child has ended: its end of the pipe is gone) or the parent gives up and
// calls Kill(); then Wait(), which says how the child ended. On POSIX the child is a forked and
// executed copy; on Windows a second process made with CreateProcessW, without a console, in a
// job object that kills it when the parent's handle closes. Either way the child ends with its
// parent: a parent killed from outside takes the child with it (Linux: the parent-death signal;
// Windows: the job).
//
// One thread per object. Shared() stays valid as long as the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PlatformChildProcess {
  public:
    // How the child ended, in the platform's own terms.
    struct Ending {
        bool Exited = false;  // it returned from main or called exit: Code is its status
        int Code = 0;         // the exit status, the POSIX signal, or the Windows exit code
        std::string Cause;    // in words: "segmentation fault", "exit status 3", "killed", ...
    };

    // Starts `program` (empty: this process's own executable) with `arguments` after the
    // channel's argument (PlatformChildChannel::Option...), and a block of `sharedSize` bytes
    // that holds `input` from its start and zeros after it. Null and the reason when the process
    // cannot be started.
    static std::unique_ptr<PlatformChildProcess> Start(const std::string& program,
                                                       const std::vector<std::string>& arguments,
                                                       size_t sharedSize, const std::string& input,
                                                       std::string& reason);

    // A plain child: no channel, no block and no pipe, for a job that needs only its own
    // output. `program` (empty: this process's own executable) runs with `arguments` as they
    // are, its standard output and standard error going into the files Output and Errors
    // (created, or emptied when they are there) and its environment ours with Environment's
    // names set to their values. It ends with its parent as any child does (the parent-death
    // signal; the job on Windows), has no console on Windows, and gets the console's
    // interrupts as the parent does on POSIX. WaitFor says when it has ended; Read gives
    // Closed at once.
    struct Plain {
        std::string Output;
        std::string Errors;
        std::vector<std::pair<std::string, std::string>> Environment;
    };
    static std::unique_ptr<PlatformChildProcess> StartPlain(
        const std::string& program, const std::vector<std::string>& arguments, const Plain& plain,
        std::string& reason);

    // Waits at most `timeoutMs` for the child to end: true when it has, and Wait() then says
    // how without waiting.
    bool WaitFor(int timeoutMs);

    // The block the child writes: read it with atomics while it runs, plainly after Wait().
    void* Shared() const { return _shared; }
    size_t SharedSize() const { return _sharedSize; }

    // The child's process id (the POSIX pid, the Windows process id).
    uint64_t Id() const;

    enum class ReadResult { Data, Waiting, Closed };
    // Waits at most `timeoutMs` for bytes from the child and appends what came to `bytes`.
    // Closed: the child's end of the pipe is closed (it ended) and everything was read.
    ReadResult Read(std::string& bytes, int timeoutMs);

    // Ends the child at once (SIGKILL, TerminateProcess); harmless once it has ended.
    void Kill();
    // Waits until the child has ended (after Read gave Closed, or after Kill) and says how.
    Ending Wait();

    // Kills the child if it still runs and waits for it; releases the block and the pipe.
    ~PlatformChildProcess();
    PlatformChildProcess(const PlatformChildProcess&) = delete;
    PlatformChildProcess& operator=(const PlatformChildProcess&) = delete;

    // The implementation's handles; defined per platform.
    struct Handles;

  private:
    PlatformChildProcess() = default;
    std::unique_ptr<Handles> _handles;
    void* _shared = nullptr;
    size_t _sharedSize = 0;
};
