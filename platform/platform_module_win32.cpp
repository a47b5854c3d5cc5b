#include <windows.h>

#include <string>

#include "platform/platform_module.h"
#include "platform/platform_text_utf.h"

namespace {

// The module's path in the wide form; the buffer grows until the whole path fits (up to the
// longest path the system gives, 32,767 characters), so a deep folder is never cut short.
std::wstring ModuleFileName(HMODULE module) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::wstring();
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        if (buffer.size() > 32768) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

std::string DirectoryOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

std::string PlatformModule::OwnModulePath() {
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&PlatformModule::OwnModulePath), &module);
    return PlatformTextUtf::WideToUtf8(ModuleFileName(module));
}

std::string PlatformModule::PathOf(const void* module) {
    return PlatformTextUtf::WideToUtf8(
        ModuleFileName(static_cast<HMODULE>(const_cast<void*>(module))));
}

std::string PlatformModule::HostExecutablePath() {
    return PlatformTextUtf::WideToUtf8(ModuleFileName(nullptr));
}

std::string PlatformModule::HostExecutableDirectory() {
    return DirectoryOf(HostExecutablePath());
}
