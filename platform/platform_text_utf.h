// Conversions between the program's UTF-8 text and the wide-character (UTF-16) strings of the
// Win32 API. Windows only; invalid sequences become U+FFFD. Pure functions, any thread.
#pragma once

#if defined(_WIN32)
#include <string>

class PlatformTextUtf {
  public:
    static std::wstring Utf8ToWide(const std::string& text);
    static std::string WideToUtf8(const std::wstring& text);

    PlatformTextUtf() = delete;
};
#endif
