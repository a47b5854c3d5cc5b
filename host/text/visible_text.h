// VisibleText: text as it may go to a terminal and be read: what cannot be seen, or would act on
// the terminal instead of showing (an escape sequence, a carriage return, a bell), is written as
// <U+XXXX>, and a byte that is not part of UTF-8 as <0xNN>. Escaped are the control characters
// (C0 but TAB, DEL, C1), the byte order mark, the no-break space and the zero-width characters
// U+200B to U+200F; everything else, Japanese included, stays as it is.
//
// Used for file names, settings values, plug-in log lines and messages on standard output and
// standard error; files the run writes (the CSV) keep their text as written. Pure, any thread.
#pragma once

#include <string>
#include <string_view>

class VisibleText {
  public:
    // `text` escaped, a line break included: for one name or value inside a line.
    static std::string Of(std::string_view text);

    // A whole report: each line escaped, its LF line breaks kept.
    static std::string Lines(std::string_view text);

    VisibleText() = delete;
};
