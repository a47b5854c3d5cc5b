#include <windows.h>

#include "platform/platform_file.h"
#include "platform/platform_text_utf.h"

bool PlatformFile::AppendText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileW(PlatformTextUtf::Utf8ToWide(path).c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}
