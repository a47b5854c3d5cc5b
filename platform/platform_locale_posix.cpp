#include <stdlib.h>

#include "platform/platform_locale.h"

std::string PlatformLocale::UserLanguage() {
    // The order in which the C library itself looks for the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "";
}
