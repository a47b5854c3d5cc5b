// Messages: every text atshost writes for a person, in the language they read.
//
// A text is looked up by its key in the catalogue (catalogue.h) and its named fields are filled
// in: Messages::Text("samples.wrote", {{"path", path}}) gives "wrote C:\\v\\Korvane.ini" in
// English and "C:\\v\\Korvane.ini を書き出しました" in Japanese. Field values are put in as they
// are: paths, numbers, call names and the plug-in's own log lines stay the same in every
// language.
//
// The language is one for the whole process: HostCommand::Run chooses it for each command line
// (--lang, ATSHOST_LANG, then the system's display language; English otherwise) and tests choose
// it with a Scope. Not meant to be changed while another thread writes texts.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

enum class MessageLanguage {
    English,
    Japanese,
    // Every text in the English wording between ⟦ and ⟧, and each value put into it as
    // ⟨name:value⟩, so that a test can tell the lines made from the catalogue from those written
    // around it, and text put in from outside the catalogue from paths and quoted lines.
    Pseudo,
};

struct MessageField {
    const char* Name;
    std::string Value;
};

class Messages {
  public:
    // The text of `key` in the current language, each "{name}" replaced by the value of the
    // field of that name ("{{" and "}}" give braces). A key missing from the catalogue, or a
    // field the caller did not give, shows as "{?key}" or "{?name}" rather than failing: the
    // catalogue tests find them.
    static std::string Text(const char* key, std::initializer_list<MessageField> fields = {});

    static MessageLanguage Current();
    static void Use(MessageLanguage language);

    // "en" or "ja" (letter case ignored; "pseudo" for tests), or nothing.
    static std::optional<MessageLanguage> Parse(const std::string& name);

    // The language a user of this system expects without --lang: ATSHOST_LANG when it names one
    // ("en", "ja"), else the system's display language (a name that begins with "ja" is Japanese),
    // else English.
    static MessageLanguage FromEnvironment();

    // Chooses a language for as long as it lives, then gives back the one before.
    class Scope {
      public:
        explicit Scope(MessageLanguage language) : _before(Current()) { Use(language); }
        ~Scope() { Use(_before); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        MessageLanguage _before;
    };

    Messages() = delete;
};
