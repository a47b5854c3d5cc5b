/*
 * Hands profile reads, writes and the existence check to the wide Windows functions, after
 * widening the UTF-8 arguments so that paths outside the ANSI code page work; Windows itself does
 * the parsing and editing.
 */
#include <windows.h>

#include <string>

#include "platform/platform_module.h"
#include "platform/platform_profile.h"
#include "platform/platform_text_utf.h"

namespace {

std::wstring Wide(const char* text) {
    return PlatformTextUtf::Utf8ToWide(text);
}

}  // namespace

std::string PlatformProfile::ModuleFileName(const void* module) {
    return PlatformModule::PathOf(module);
}

bool PlatformProfile::EntryExists(const char* path) {
    WIN32_FIND_DATAW found;
    // Matches folders as well as files; a search that succeeds holds a handle that must be closed.
    HANDLE search = FindFirstFileW(Wide(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

int32_t PlatformProfile::ReadInt(const char* section, const char* key, int32_t defaultValue,
                                 const char* path) {
    // The call returns an unsigned value; the cast turns 4294967295 into -1.
    return static_cast<int32_t>(GetPrivateProfileIntW(Wide(section).c_str(), Wide(key).c_str(),
                                                      defaultValue, Wide(path).c_str()));
}

bool PlatformProfile::WriteString(const char* section, const char* key, const char* value,
                                  const char* path) {
    return WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(value).c_str(),
                                      Wide(path).c_str()) != FALSE;
}
