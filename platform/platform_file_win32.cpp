/*
 * Converts each path to wide characters, opens a handle, does the work and closes the handle
 * before returning on every route. Failures to read are put into words by SystemMessage, while
 * AppendText and FileExists report only true or false. The blanks and dots at the end of a path
 * are left to Windows.
 */
#include <windows.h>

#include "platform/platform_file.h"
#include "platform/platform_text_utf.h"

namespace {

std::string SystemMessage(DWORD error, const std::string& path) {
    wchar_t* text = nullptr;
    // With the allocate flag the system creates the buffer and stores its address in `text`, hence
    // the cast of a pointer to the pointer. The buffer must go back through LocalFree.
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
    if (text != nullptr) LocalFree(text);
    // System messages usually end in a full stop and a line break, which would split the line
    // before the path: "Access is denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    std::string utf8 = PlatformTextUtf::WideToUtf8(message);
    // An error without a system text still gets its number, as in "System error 5".
    if (utf8.empty()) utf8 = "System error " + std::to_string(error);
    return utf8 + ": " + path;
}

}  // namespace

bool PlatformFile::AppendText(const std::string& path, const std::string& text) {
    // Append access without general write access makes the system put the data at the end of the
    // file, wherever other writers have moved it.
    HANDLE file = CreateFileW(PlatformTextUtf::Utf8ToWide(path).c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}

bool PlatformFile::FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesW(PlatformTextUtf::Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

PlatformFile::ReadResult PlatformFile::ReadAllShared(const std::string& path) {
    ReadResult result;
    HANDLE file = CreateFileW(PlatformTextUtf::Utf8ToWide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        result.ErrorMessage = SystemMessage(GetLastError(), path);
        return result;
    }
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            // The message is built before CloseHandle, which could replace the last error.
            result.ErrorMessage = SystemMessage(GetLastError(), path);
            result.Bytes.clear();
            CloseHandle(file);
            return result;
        }
        // A successful read of 0 bytes is the end of the file.
        if (n == 0) break;
        result.Bytes.append(buffer, n);
    }
    CloseHandle(file);
    result.Ok = true;
    return result;
}
