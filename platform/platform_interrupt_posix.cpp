#include <signal.h>

#include <atomic>

#include "platform/platform_interrupt.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
struct sigaction previous[sizeof(kSignals) / sizeof(kSignals[0])];

// Async-signal-safe: sets the flag; a second request takes the default action at once.
void OnSignal(int number) {
    if (requested.exchange(true)) {
        signal(number, SIG_DFL);
        raise(number);
    }
}

}  // namespace

PlatformInterrupt::Scope::Scope() {
    requested = false;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

PlatformInterrupt::Scope::~Scope() {
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
}

bool PlatformInterrupt::Requested() {
    return requested.load();
}
