#include <windows.h>

#include "platform/platform_locale.h"
#include "platform/platform_text_utf.h"

std::string PlatformLocale::UserLanguage() {
    // The language of the user's menus and dialogs, which is what they chose to read; the
    // formats of the user locale (dates, numbers) may well differ from it.
    const LANGID language = GetUserDefaultUILanguage();
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return PRIMARYLANGID(language) == LANG_JAPANESE ? "ja" : "";
    }
    return PlatformTextUtf::WideToUtf8(name);
}
