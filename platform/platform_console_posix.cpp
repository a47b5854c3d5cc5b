#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/platform_console.h"
#include "platform/platform_interrupt.h"

std::vector<std::string> PlatformConsole::Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PlatformConsole::UseBinaryOutput() {}

bool PlatformConsole::IsOwnWindow() {
    return false;
}

bool PlatformConsole::IsTerminal(bool error) {
    return isatty(error ? STDERR_FILENO : STDOUT_FILENO) == 1;
}

void PlatformConsole::WaitForEnter() {
    for (int c = getchar(); c != EOF && c != '\n'; c = getchar()) {
    }
}

namespace {

// Writes all `size` bytes to `fd`, waiting while a pipe's reader is behind, but no longer once a
// request to stop has come (PlatformInterrupt): a report that nobody reads (`atshost run ... |
// less` left alone) must not keep atshost from ending and removing its folder. A pipe that
// takes nothing for a tenth of a second is asked again after the flag is looked at; once it has
// room, at most PIPE_BUF bytes go at a time, which a pipe with room takes without waiting.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        pollfd p{fd, POLLOUT, 0};
        const int ready = poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) {
            if (PlatformInterrupt::Requested()) return false;
            continue;
        }
        const ssize_t n = write(fd, data, std::min<size_t>(size, PIPE_BUF));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool PlatformConsole::Write(bool toError, const std::string& text) {
    // A reader that went away answers EPIPE, reported, instead of ending the program unheard.
    signal(SIGPIPE, SIG_IGN);
    FILE* stream = toError ? stderr : stdout;
    // Whatever went through the stream before goes first.
    const bool flushed = fflush(stream) == 0;
    return WriteAll(fileno(stream), text.data(), text.size()) && flushed;
}
