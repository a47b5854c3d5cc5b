/*
 * Runs one body function on a pthread and offers a sleep that another thread can cut short. Start
 * passes the heap-allocated State to the new thread, so State must outlive it. Wake and SleepFor
 * share the WakeRequested flag under Mutex, with Woken as the signal between them. Join waits for
 * the body to return and makes another Start possible.
 */
#include <pthread.h>
#include <time.h>

#include "platform/platform_thread.h"

struct PlatformThread::State {
    pthread_t Thread{};
    pthread_mutex_t Mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t Woken;
    bool WakeRequested = false;
    Body Run = nullptr;
    void* Context = nullptr;
};

PlatformThread::PlatformThread() : _state(new State) {
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // SleepFor builds its deadline from CLOCK_MONOTONIC, so the condition must measure by the same
    // clock; the default is the realtime clock.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&_state->Woken, &attributes);
    pthread_condattr_destroy(&attributes);
}

PlatformThread::~PlatformThread() {
    // Wake first, so that a body waiting in SleepFor returns early instead of holding up Join.
    // State is freed only after the thread has ended.
    Wake();
    Join();
    pthread_cond_destroy(&_state->Woken);
    pthread_mutex_destroy(&_state->Mutex);
    delete _state;
}

bool PlatformThread::Start(Body body, void* context) {
    if (_running) return false;
    _state->Run = body;
    _state->Context = context;
    // Drops a wake left over from before the start, which would otherwise end the first sleep at
    // once.
    _state->WakeRequested = false;
    auto trampoline = [](void* argument) -> void* {
        auto* state = static_cast<State*>(argument);
        state->Run(state->Context);
        return nullptr;
    };
    _running = pthread_create(&_state->Thread, nullptr, trampoline, _state) == 0;
    return _running;
}

void PlatformThread::Wake() {
    pthread_mutex_lock(&_state->Mutex);
    _state->WakeRequested = true;
    pthread_cond_signal(&_state->Woken);
    pthread_mutex_unlock(&_state->Mutex);
}

bool PlatformThread::SleepFor(int milliseconds) {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // Carries into the seconds, as tv_nsec must stay below one billion: 1500 ms from 700000000 ns
    // gives 1200000000 ns, which becomes one more second and 200000000 ns.
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    pthread_mutex_lock(&_state->Mutex);
    // The flag decides, not the return from the wait, because condition variables can wake
    // spuriously. A wake requested before the sleep skips the wait.
    while (!_state->WakeRequested) {
        if (pthread_cond_timedwait(&_state->Woken, &_state->Mutex, &until) != 0) break;
    }
    bool woken = _state->WakeRequested;
    // Consumes the request: several wakes before one sleep end only that sleep.
    _state->WakeRequested = false;
    pthread_mutex_unlock(&_state->Mutex);
    return woken;
}

void PlatformThread::Join() {
    if (!_running) return;
    pthread_join(_state->Thread, nullptr);
    _running = false;
}
