/*
 * Turns full-width forms into plain ASCII, drops four kinds of unusual space or invisible
 * character, and words a description of each change. Clean splits the text into characters and
 * walks them once, growing the cleaned text and the list of fixes together. The cleaned text so
 * far also tells each message what the stray character stands after, so the order of the walk
 * matters.
 */
#include "host/text/stray_characters.h"

#include <cstdio>
#include <vector>

#include "host/messages/messages.h"

namespace {

// Keeps the original bytes beside the code, so that characters needing no change are copied
// exactly.
struct Character {
    char32_t Code;
    std::string Bytes;
};

// The characters of the UTF-8 `text` (a stray byte counts as a character of its own).
std::vector<Character> Characters(const std::string& text) {
    std::vector<Character> out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
        // A sequence cut off by the end of the text is taken byte by byte, so nothing is read past
        // the end.
        if (i + length > text.size()) length = 1;
        // The mask strips the length bits from the lead byte. For E3 80 80 the length is 3 and the
        // mask 0x0F, leaving 3; two shifts by 6 then give 0x3000.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back({code, text.substr(i, length)});
        i += length;
    }
    return out;
}

std::string CodePoint(char32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
    return buffer;
}

// The catalogue key of the name of a space or invisible character, or nullptr.
const char* SpaceName(char32_t code) {
    switch (code) {
        case 0x3000:
            return "stray.full_width_space";
        case 0x00A0:
            return "stray.no_break_space";
        case 0xFEFF:
            return "stray.invisible";
        case 0x200B:
            return "stray.zero_width_space";
        default:
            return nullptr;
    }
}

bool IsFullWidthForm(char32_t code) {
    // These codes run parallel to ASCII 0x21 to 0x7E. The full-width space, 0x3000, lies outside
    // and is handled by SpaceName.
    return code >= 0xFF01 && code <= 0xFF5E;
}

// "after 'RedLamp'", "before 'RedLamp'", or "" when the text holds nothing else to point at.
std::string Place(const std::string& before, const std::vector<Character>& characters,
                  size_t next) {
    // Text already passed is preferred; only at the start does the message point forward, leaving
    // out further stray spaces.
    if (!before.empty()) return Messages::Text("stray.after", {{"text", before}});
    std::string rest;
    for (size_t i = next; i < characters.size(); ++i) {
        if (SpaceName(characters[i].Code) == nullptr) rest += characters[i].Bytes;
    }
    return rest.empty() ? std::string() : Messages::Text("stray.before", {{"text", rest}});
}

}  // namespace

StrayCharacters::Cleaned StrayCharacters::Clean(const std::string& text) {
    const std::vector<Character> characters = Characters(text);
    Cleaned cleaned;
    std::vector<std::string> fixes;
    size_t i = 0;
    while (i < characters.size()) {
        const Character& c = characters[i];
        if (const char* name = SpaceName(c.Code)) {
            // Chooses the message only; in both cases nothing is added to cleaned.Text.
            const bool space = c.Code == 0x3000 || c.Code == 0x00A0;
            fixes.push_back(Messages::Text(space ? "stray.replace_space" : "stray.remove",
                                           {{"name", Messages::Text(name)},
                                            {"code", CodePoint(c.Code)},
                                            {"place", Place(cleaned.Text, characters, i + 1)}}));
            ++i;
            continue;
        }
        if (!IsFullWidthForm(c.Code)) {
            cleaned.Text += c.Bytes;
            ++i;
            continue;
        }
        // A run of full-width forms, named as one.
        const std::string before = cleaned.Text;
        std::string wide;
        std::string normal;
        const char32_t first = c.Code;
        while (i < characters.size() && IsFullWidthForm(characters[i].Code)) {
            wide += characters[i].Bytes;
            // U+FF21 becomes 0x41, 'A'; the range check in the loop keeps the result within ASCII.
            normal += static_cast<char>(characters[i].Code - 0xFF01 + 0x21);
            ++i;
        }
        // `before` was copied ahead of this, so the message names what precedes the run and not
        // the run itself.
        cleaned.Text += normal;
        fixes.push_back(Messages::Text(
            wide.size() > 3 ? "stray.full_width_run" : "stray.full_width",
            {{"wide", wide},
             {"code", CodePoint(first)},
             {"place",
              before.empty() ? std::string() : Messages::Text("stray.after", {{"text", before}})},
             {"normal", normal}}));
    }
    // Folds the fixes into one text from the left. Of three, the second is joined with
    // "stray.list" and the third with "stray.last"; of two, only "stray.last" is used. With no
    // fixes the loop leaves Fix untouched.
    for (size_t k = 0; k < fixes.size(); ++k) {
        cleaned.Fix = k == 0 ? fixes[k]
                             : Messages::Text(k + 1 == fixes.size() ? "stray.last" : "stray.list",
                                              {{"list", cleaned.Fix}, {"fix", fixes[k]}});
    }
    return cleaned;
}
