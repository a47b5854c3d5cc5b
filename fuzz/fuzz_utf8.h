// FuzzUtf8: the check that text handed on inside the program is well-formed UTF-8 (no stray
// continuation bytes, no truncated or overlong sequences, no surrogates, nothing above U+10FFFF),
// as every decoder and reader promises. Pure function, any thread.
#pragma once

#include <string_view>

class FuzzUtf8 {
  public:
    static bool IsWellFormed(std::string_view text);

    FuzzUtf8() = delete;
};
