// Decoding of file bytes into the program's UTF-8 text: the Unicode forms with their byte order
// marks, and the character sets that settings files name by their registered names.
//
// One table of recognised names serves both builds; names match without regard to ASCII letter
// case and otherwise exactly (no blanks trimmed). The Unicode forms, US-ASCII and ISO-8859-1 are
// decoded here on every build; the other character sets go to the OS: Windows code pages through
// MultiByteToWideChar, iconv on POSIX (where the Windows code page 932 is iconv's CP932, and so
// on). Bytes that are not valid in the character set become U+FFFD; decoding never fails.
//
// Pure functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class PlatformTextDecoder {
  public:
    enum class Form { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Ascii, Latin1, CodePage };

    // One character set: the form of its bytes and, for Form::CodePage, the Windows code page
    // and the iconv name of the same set. Entries live in a static table for the whole process.
    struct Encoding {
        const char* Name;
        Form Kind;
        uint32_t CodePage;
        const char* IconvName;
    };

    // The table entry for `name`, or nullptr when the name is not recognised.
    static const Encoding* FindEncoding(std::string_view name);

    // UTF-8, for files without a mark or header naming another set.
    static const Encoding& Utf8();

    // The encoding a byte order mark at the start of `bytes` announces (nullptr when none), and
    // the mark's length in `markLength` (0 when none).
    static const Encoding* DetectByteOrderMark(std::string_view bytes, size_t& markLength);

    // `bytes` (without any byte order mark) decoded in `encoding`, as UTF-8.
    static std::string Decode(std::string_view bytes, const Encoding& encoding);

    PlatformTextDecoder() = delete;

  private:
    // The OS's conversion of a code page to UTF-8; the per-build part.
    static std::string DecodeCodePage(std::string_view bytes, const Encoding& encoding);
};
