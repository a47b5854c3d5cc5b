#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform_child_channel.h"
#include "platform/platform_child_process.h"
#include "platform/platform_text_utf.h"

namespace {

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::string LastError(const char* what) {
    return std::string(what) + " (Windows error " + std::to_string(GetLastError()) + ")";
}

std::string Hex(DWORD code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return text;
}

// The exit code of a process that an exception ended, in words with the code.
std::string ExitCause(DWORD code) {
    switch (code) {
        case 0xC0000005:
            return "access violation, " + Hex(code);
        case 0xC00000FD:
            return "stack overflow, " + Hex(code);
        case 0xC0000094:
            return "integer division by zero, " + Hex(code);
        case 0xC000001D:
            return "illegal instruction, " + Hex(code);
        case 0xC0000409:
            return "stack buffer overrun, " + Hex(code);
        case 3:
            return "aborted, exit status 3";
        default:
            if (code >= 0xC0000000) return "exception " + Hex(code);
            return "exit status " + std::to_string(code);
    }
}

std::atomic<unsigned> pipeCount{0};

// A job that kills its processes when its only handle, the parent's, closes: when the parent
// ends, however it ends, the child ends too; an unhandled exception ends it without a dialog.
HANDLE KillOnCloseJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags =
            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return job;
}

// This process's executable file in the wide form the system gives, not through
// PlatformModule::HostExecutablePath's UTF-8: a name that is no valid UTF-16 (an unpaired
// surrogate, which NTFS allows) would come back from UTF-8 with U+FFFD in it and name no file.
std::wstring OwnExecutable() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return path.substr(0, length);
}

// The channel's argument: the pipe's and the block's handles, the block's size and the parent's
// process id.
std::string ChannelArgument(HANDLE writer, HANDLE mapping, size_t sharedSize) {
    char channel[128];
    std::snprintf(channel, sizeof channel, "%s%llu,%llu,%llu,%lu", PlatformChildChannel::Option,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(writer)),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(mapping)),
                  static_cast<unsigned long long>(sharedSize),
                  static_cast<unsigned long>(GetCurrentProcessId()));
    return channel;
}

const SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// A block of `size` bytes the child inherits; null when the system refuses.
HANDLE InheritableBlock(size_t size) {
    SECURITY_ATTRIBUTES inherit = inheritable;
    return CreateFileMappingW(INVALID_HANDLE_VALUE, &inherit, PAGE_READWRITE,
                              static_cast<DWORD>(static_cast<uint64_t>(size) >> 32),
                              static_cast<DWORD>(size), nullptr);
}

// A named pipe, so that the parent can wait for it with a timeout (overlapped reads): the
// parent's read end in `reader`, the write end the child inherits returned (or
// INVALID_HANDLE_VALUE).
HANDLE InheritablePipe(HANDLE& reader) {
    std::wstring name = L"\\\\.\\pipe\\atshost-child-" + std::to_wstring(GetCurrentProcessId()) +
                        L"-" + std::to_wstring(GetTickCount()) + L"-" +
                        std::to_wstring(pipeCount++);
    reader = CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 1 << 20,
        0, nullptr);
    if (reader == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherit = inheritable;
    return CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

struct PlatformChildProcess::Handles {
    HANDLE Process = nullptr;
    DWORD ProcessId = 0;
    HANDLE Job = nullptr;
    HANDLE Pipe = INVALID_HANDLE_VALUE;
    OVERLAPPED Overlapped{};
    bool Pending = false;
    char Buffer[65536];
    bool Killed = false;
    bool Reaped = false;
    Ending End;
};

namespace {

// How one child is made beside what every child gets: CreateProcessW's further flags and
// environment block, the start-up record, and the handles made inheritable for this child alone.
struct Launch {
    DWORD Flags = 0;
    wchar_t* Environment = nullptr;
    STARTUPINFOW Startup{};
    std::vector<HANDLE> Inherited;
};

// Starts `program` (empty: this process's own executable) with `arguments` as the process of
// `h`, in a job that kills it when the parent's handle closes. Closes launch's inherited handles,
// started or not, so that no later child inherits them. False and the reason when the system
// refuses to start it.
bool Started(PlatformChildProcess::Handles& h, const std::string& program,
             const std::vector<std::string>& arguments, Launch& launch, std::string& reason) {
    h.Job = KillOnCloseJob();
    const std::wstring self =
        program.empty() ? OwnExecutable() : PlatformTextUtf::Utf8ToWide(program);
    std::wstring line = Quoted(self);
    for (const std::string& a : arguments) line += L" " + Quoted(PlatformTextUtf::Utf8ToWide(a));
    launch.Startup.cb = sizeof launch.Startup;
    PROCESS_INFORMATION info{};
    // No console: the console's events (Ctrl-C, Ctrl-Break, closing the window) would start a
    // handler thread in the child; the parent answers them and ends the child itself. Suspended
    // until it is in the job, so that nothing it starts escapes the job.
    BOOL made = CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, TRUE,
                               CREATE_SUSPENDED | DETACHED_PROCESS | launch.Flags,
                               launch.Environment, nullptr, &launch.Startup, &info);
    DWORD error = GetLastError();
    for (HANDLE inherited : launch.Inherited) CloseHandle(inherited);
    if (!made) {
        reason = "cannot start " + PlatformTextUtf::WideToUtf8(self) + " (Windows error " +
                 std::to_string(error) + ")";
        return false;
    }
    if (h.Job != nullptr) AssignProcessToJobObject(h.Job, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    h.Process = info.hProcess;
    h.ProcessId = info.dwProcessId;
    return true;
}

}  // namespace

std::unique_ptr<PlatformChildProcess> PlatformChildProcess::Start(
    const std::string& program, const std::vector<std::string>& arguments, size_t sharedSize,
    const std::string& input, std::string& reason) {
    std::unique_ptr<PlatformChildProcess> child(new PlatformChildProcess());
    child->_handles = std::make_unique<Handles>();
    Handles& h = *child->_handles;
    HANDLE mapping = InheritableBlock(sharedSize);
    if (mapping == nullptr) {
        reason = LastError("cannot make the shared memory");
        return nullptr;
    }
    child->_shared = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sharedSize);
    HANDLE writer = child->_shared == nullptr ? INVALID_HANDLE_VALUE : InheritablePipe(h.Pipe);
    if (writer == INVALID_HANDLE_VALUE) {
        reason = LastError(child->_shared == nullptr ? "cannot map the shared memory"
                                                     : "cannot make a pipe");
        CloseHandle(mapping);
        return nullptr;
    }
    child->_sharedSize = sharedSize;
    memcpy(child->_shared, input.data(), std::min(input.size(), sharedSize));
    h.Overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::string> all = {ChannelArgument(writer, mapping, sharedSize)};
    all.insert(all.end(), arguments.begin(), arguments.end());
    Launch launch;
    launch.Inherited = {writer, mapping};
    if (!Started(h, program, all, launch, reason)) return nullptr;
    return child;
}

namespace {

// Our environment with the names of `settings` set to their values, as CreateProcessW takes a
// block of wide strings (names compared without letter case, as Windows compares them).
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& settings) {
    std::vector<std::wstring> entries;
    if (wchar_t* all = GetEnvironmentStringsW()) {
        for (const wchar_t* e = all; *e != L'\0'; e += wcslen(e) + 1) entries.emplace_back(e);
        FreeEnvironmentStringsW(all);
    }
    for (const std::pair<std::string, std::string>& setting : settings) {
        const std::wstring prefix = PlatformTextUtf::Utf8ToWide(setting.first) + L"=";
        const std::wstring entry = prefix + PlatformTextUtf::Utf8ToWide(setting.second);
        auto same = std::find_if(entries.begin(), entries.end(), [&](const std::wstring& e) {
            return _wcsnicmp(e.c_str(), prefix.c_str(), prefix.size()) == 0;
        });
        if (same != entries.end()) {
            *same = entry;
        } else {
            entries.push_back(entry);
        }
    }
    std::wstring block;
    for (const std::wstring& e : entries) block += e + L'\0';
    return block + L'\0';
}

// A file for the child's standard output or error, created or emptied, that the child inherits.
HANDLE InheritableOutput(const std::string& path) {
    SECURITY_ATTRIBUTES inherit = inheritable;
    return CreateFileW(PlatformTextUtf::Utf8ToWide(path).c_str(), GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::unique_ptr<PlatformChildProcess> PlatformChildProcess::StartPlain(
    const std::string& program, const std::vector<std::string>& arguments, const Plain& plain,
    std::string& reason) {
    HANDLE out = InheritableOutput(plain.Output);
    HANDLE err =
        out == INVALID_HANDLE_VALUE ? INVALID_HANDLE_VALUE : InheritableOutput(plain.Errors);
    if (err == INVALID_HANDLE_VALUE) {
        reason = LastError(
            ("cannot create " + (out == INVALID_HANDLE_VALUE ? plain.Output : plain.Errors))
                .c_str());
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
        return nullptr;
    }
    std::unique_ptr<PlatformChildProcess> child(new PlatformChildProcess());
    child->_handles = std::make_unique<Handles>();
    std::wstring environment = EnvironmentBlock(plain.Environment);
    Launch launch;
    launch.Flags = CREATE_UNICODE_ENVIRONMENT;
    launch.Environment = environment.data();
    launch.Startup.dwFlags = STARTF_USESTDHANDLES;
    launch.Startup.hStdOutput = out;
    launch.Startup.hStdError = err;
    // The two files are the only handles made inheritable here, and they are closed before
    // another child starts.
    launch.Inherited = {out, err};
    if (!Started(*child->_handles, program, arguments, launch, reason)) return nullptr;
    return child;
}

bool PlatformChildProcess::WaitFor(int timeoutMs) {
    Handles& h = *_handles;
    if (h.Reaped || h.Process == nullptr) return true;
    if (WaitForSingleObject(h.Process, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
        return false;
    Wait();
    return true;
}

uint64_t PlatformChildProcess::Id() const {
    return _handles->ProcessId;
}

PlatformChildProcess::ReadResult PlatformChildProcess::Read(std::string& bytes, int timeoutMs) {
    Handles& h = *_handles;
    if (h.Pipe == INVALID_HANDLE_VALUE) return ReadResult::Closed;
    if (!h.Pending) {
        ResetEvent(h.Overlapped.hEvent);
        if (!ReadFile(h.Pipe, h.Buffer, sizeof h.Buffer, nullptr, &h.Overlapped) &&
            GetLastError() != ERROR_IO_PENDING) {
            CloseHandle(h.Pipe);
            h.Pipe = INVALID_HANDLE_VALUE;
            return ReadResult::Closed;
        }
        h.Pending = true;
    }
    if (WaitForSingleObject(h.Overlapped.hEvent, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
        return ReadResult::Waiting;
    }
    h.Pending = false;
    DWORD got = 0;
    if (!GetOverlappedResult(h.Pipe, &h.Overlapped, &got, FALSE) &&
        GetLastError() != ERROR_MORE_DATA) {
        // ERROR_BROKEN_PIPE: the child's end is closed, so the child has ended.
        CloseHandle(h.Pipe);
        h.Pipe = INVALID_HANDLE_VALUE;
        return ReadResult::Closed;
    }
    bytes.append(h.Buffer, got);
    return ReadResult::Data;
}

void PlatformChildProcess::Kill() {
    Handles& h = *_handles;
    if (h.Process != nullptr && !h.Reaped && WaitForSingleObject(h.Process, 0) == WAIT_TIMEOUT) {
        h.Killed = true;
        TerminateProcess(h.Process, 1);
    }
}

PlatformChildProcess::Ending PlatformChildProcess::Wait() {
    Handles& h = *_handles;
    if (h.Reaped || h.Process == nullptr) return h.End;
    WaitForSingleObject(h.Process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(h.Process, &code);
    h.Reaped = true;
    h.End.Code = static_cast<int>(code);
    h.End.Exited = !h.Killed && code < 0xC0000000 && code != 3;
    h.End.Cause = h.Killed ? "killed" : ExitCause(code);
    return h.End;
}

PlatformChildProcess::~PlatformChildProcess() {
    Kill();
    Wait();
    Handles& h = *_handles;
    if (h.Pipe != INVALID_HANDLE_VALUE) {
        CancelIo(h.Pipe);
        if (h.Pending) {
            DWORD got = 0;
            GetOverlappedResult(h.Pipe, &h.Overlapped, &got, TRUE);
        }
        CloseHandle(h.Pipe);
    }
    if (h.Overlapped.hEvent != nullptr) CloseHandle(h.Overlapped.hEvent);
    if (h.Process != nullptr) CloseHandle(h.Process);
    if (h.Job != nullptr) CloseHandle(h.Job);
    if (_shared != nullptr) UnmapViewOfFile(_shared);
}
