// ShiftJisText: the bytes of a line in a settings file that Japanese editors saved in Shift_JIS,
// seen two ways: as the author wrote it (decoded as Shift_JIS, code page 932) and as a reader
// that takes the bytes for UTF-8 sees it (Miravel without a header line naming the character
// set): every byte that is no UTF-8 is a '?' there, and a second byte of a Shift_JIS character
// can be '\' or '|', which that reader takes for a path separator or a comment mark.
//
// Used by SettingsFile for every line of a file that is not valid UTF-8. Pure functions on the
// bytes given; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class ShiftJisText {
  public:
    // Whether `bytes` are well-formed UTF-8 (no stray continuation byte, no truncated sequence,
    // no overlong form, no surrogate).
    static bool IsUtf8(std::string_view bytes);

    // The position of the first byte of `bytes` that does not belong to well-formed UTF-8, or
    // npos when there is none.
    static size_t FirstNonUtf8(std::string_view bytes);

    // `bytes` decoded as Shift_JIS, or nothing when they are not Shift_JIS either.
    static std::optional<std::string> Decode(std::string_view bytes);

    // `bytes` as the plug-in's UTF-8 reader takes them, each replacement character it makes of
    // what is no UTF-8 shown as '?'.
    static std::string AsUtf8Reads(std::string_view bytes);

    // The Shift_JIS character (as UTF-8) whose second byte stands at `at` in `bytes`, or empty
    // when the byte there begins a character of its own.
    static std::string CharacterEndingAt(std::string_view bytes, size_t at);

    // `bytes` as a person can read them: UTF-8 as they are, else Shift_JIS where they are that;
    // whatever no reader can decode (and any replacement character U+FFFD already in them) is
    // shown as '?'. For lines a plug-in writes, which can quote its settings' raw bytes.
    static std::string Readable(std::string_view bytes);

    ShiftJisText() = delete;
};
