#include <windows.h>

#include <atomic>

#include "platform/platform_interrupt.h"

namespace {

std::atomic<bool> requested{false};
// Signalled when the Scope ends: the job has cleaned up, a closing console may end the process.
// Made once and kept open: a handler thread may still be waiting on it.
HANDLE scopeEnded = nullptr;

// Runs on a thread of its own, which Windows starts for the console event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (requested.exchange(true)) return FALSE;  // a second request: the default, ending now
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // The process ends when this returns; give the job time to remove its folder first.
        WaitForSingleObject(scopeEnded, 4000);
    }
    return TRUE;
}

}  // namespace

PlatformInterrupt::Scope::Scope() {
    requested = false;
    if (scopeEnded == nullptr) scopeEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(scopeEnded);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

PlatformInterrupt::Scope::~Scope() {
    if (scopeEnded != nullptr) SetEvent(scopeEnded);
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

bool PlatformInterrupt::Requested() {
    return requested.load();
}
