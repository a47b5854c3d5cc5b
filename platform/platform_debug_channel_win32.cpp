#include <windows.h>

#include <cstring>

#include "platform/platform_debug_channel.h"
#include "platform/platform_text_utf.h"

namespace {

// The buffer OutputDebugString writes into: the writer's process id, then the text and its
// terminating zero.
constexpr DWORD BufferSize = 4096;

void Close(HANDLE& handle) {
    if (handle != nullptr) CloseHandle(handle);
    handle = nullptr;
}

// The text as written, in the system's ANSI code page, as UTF-8.
std::string FromAnsi(const char* text, size_t size) {
    if (size == 0) return std::string();
    const int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(size), nullptr, 0);
    if (n <= 0) return std::string(text, size);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(size), wide.data(), n);
    return PlatformTextUtf::WideToUtf8(wide);
}

}  // namespace

struct PlatformDebugChannel::Objects {
    HANDLE Buffer = nullptr;       // the mapping "DBWIN_BUFFER"
    const void* View = nullptr;    // its view, BufferSize bytes
    HANDLE BufferReady = nullptr;  // "DBWIN_BUFFER_READY": set by us, the writer may write
    HANDLE DataReady = nullptr;    // "DBWIN_DATA_READY": set by the writer, a message is there

    ~Objects() {
        if (View != nullptr) UnmapViewOfFile(View);
        Close(Buffer);
        Close(BufferReady);
        Close(DataReady);
    }
};

PlatformDebugChannel::PlatformDebugChannel() : _objects(std::make_unique<Objects>()) {
    Objects& o = *_objects;
    // Whoever made an object before us is listening already: sharing its objects would take
    // messages away from it, so we leave them to it.
    bool held = false;
    auto make = [this, &held](auto create) {
        SetLastError(ERROR_SUCCESS);
        HANDLE handle = create();
        const DWORD error = GetLastError();
        if (handle != nullptr && error == ERROR_ALREADY_EXISTS) held = true;
        if (handle == nullptr && _problem.empty()) _problem = PlatformTextUtf::SystemMessage(error);
        return handle;
    };
    o.Buffer = make([] {
        return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, BufferSize,
                                  L"DBWIN_BUFFER");
    });
    o.BufferReady = make([] { return CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY"); });
    o.DataReady = make([] { return CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY"); });
    if (held) {
        _objects.reset();
        _problem.clear();
        _state = State::HeldByAnother;
        return;
    }
    if (o.Buffer != nullptr) {
        o.View = MapViewOfFile(o.Buffer, FILE_MAP_READ, 0, 0, BufferSize);
        if (o.View == nullptr && _problem.empty()) {
            _problem = PlatformTextUtf::SystemMessage(GetLastError());
        }
    }
    if (o.View == nullptr || o.BufferReady == nullptr || o.DataReady == nullptr) {
        _objects.reset();
        return;
    }
    _state = State::Listening;
    SetEvent(o.BufferReady);  // the first writer may write
}

PlatformDebugChannel::~PlatformDebugChannel() = default;

std::optional<PlatformDebugChannel::Message> PlatformDebugChannel::Next(uint32_t milliseconds) {
    if (_state != State::Listening) return std::nullopt;
    if (WaitForSingleObject(_objects->DataReady, milliseconds) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    const char* bytes = static_cast<const char*>(_objects->View);
    Message message;
    DWORD id = 0;
    std::memcpy(&id, bytes, sizeof id);
    message.ProcessId = id;
    const char* text = bytes + sizeof id;
    const size_t size = strnlen(text, BufferSize - sizeof id);
    std::string copy(text, size);
    SetEvent(_objects->BufferReady);  // the next writer may write while we convert
    message.Text = FromAnsi(copy.data(), copy.size());
    return message;
}
