#include "host/messages/messages.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/messages/catalogue.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_environment.h"
#include "platform/platform_folder.h"

namespace {

// The names of the fields of a template, each as often as it appears.
std::multiset<std::string> Fields(const std::string& pattern) {
    std::multiset<std::string> names;
    const std::string unescaped = std::regex_replace(pattern, std::regex("\\{\\{|\\}\\}"), "");
    const std::regex field("\\{([a-z_]+)\\}");
    for (auto it = std::sregex_iterator(unescaped.begin(), unescaped.end(), field);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

bool HasJapanese(const std::string& text) {
    // Kana, kanji and full-width forms all begin with one of these UTF-8 lead bytes.
    for (unsigned char c : text) {
        if (c >= 0xE3 && c <= 0xEF) return true;
    }
    return false;
}

TEST(CatalogueTest, EveryEntryHasBothLanguagesWithTheSameFields) {
    std::set<std::string> keys;
    for (const CatalogueEntry& entry : Catalogue::Entries()) {
        SCOPED_TRACE(entry.Key);
        EXPECT_TRUE(keys.insert(entry.Key).second) << "the key is in the catalogue twice";
        ASSERT_NE(entry.English, nullptr);
        ASSERT_NE(entry.Japanese, nullptr);
        EXPECT_STRNE(entry.English, "");
        EXPECT_STRNE(entry.Japanese, "");
        EXPECT_EQ(Fields(entry.English), Fields(entry.Japanese));
        // Braces stand only around field names.
        for (const char* text : {entry.English, entry.Japanese}) {
            const std::string bare =
                std::regex_replace(text, std::regex("\\{\\{|\\}\\}|\\{[a-z_]+\\}"), "");
            EXPECT_EQ(bare.find_first_of("{}"), std::string::npos) << text;
        }
    }
}

struct GlossaryTerm {
    std::string English;
    std::string Japanese;
    std::vector<std::string> Not;
};

// The rows of docs/glossary.md's table: "| English | Japanese | Not, Not |".
std::vector<GlossaryTerm> Glossary() {
    std::vector<GlossaryTerm> terms;
    const std::string text =
        PlatformFolder::ReadFile(HostTestPaths::Local(HOST_GLOSSARY)).value_or("");
    const std::regex row("^\\| ([a-zA-Z0-9 -]+) \\| ([^|]+) \\| ([^|]*)\\|$");
    size_t start = 0;
    for (size_t n = 0; n < 1000 && start < text.size(); ++n) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (!std::regex_match(line, m, row) || m[1] == "English") continue;
        GlossaryTerm term{m[1], std::regex_replace(std::string(m[2]), std::regex(" +$"), ""), {}};
        // The ruled-out words, separated by 、 (split by bytes: a character class would cut
        // the UTF-8 of the words themselves).
        std::string nots = m[3];
        for (size_t from = 0; from < nots.size();) {
            size_t comma = nots.find("、", from);
            if (comma == std::string::npos) comma = nots.size();
            std::string word = nots.substr(from, comma - from);
            word.erase(0, word.find_first_not_of(' '));
            word.erase(word.find_last_not_of(' ') + 1);
            if (!word.empty()) term.Not.push_back(word);
            from = comma + std::string("、").size();
        }
        terms.push_back(term);
    }
    return terms;
}

// The catalogue and the Japanese guide use the glossary's terms: an entry whose English names
// the term names the Japanese term, and no Japanese text uses a word the glossary rules out.
TEST(CatalogueTest, JapaneseUsesTheGlossarysTerms) {
    const std::vector<GlossaryTerm> terms = Glossary();
    ASSERT_GE(terms.size(), 20u) << "docs/glossary.md has no table of terms";
    const std::string guide =
        PlatformFolder::ReadFile(HostTestPaths::Local(HOST_JAPANESE_GUIDE)).value_or("");
    ASSERT_FALSE(guide.empty());
    for (const GlossaryTerm& term : terms) {
        SCOPED_TRACE(term.English);
        // A word of the text, not part of a scenario word such as "stop-signal".
        const std::regex english("(^|[^\\w-])" + term.English + "s?(?![\\w-])", std::regex::icase);
        for (const CatalogueEntry& entry : Catalogue::Entries()) {
            // Quoted text ('...') is the author's or the plug-in's, never translated.
            const std::string words = std::regex_replace(entry.English, std::regex("'[^']*'"), "");
            if (std::regex_search(words, english)) {
                EXPECT_NE(std::string(entry.Japanese).find(term.Japanese), std::string::npos)
                    << entry.Key << ": " << entry.Japanese;
            }
            for (const std::string& ruledOut : term.Not) {
                EXPECT_EQ(std::string(entry.Japanese).find(ruledOut), std::string::npos)
                    << entry.Key << ": " << entry.Japanese;
            }
        }
        for (const std::string& ruledOut : term.Not) {
            EXPECT_EQ(guide.find(ruledOut), std::string::npos)
                << "the Japanese guide: " << ruledOut;
        }
    }
}

TEST(CatalogueTest, JapaneseIsWrittenInJapaneseWithPoliteSentences) {
    for (const CatalogueEntry& entry : Catalogue::Entries()) {
        SCOPED_TRACE(entry.Key);
        const std::string words =
            std::regex_replace(entry.English, std::regex("\\{[a-z_]+\\}|'[^']*'"), "");
        // An entry with words of its own (not only fields, names and punctuation).
        if (std::regex_search(words, std::regex("[a-z]{3,} [a-z]{2,}"))) {
            EXPECT_TRUE(HasJapanese(entry.Japanese)) << entry.Japanese;
        }
        // Every sentence that ends in 。 ends politely: です, ます, ません, ください, でした,
        // ました.
        const std::string japanese = entry.Japanese;
        for (size_t end = japanese.find("。"); end != std::string::npos;
             end = japanese.find("。", end + 1)) {
            const std::string before = japanese.substr(0, end);
            const bool polite = std::regex_search(before, std::regex("(す|ん|さい|した|\\})$"));
            EXPECT_TRUE(polite) << "not です・ます: " << japanese;
        }
    }
}

TEST(MessagesTest, FillsNamedFieldsInEitherOrder) {
    {
        Messages::Scope english(MessageLanguage::English);
        EXPECT_EQ(Messages::Text("samples.wrote", {{"path", "a/b.txt"}}), "wrote a/b.txt");
        EXPECT_EQ(Messages::Text("usage.did_you_mean", {{"nearest", "run"}, {"problem", "P"}}),
                  "P; did you mean 'run'?");
    }
    Messages::Scope japanese(MessageLanguage::Japanese);
    EXPECT_EQ(Messages::Text("samples.wrote", {{"path", "a/b.txt"}}), "a/b.txt を書き出しました");
    // A value that looks like a field is put in as it is, not filled again.
    EXPECT_EQ(Messages::Text("samples.wrote", {{"path", "{path}"}}), "{path} を書き出しました");
}

TEST(MessagesTest, AMissingKeyOrFieldShowsRatherThanFails) {
    Messages::Scope english(MessageLanguage::English);
    EXPECT_EQ(Messages::Text("no.such.key"), "{?no.such.key}");
    EXPECT_EQ(Messages::Text("samples.wrote"), "wrote {?path}");
}

TEST(MessagesTest, ThePseudoLanguageMarksEveryText) {
    Messages::Scope pseudo(MessageLanguage::Pseudo);
    EXPECT_EQ(Messages::Text("samples.wrote", {{"path", "x"}}),
              "\u27e6wrote \u27e8path:x\u27e9\u27e7");
}

TEST(MessagesTest, ScopeGivesBackTheLanguageBefore) {
    Messages::Scope english(MessageLanguage::English);
    {
        Messages::Scope japanese(MessageLanguage::Japanese);
        EXPECT_EQ(Messages::Current(), MessageLanguage::Japanese);
    }
    EXPECT_EQ(Messages::Current(), MessageLanguage::English);
}

TEST(MessagesTest, ParsesTheLanguageNames) {
    const std::map<std::string, std::optional<MessageLanguage>> cases = {
        {"en", MessageLanguage::English},
        {"EN", MessageLanguage::English},
        {"ja", MessageLanguage::Japanese},
        {"Ja", MessageLanguage::Japanese},
        {"pseudo", MessageLanguage::Pseudo},
        {"", std::nullopt},
        {"jp", std::nullopt},
        {"ja_JP", std::nullopt},
        {"english", std::nullopt},
        {"e", std::nullopt},
    };
    for (const auto& [name, language] : cases) EXPECT_EQ(Messages::Parse(name), language) << name;
}

// Sets environment variables for as long as it lives and then restores them.
class EnvironmentScope {
  public:
    explicit EnvironmentScope(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            _before[name] = PlatformEnvironment::GetVariable(name);
            PlatformEnvironment::SetVariable(name, value);
        }
    }
    ~EnvironmentScope() {
        for (const auto& [name, value] : _before) PlatformEnvironment::SetVariable(name, value);
    }

  private:
    std::map<std::string, std::optional<std::string>> _before;
};

TEST(MessagesTest, ATSHOST_LANGChoosesOverTheSystem) {
    for (const auto& [value, language] : std::map<std::string, MessageLanguage>{
             {"ja", MessageLanguage::Japanese}, {"en", MessageLanguage::English}}) {
        EnvironmentScope env({{"ATSHOST_LANG", value},
                              {"LC_ALL", value == "ja" ? "C" : "ja_JP.UTF-8"},
                              {"LANG", value == "ja" ? "C" : "ja_JP.UTF-8"}});
        EXPECT_EQ(Messages::FromEnvironment(), language) << value;
    }
}

#ifndef _WIN32
// On POSIX the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty names the
// language. (Windows reads the user's display language instead; the Wine tests set it.)
TEST(MessagesTest, PosixLocaleVariablesInTheirOrder) {
    struct Case {
        std::optional<std::string> All, Messages, Lang;
        MessageLanguage Expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", MessageLanguage::Japanese},
        {std::nullopt, std::nullopt, "ja", MessageLanguage::Japanese},
        {std::nullopt, std::nullopt, "en_US.UTF-8", MessageLanguage::English},
        {std::nullopt, std::nullopt, std::nullopt, MessageLanguage::English},
        {std::nullopt, "ja_JP.UTF-8", "en_US.UTF-8", MessageLanguage::Japanese},
        {std::nullopt, "C", "ja_JP.UTF-8", MessageLanguage::English},
        {"C.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", MessageLanguage::English},
        {"ja_JP.eucJP", "C", "C", MessageLanguage::Japanese},
        {"", "", "ja_JP.UTF-8", MessageLanguage::Japanese},
        {std::nullopt, std::nullopt, "jam", MessageLanguage::Japanese},
        {std::nullopt, std::nullopt, "fr_FR.UTF-8", MessageLanguage::English},
    };
    for (const Case& c : cases) {
        EnvironmentScope env({{"ATSHOST_LANG", std::nullopt},
                              {"LC_ALL", c.All},
                              {"LC_MESSAGES", c.Messages},
                              {"LANG", c.Lang}});
        EXPECT_EQ(Messages::FromEnvironment(), c.Expected)
            << c.All.value_or("-") << " " << c.Messages.value_or("-") << " "
            << c.Lang.value_or("-");
    }
}
#endif

// A value of ATSHOST_LANG that names no language leaves the choice to the system.
TEST(MessagesTest, AnUnknownATSHOST_LANGIsIgnored) {
    EnvironmentScope env({{"ATSHOST_LANG", "fr"}, {"LC_ALL", "ja_JP.UTF-8"}});
#ifdef _WIN32
    EXPECT_EQ(Messages::FromEnvironment(), Messages::FromEnvironment());
#else
    EXPECT_EQ(Messages::FromEnvironment(), MessageLanguage::Japanese);
#endif
}

}  // namespace
