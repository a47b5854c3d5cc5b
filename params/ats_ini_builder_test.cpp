#include "params/ats_ini_builder.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "params/ats_ini.h"
#include "params/ats_parser.h"
#include "runtime/ats_errors.h"

namespace {

using Pairs = std::vector<AtsIni::Section::Pair>;

// A key line goes into the document straight from the text (the key lower-cased and its blanks
// dropped as it is stored, a word at a time), any other line through the line preparation; both
// must give what the one rule set gives. Lines of every length up to three words, made of the
// characters that rule treats apart, each parsed as the one line of a section and compared with
// its prepared form: a pair (key lower-cased, value), a header, nothing, or a malformed line.
TEST(AtsIniBuilderTest, KeyLinesGiveWhatTheirPreparedFormSays) {
    std::mt19937 random(11);
    const std::vector<std::string> pieces = {"a", "Q", "z", "Z",        "@",
                                             "[", "]", " ", "\t",       "=",
                                             "#", ";", "|", "\xC3\x89", "\xE3\x80\x80",
                                             "K"};
    for (int trial = 0; trial < 20000; ++trial) {
        std::string line;
        const size_t length = random() % 26;
        while (line.size() < length) {
            // Mostly letters, so that long keys and values occur; `=` often enough.
            const size_t pick = random() % 8;
            line += pick < 5    ? pieces[random() % 4 + (pick == 4 ? 12 : 0)]
                    : pick == 5 ? "="
                                : pieces[random() % pieces.size()];
        }
        std::vector<std::string> prepared;
        AtsParser::Parse(line, [&](std::string_view p) { prepared.emplace_back(p); });
        const std::string body = "[s]\n" + line + "\n";
        if (prepared.empty()) {
            EXPECT_EQ(AtsParser::ParseIni(std::string_view(body))["s"].GetPairArray(), Pairs{})
                << line;
            continue;
        }
        const std::string& p = prepared[0];
        if (p[0] == '[') {
            const std::string name = AtsParser::SectionNameOf(p);
            if (name == "s") {
                EXPECT_THROW(AtsParser::ParseIni(std::string_view(body)), AtsInputError) << line;
            } else {
                EXPECT_EQ(AtsParser::ParseIni(std::string_view(body)).SectionDictionary().Size(),
                          name.empty() ? 1u : 2u)
                    << line;
            }
            continue;
        }
        const size_t equals = p.find('=');
        if (equals == std::string::npos) {
            EXPECT_THROW(AtsParser::ParseIni(std::string_view(body)), AtsInputError) << line;
            continue;
        }
        const Pairs expected = {{AtsParser::ToLower(p.substr(0, equals)), p.substr(equals + 1)}};
        EXPECT_EQ(AtsParser::ParseIni(std::string_view(body))["s"].GetPairArray(), expected)
            << line;
    }
}

// Keys that differ only in letter case or in blanks, on either side of an eight-byte word, are
// the same key: the second one fails, naming its line and the stored key.
TEST(AtsIniBuilderTest, KeysEqualButForCaseOrBlanksAreRepeatedAtEveryLength) {
    for (size_t length = 1; length <= 20; ++length) {
        std::string key;
        for (size_t i = 0; i < length; ++i) key += static_cast<char>('a' + i % 26);
        std::string written = key;
        for (char& c : written) c = static_cast<char>(c - 32);  // all capitals
        const size_t blank = length / 2;
        written.insert(blank, " \t ");
        const std::string body = "[s]\n" + key + "=1\n\n " + written + " = 2\n";
        try {
            AtsParser::ParseIni(std::string_view(body), "f.txt");
            ADD_FAILURE() << written << ": no error";
        } catch (const AtsInputError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "f.txt:4: The key '" + key + "' appears more than once in section '[s]'.");
        }
    }
}

// The keys and values view one buffer of the document: a section copied out of it keeps them
// after the document and its source text are gone; a section made from pairs copies their texts.
TEST(AtsIniBuilderTest, SectionsKeepTheirTextAfterTheDocumentAndTheSourceAreGone) {
    std::optional<AtsIni::Section> kept;
    {
        std::string body = "[Power]\nVolume = a value longer than any short string holds\nX=1\n";
        AtsIni ini = AtsParser::ParseIni(std::string_view(body), "n.txt");
        kept = ini["power"];
        body.assign(body.size(), 'x');
    }
    const AtsIni::Section copy = *kept;
    kept.reset();
    EXPECT_EQ(copy["VOLUME"], "a value longer than any short string holds");
    EXPECT_EQ(copy.LineOf("x"), 3u);
    EXPECT_EQ(copy.GetPairArray(),
              (Pairs{{"volume", "a value longer than any short string holds"}, {"x", "1"}}));

    std::optional<AtsIni::Section> made;
    {
        AtsOrderedMap<std::string> pairs;
        pairs.Add("k", "another value longer than any short string holds");
        pairs.Add("", "");
        made.emplace("Made", pairs, "m.txt");
    }
    EXPECT_EQ(made->Name(), "made");
    EXPECT_EQ((*made)["K"], "another value longer than any short string holds");
    EXPECT_EQ((*made)[""], "");
}

// The builder is sized for one body: key parts (as written, blanks included) and values adding up
// to exactly its length fit, one byte more is refused rather than moving the text the pairs view.
TEST(AtsIniBuilderTest, PairsUpToTheBodysLengthAndNoMore) {
    AtsIniBuilder exact(std::string_view("[s]\nab=cd\n"), "f.txt");  // 10 bytes
    exact.OpenSection("[s]", 1);
    exact.AddPair("ab", "cd", 2);
    exact.AddPair("e f", "ghi", 3);  // "e f" + "ghi": 10 of 10
    AtsIni ini = exact.Finish();
    EXPECT_EQ(ini["s"].GetPairArray(), (Pairs{{"ab", "cd"}, {"ef", "ghi"}}));

    AtsIniBuilder over(std::string_view("[s]\nab=c\n"), "f.txt");  // 9 bytes
    over.OpenSection("[s]", 1);
    over.AddPair("abcd", "efgh", 2);  // 8 of 9
    EXPECT_THROW(over.AddPair("i", "j", 3), AtsInvalidArgumentError);
}

}  // namespace
