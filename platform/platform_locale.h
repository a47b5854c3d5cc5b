// The language the user reads: the one their system is set to show.
//
// Any thread; reads the system's setting afresh on every call and keeps nothing.
#pragma once

#include <string>

class PlatformLocale {
  public:
    // The user's display language as a locale name ("ja-JP", "en-US" on Windows, from
    // GetUserDefaultUILanguage; "ja_JP.UTF-8" elsewhere, from the first of LC_ALL, LC_MESSAGES
    // and LANG that is set and not empty), or "" when the system names none.
    static std::string UserLanguage();

    PlatformLocale() = delete;
};
