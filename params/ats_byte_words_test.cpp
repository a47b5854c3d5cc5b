#include "params/ats_byte_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// The first of `set` at or after `start`, one byte at a time.
size_t FirstOfByBytes(const std::string& text, size_t start, const std::string& set) {
    const size_t found = text.find_first_of(set, start);
    return found == std::string::npos ? text.size() : found;
}

// Texts of every length around one, two and three words, the searched characters at random
// places (or nowhere), searched from every start: the word steps, the last overlapping word and
// the byte-by-byte end must all find what a plain search finds.
TEST(AtsByteWordsTest, FirstOfFindsWhatAPlainSearchFinds) {
    std::mt19937 random(7);
    const std::string alphabet = "ab =#;|\t\r\n\x80\xE3\xFF";
    for (size_t length = 0; length <= 26; ++length) {
        for (int trial = 0; trial < 40; ++trial) {
            std::string text;
            for (size_t i = 0; i < length; ++i) {
                // Mostly plain letters, so that most words hold no match.
                text += random() % 4 == 0 ? alphabet[random() % alphabet.size()] : 'a';
            }
            for (size_t start = 0; start <= length; ++start) {
                EXPECT_EQ((AtsByteWords::FirstOf<'=', '#', '|', ';'>(text, start)),
                          FirstOfByBytes(text, start, "=#|;"))
                    << '"' << text << "\" from " << start;
                EXPECT_EQ((AtsByteWords::FirstOf<'\n', '\r'>(text, start)),
                          FirstOfByBytes(text, start, "\n\r"))
                    << '"' << text << "\" from " << start;
            }
        }
    }
}

// Every byte value in every place of a word: A to Z (and nothing else) lower-cased, whatever the
// bytes beside it are; HasAny sees a character in every place and nothing that is not it.
TEST(AtsByteWordsTest, EveryByteInEveryPlace) {
    const char neighbours[] = {'\0', 'A', 'Z', '@', '[', '\x80', '\xC1', '\xDA', '\xFF'};
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const char lowered = value >= 'A' && value <= 'Z' ? static_cast<char>(value + 32) : c;
        for (size_t place = 0; place < 8; ++place) {
            for (char neighbour : neighbours) {
                char bytes[8];
                std::fill(bytes, bytes + 8, neighbour);
                bytes[place] = c;
                char out[8];
                AtsByteWords::Store(out, AtsByteWords::LowerCased(AtsByteWords::Load(bytes)));
                for (size_t i = 0; i < 8; ++i) {
                    const char n = neighbour;
                    const char expected =
                        i == place ? lowered
                                   : (n >= 'A' && n <= 'Z' ? static_cast<char>(n + 32) : n);
                    ASSERT_EQ(out[i], expected) << value << " at " << place << " beside "
                                                << static_cast<int>(static_cast<unsigned char>(n));
                }
                const bool blankOrTab =
                    c == ' ' || c == '\t' || neighbour == ' ' || neighbour == '\t';
                const bool found = AtsByteWords::HasAny<' ', '\t'>(AtsByteWords::Load(bytes)) != 0;
                ASSERT_EQ(found, blankOrTab) << value << " at " << place;
            }
        }
    }
}

}  // namespace
