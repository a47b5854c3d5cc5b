#include "tests/debug_channel_listener.h"

#if defined(_WIN32)

#include <windows.h>

#include <cstring>

namespace {

constexpr DWORD BufferSize = 4096;

}  // namespace

DebugChannelListener::DebugChannelListener() {
    _buffer = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, BufferSize,
                                 L"DBWIN_BUFFER");
    if (_buffer != nullptr) _view = MapViewOfFile(_buffer, FILE_MAP_READ, 0, 0, BufferSize);
    _bufferReady = CreateEventW(nullptr, FALSE, TRUE, L"DBWIN_BUFFER_READY");
    _dataReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    _listening = _view != nullptr && _bufferReady != nullptr && _dataReady != nullptr;
    if (_listening) _thread = std::thread([this] { Listen(); });
}

DebugChannelListener::~DebugChannelListener() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_view != nullptr) UnmapViewOfFile(_view);
    for (void* handle : {_buffer, _bufferReady, _dataReady}) {
        if (handle != nullptr) CloseHandle(handle);
    }
}

void DebugChannelListener::Listen() {
    const DWORD self = GetCurrentProcessId();
    while (!_stop) {
        if (WaitForSingleObject(_dataReady, 50) != WAIT_OBJECT_0) continue;
        DWORD pid = 0;
        std::memcpy(&pid, _view, sizeof pid);
        const char* text = static_cast<const char*>(_view) + sizeof pid;
        std::string message(text, strnlen(text, BufferSize - sizeof pid));
        SetEvent(_bufferReady);
        if (pid != self) continue;
        std::lock_guard<std::mutex> lock(_mutex);
        _messages.push_back(std::move(message));
        _received.notify_all();
    }
}

bool DebugChannelListener::WaitFor(const std::string& part, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _received.wait_for(lock, timeout, [&] {
        for (const std::string& message : _messages) {
            if (message.find(part) != std::string::npos) return true;
        }
        return false;
    });
}

std::vector<std::string> DebugChannelListener::Messages() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _messages;
}

#endif
