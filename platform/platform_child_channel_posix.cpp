#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cstdio>
#include <string>

#include "platform/platform_child_channel.h"

std::unique_ptr<PlatformChildChannel> PlatformChildChannel::Open(const std::string& argument,
                                                                 std::string& reason) {
    Ends ends;
    if (!ReadArgument(argument, ends, reason)) return nullptr;
    const unsigned long long pipe = ends.Pipe, memory = ends.Memory, size = ends.Size;
#if defined(__linux__)
    // Ends with the parent, even when the parent is killed; a parent already gone ends us now.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (static_cast<unsigned long long>(getppid()) != ends.Parent) _exit(1);
    // The terminal's interrupts reach the whole process group; the parent answers them and
    // ends this process itself.
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    // A writer whose parent is gone gets an error, not a signal.
    signal(SIGPIPE, SIG_IGN);
    // A crash leaves no core file in the working folder.
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    void* block =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, static_cast<int>(memory), 0);
    close(static_cast<int>(memory));
    if (block == MAP_FAILED) {
        reason = std::string("cannot map the shared memory: ") + strerror(errno);
        return nullptr;
    }
    // A program the child starts does not inherit the pipe.
    fcntl(static_cast<int>(pipe), F_SETFD, FD_CLOEXEC);
    std::unique_ptr<PlatformChildChannel> channel(new PlatformChildChannel());
    channel->_pipe = static_cast<intptr_t>(pipe);
    channel->_shared = block;
    channel->_sharedSize = size;
    return channel;
}

bool PlatformChildChannel::Write(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(static_cast<int>(_pipe), bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

PlatformChildChannel::~PlatformChildChannel() {
    if (_pipe >= 0) close(static_cast<int>(_pipe));
    if (_shared != nullptr) munmap(_shared, _sharedSize);
}
