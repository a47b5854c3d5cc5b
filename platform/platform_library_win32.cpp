#include <windows.h>

#include <string>

#include "platform/platform_library.h"
#include "platform/platform_text_utf.h"

namespace {

// The system's text for `code`; its "%1" placeholder stands for the library's path.
std::string SystemMessage(DWORD code, const std::string& path) {
    wchar_t* buffer = nullptr;
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    std::string message = PlatformTextUtf::WideToUtf8(text);
    for (size_t at; (at = message.find("%1")) != std::string::npos;) message.replace(at, 2, path);
    if (message.empty()) message = "the loader gave no reason";
    return message + " (error " + std::to_string(code) + ")";
}

}  // namespace

void* PlatformLibrary::Open(const std::string& path, std::string& error) {
    // Dependencies of the library are looked for beside it first, as for a plug-in in its folder.
    HMODULE library = LoadLibraryExW(PlatformTextUtf::Utf8ToWide(path).c_str(), nullptr,
                                     LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) error = SystemMessage(GetLastError(), path);
    return reinterpret_cast<void*>(library);
}

void* PlatformLibrary::FindExport(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PlatformLibrary::Close(void* library) {
    if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}
