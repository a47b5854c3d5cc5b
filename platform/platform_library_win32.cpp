#include <windows.h>

#include <string>

#include "platform/platform_library.h"
#include "platform/platform_text_utf.h"

namespace {

// The system's text for `code`; its "%1" placeholder stands for the library's path.
std::string SystemMessage(DWORD code, const std::string& path) {
    std::string message = PlatformTextUtf::SystemMessage(code);
    for (size_t at; (at = message.find("%1")) != std::string::npos;) message.replace(at, 2, path);
    return message;
}

}  // namespace

void* PlatformLibrary::Open(const std::string& path, std::string& error) {
    // Dependencies of the library are looked for beside it first, as for a plug-in in its folder.
    HMODULE library = LoadLibraryExW(PlatformTextUtf::Utf8ToWide(path).c_str(), nullptr,
                                     LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) error = SystemMessage(GetLastError(), path);
    return reinterpret_cast<void*>(library);
}

void* PlatformLibrary::OpenApart(const std::string& path, std::string& error) {
    // Each DLL has its own export table: GetProcAddress on its handle finds only its own names.
    return Open(path, error);
}

void* PlatformLibrary::FindExport(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PlatformLibrary::Close(void* library) {
    if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}
