// Conversions between the program's UTF-8 text and the wide-character (UTF-16) strings of the
// Win32 API. Windows only; invalid sequences become U+FFFD. Pure functions, any thread.
#pragma once

#if defined(_WIN32)
#include <string>

class PlatformTextUtf {
  public:
    static std::wstring Utf8ToWide(const std::string& text);
    static std::string WideToUtf8(const std::wstring& text);

    // The system's text for the error `code` (GetLastError), without its line end and final full
    // stop, followed by " (error CODE)"; its "%1" placeholders are left as they are.
    static std::string SystemMessage(unsigned long code);

    PlatformTextUtf() = delete;
};
#endif
