#include <windows.h>

#include "platform/platform_profile.h"

size_t PlatformProfile::ModuleFileName(const void* module, char* buffer, size_t size) {
    if (size == 0) return 0;
    DWORD n = GetModuleFileNameA(static_cast<HMODULE>(const_cast<void*>(module)), buffer,
                                 static_cast<DWORD>(size));
    // Older systems leave a cut path unterminated; the last byte is ours either way.
    if (n >= size) n = static_cast<DWORD>(size - 1);
    buffer[n] = '\0';
    return n;
}

bool PlatformProfile::EntryExists(const char* path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

int32_t PlatformProfile::ReadInt(const char* section, const char* key, int32_t defaultValue,
                                 const char* path) {
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

bool PlatformProfile::WriteString(const char* section, const char* key, const char* value,
                                  const char* path) {
    return WritePrivateProfileStringA(section, key, value, path) != FALSE;
}
