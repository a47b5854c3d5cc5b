#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform_child_channel.h"

namespace {

// The child's last word on an exception that nothing handled: the process ends at once with the
// exception's code, which the parent names. No debugger is started and no report is made (Wine
// starts its debugger whatever the error mode, which takes seconds and prints a backtrace).
LONG WINAPI EndAtOnce(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

std::unique_ptr<PlatformChildChannel> PlatformChildChannel::Open(const std::string& argument,
                                                                 std::string& reason) {
    Ends ends;
    if (!ReadArgument(argument, ends, reason)) return nullptr;
    const unsigned long long pipe = ends.Pipe, memory = ends.Memory, size = ends.Size;
    // No dialog for a crash, a missing file or a failing drive: the parent reports them.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(EndAtOnce);
    HANDLE mapping = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(memory));
    void* block = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, static_cast<SIZE_T>(size));
    CloseHandle(mapping);
    if (block == nullptr) {
        reason =
            "cannot map the shared memory (Windows error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    HANDLE writer = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(pipe));
    // A program the child starts does not inherit the pipe.
    SetHandleInformation(writer, HANDLE_FLAG_INHERIT, 0);
    std::unique_ptr<PlatformChildChannel> channel(new PlatformChildChannel());
    channel->_pipe = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(writer));
    channel->_shared = block;
    channel->_sharedSize = static_cast<size_t>(size);
    return channel;
}

bool PlatformChildChannel::Write(const void* data, size_t size) {
    HANDLE writer = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(_pipe));
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(writer, bytes, chunk, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

PlatformChildChannel::~PlatformChildChannel() {
    if (_pipe != -1) CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(_pipe)));
    if (_shared != nullptr) UnmapViewOfFile(_shared);
}
