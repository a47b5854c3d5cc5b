/*
 * Turns a key and named values into a finished text: the entry is looked up, the wording for the
 * current language picked, and its pattern copied once from left to right with the values put in.
 * The language is one atomic that Use sets and Text reads on each call; FromEnvironment only
 * proposes a language and does not set it.
 */
#include "host/messages/messages.h"

#include <atomic>
#include <cstring>

#include "host/messages/catalogue.h"
#include "platform/platform_environment.h"
#include "platform/platform_locale.h"

namespace {

std::atomic<MessageLanguage> g_language{MessageLanguage::English};

// Changes ASCII letters only, so the result does not depend on the C locale and UTF-8 bytes pass
// unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// `pattern` with its fields filled in from `fields`; with `marked`, each value as
// "⟨name:value⟩", so that a test sees what was put into a text and under which name.
std::string Fill(const char* pattern, std::initializer_list<MessageField> fields,
                 bool marked = false) {
    std::string out;
    const size_t length = std::strlen(pattern);
    for (size_t i = 0; i < length; ++i) {
        const char c = pattern[i];
        // Doubled braces must be tested before fields: "{{path}}" gives "{path}" and no lookup.
        if ((c == '{' || c == '}') && i + 1 < length && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        const char* close = c == '{' ? std::strchr(pattern + i, '}') : nullptr;
        // Ordinary characters, a single "}" and a "{" that is never closed are copied as they
        // stand.
        if (close == nullptr) {
            out += c;
            continue;
        }
        const std::string name(pattern + i + 1, close);
        const MessageField* field = nullptr;
        for (const MessageField& f : fields) {
            // The search does not stop at a match, so the last of two fields with the same name
            // wins.
            if (name == f.Name) field = &f;
        }
        if (field == nullptr) {
            out += "{?" + name + "}";
        } else if (marked) {
            out += "\u27e8" + name + ":" + field->Value + "\u27e9";
        } else {
            out += field->Value;
        }
        // Continues after the closing brace, so braces inside a value are never read as a field.
        i = static_cast<size_t>(close - pattern);
    }
    return out;
}

}  // namespace

std::string Messages::Text(const char* key, std::initializer_list<MessageField> fields) {
    const CatalogueEntry* entry = Catalogue::Find(key);
    if (entry == nullptr) return "{?" + std::string(key) + "}";
    switch (Current()) {
        case MessageLanguage::Japanese:
            return Fill(entry->Japanese, fields);
        case MessageLanguage::Pseudo:
            return "\u27e6" + Fill(entry->English, fields, true) + "\u27e7";
        case MessageLanguage::English:
            break;
    }
    return Fill(entry->English, fields);
}

MessageLanguage Messages::Current() {
    return g_language.load();
}

void Messages::Use(MessageLanguage language) {
    g_language.store(language);
}

std::optional<MessageLanguage> Messages::Parse(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "en") return MessageLanguage::English;
    if (lower == "ja") return MessageLanguage::Japanese;
    if (lower == "pseudo") return MessageLanguage::Pseudo;
    return std::nullopt;
}

MessageLanguage Messages::FromEnvironment() {
    if (std::optional<std::string> chosen = PlatformEnvironment::GetVariable("ATSHOST_LANG")) {
        if (std::optional<MessageLanguage> language = Parse(*chosen)) return *language;
    }
    // rfind from position 0 can match only at the start: "ja_JP.UTF-8" counts as Japanese, and so
    // does "jam".
    return Lower(PlatformLocale::UserLanguage()).rfind("ja", 0) == 0 ? MessageLanguage::Japanese
                                                                     : MessageLanguage::English;
}
