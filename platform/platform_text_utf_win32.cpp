/*
 * Converts text between UTF-8 and UTF-16 through the Win32 API, and builds readable messages for
 * system error codes on top of that. Both conversions call the API twice, first for the length and
 * then to fill a string of that size.
 */
#include <windows.h>

#include "platform/platform_text_utf.h"

std::wstring PlatformTextUtf::Utf8ToWide(const std::string& text) {
    // The API treats a length of zero as an error, so empty text is answered before the call.
    if (text.empty()) return std::wstring();
    // With an explicit length no terminator is counted, and zero characters inside the text are
    // converted too.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), n);
    return result;
}

std::string PlatformTextUtf::WideToUtf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string result(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), n,
                        nullptr, nullptr);
    return result;
}

std::string PlatformTextUtf::SystemMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own memory in buffer, hence the
    // cast; the text is copied before LocalFree releases it.
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    std::string message = WideToUtf8(text);
    // An unknown code leaves no text, yet its number still appears in the message.
    if (message.empty()) message = "the system gave no reason";
    return message + " (error " + std::to_string(code) + ")";
}
