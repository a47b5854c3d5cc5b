// StrayCharacters: characters a Japanese input method slips into a settings line that look like
// (or are invisible beside) the ASCII the plug-ins read: the full-width space U+3000, the
// no-break space U+00A0, the invisible U+FEFF and U+200B, and the full-width forms of letters,
// digits and signs U+FF01 to U+FF5E (such as '＝'). The plug-ins take none of them for what
// they look like, so a key holding one is a key nobody reads.
//
// Clean() sets them aside (spaces and invisible characters dropped, full-width forms made
// normal) and says, in words an author can follow, what to change. Used by the settings checks
// for keys, section lines and values. Pure functions; any thread.
#pragma once

#include <string>

class StrayCharacters {
  public:
    struct Cleaned {
        std::string Text;  // `text` without them
        std::string Fix;   // "replace the full-width space U+3000 after 'RedLamp' with a normal
                           // one"; empty when `text` holds none
    };

    static Cleaned Clean(const std::string& text);

    StrayCharacters() = delete;
};
