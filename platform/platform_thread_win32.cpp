/*
 * Runs one body function on a Win32 thread, with an auto-reset event to cut its sleep short. Start
 * takes a reference to the module that contains the body, and ThreadMain gives it back as the
 * thread exits. Wake sets the event that SleepFor waits on. Join waits for the thread and closes
 * its handle, and only then may State be deleted.
 */
#include <windows.h>

#include "platform/platform_thread.h"

struct PlatformThread::State {
    HANDLE Thread = nullptr;
    HANDLE Woken = nullptr;  // auto-reset event
    HMODULE Module = nullptr;
    Body Run = nullptr;
    void* Context = nullptr;
};

namespace {

DWORD WINAPI ThreadMain(LPVOID argument) {
    auto* state = static_cast<PlatformThread::State*>(argument);
    // Copied before the body runs, so the exit path no longer touches State.
    HMODULE module = state->Module;
    state->Run(state->Context);
    // Leaves the library's code and releases it in one step: the library may be unloaded now.
    if (module != nullptr) FreeLibraryAndExitThread(module, 0);
    return 0;
}

}  // namespace

PlatformThread::PlatformThread() : _state(new State) {
    _state->Woken = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

PlatformThread::~PlatformThread() {
    // Ends a pending SleepFor so that Join need not wait it out; the event is closed only once the
    // thread is gone.
    Wake();
    Join();
    if (_state->Woken != nullptr) CloseHandle(_state->Woken);
    delete _state;
}

bool PlatformThread::Start(Body body, void* context) {
    if (_running || _state->Woken == nullptr) return false;
    _state->Run = body;
    _state->Context = context;
    ResetEvent(_state->Woken);
    // A reference to the library that holds the body, for the thread's life.
    _state->Module = nullptr;
    // This flag alone raises the module's reference count. If the call fails, Module stays null
    // and ThreadMain returns normally.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(body)), &_state->Module);
    _state->Thread = CreateThread(nullptr, 0, ThreadMain, _state, 0, nullptr);
    if (_state->Thread == nullptr) {
        // No thread exists to give the reference back, so it is released here.
        if (_state->Module != nullptr) FreeLibrary(_state->Module);
        return false;
    }
    _running = true;
    return true;
}

void PlatformThread::Wake() {
    if (_state->Woken != nullptr) SetEvent(_state->Woken);
}

bool PlatformThread::SleepFor(int milliseconds) {
    // A successful wait resets the event, so one wake ends one sleep; a wake set beforehand
    // returns at once, and a timeout gives false.
    return WaitForSingleObject(_state->Woken, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}

void PlatformThread::Join() {
    if (!_running) return;
    WaitForSingleObject(_state->Thread, INFINITE);
    CloseHandle(_state->Thread);
    _state->Thread = nullptr;
    _running = false;
}
