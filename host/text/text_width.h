// TextWidth: how many columns UTF-8 text takes on a terminal, where East Asian wide and
// full-width characters (kanji, kana, full-width punctuation) take two, and lines broken to a
// width in columns. For atshost's texts that line up in columns. Pure functions, any thread.
#pragma once

#include <cstddef>
#include <string>

class TextWidth {
  public:
    // The columns `text` takes: two for each wide character, none for combining marks and
    // variation selectors, one for every other character (a malformed byte counts as one).
    static size_t Columns(const std::string& text);

    // `text` padded with blanks on the right to `columns` columns (unchanged when wider).
    static std::string PadRight(const std::string& text, size_t columns);

    // `text` broken into lines of at most `width` columns (a longer word stays whole on its own
    // line); every line after the first starts with `indent` blanks, and the first continues at
    // the caller's column `indent`. Lines break at blanks, and between two wide characters
    // except before closing punctuation (、。）」) and after opening punctuation (（「), as
    // Japanese is broken.
    static std::string Wrap(const std::string& text, size_t indent, size_t width);

    TextWidth() = delete;
};
