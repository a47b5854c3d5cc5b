/*
 * Decodes UTF-8 one character at a time, gives each code point zero, one or two columns, and
 * builds measuring, padding and line breaking on that. Columns and Chunks both walk the text
 * through Next, whose Length is at least 1, so their loops end on malformed bytes too. Wrap has
 * Chunks cut the text into unbreakable pieces, then places these from left to right, starting a
 * new line when the next piece does not fit.
 */
#include "host/text/text_width.h"

#include <cstdint>
#include <vector>

namespace {

// One character of UTF-8 text: its code point (U+FFFD for a malformed byte) and its bytes.
struct Character {
    uint32_t Code;
    size_t Length;
};

Character Next(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // is not read past it. A failure consumes one byte only: E5 9C at the end gives two U+FFFD of
    // one column each.
    if (length == 0 || at + length > text.size()) return {0xFFFD, 1};
    // The shift leaves the lead byte's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F, so
    // E5 contributes 5.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return {code, length};
}

bool IsZeroWidth(uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x3099 && c <= 0x309A) || (c >= 0xFE00 && c <= 0xFE0F);
}

// East Asian wide and full-width characters (the blocks that Japanese text uses, with Hangul and
// the emoji blocks that terminals show wide).
bool IsWide(uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

size_t ColumnsOf(uint32_t c) {
    // Zero width must be tested first: U+3099 and U+309A also lie in IsWide's range from U+3041 to
    // U+33FF and would take two columns.
    return IsZeroWidth(c) ? 0 : IsWide(c) ? 2 : 1;
}

// Characters a Japanese line does not begin with, and those it does not end with.
bool IsClosing(uint32_t c) {
    // Small kana.
    for (uint32_t p : {0x3041u, 0x3043u, 0x3045u, 0x3047u, 0x3049u, 0x3063u, 0x3083u, 0x3085u,
                       0x3087u, 0x308Eu, 0x30A1u, 0x30A3u, 0x30A5u, 0x30A7u, 0x30A9u, 0x30C3u,
                       0x30E3u, 0x30E5u, 0x30E7u, 0x30EEu, 0x30F5u, 0x30F6u}) {
        if (c == p) return true;
    }
    for (uint32_t p : {0x3001u, 0x3002u, 0xFF09u, 0x300Du, 0x300Fu, 0xFF0Cu, 0xFF0Eu, 0xFF1Au,
                       0xFF1Bu, 0xFF01u, 0xFF1Fu, 0x30FCu, 0x3011u, 0xFF3Du}) {
        if (c == p) return true;
    }
    return false;
}

bool IsOpening(uint32_t c) {
    return c == 0xFF08 || c == 0x300C || c == 0x300E || c == 0x3010 || c == 0xFF3B;
}

// A piece of text that is never broken inside, and whether a blank stood before it.
struct Chunk {
    std::string Text;
    size_t Columns = 0;
    bool BlankBefore = false;
};

std::vector<Chunk> Chunks(const std::string& text) {
    // Starts with one empty chunk, so back() is valid from the first character on.
    std::vector<Chunk> chunks(1);
    uint32_t previous = 0;
    bool previousWide = false;
    for (size_t at = 0; at < text.size();) {
        const Character c = Next(text, at);
        if (c.Code == ' ') {
            // Each blank opens a chunk, even when another blank follows. Two blanks in a row thus
            // leave an empty chunk between them, and Wrap still writes both inside a line.
            chunks.push_back(Chunk{"", 0, true});
            previous = 0;
            previousWide = false;
            at += c.Length;
            continue;
        }
        const bool wide = IsWide(c.Code);
        // One wide neighbour is enough for a break, so "ab（" may split before the parenthesis
        // while Latin words stay whole. An empty last chunk is filled first, which keeps its
        // BlankBefore with the text after the blank.
        const bool canBreak = !chunks.back().Text.empty() && (wide || previousWide) &&
                              !IsClosing(c.Code) && !IsOpening(previous);
        if (canBreak) chunks.push_back(Chunk{});
        chunks.back().Text += text.substr(at, c.Length);
        chunks.back().Columns += ColumnsOf(c.Code);
        previous = c.Code;
        previousWide = wide;
        at += c.Length;
    }
    return chunks;
}

}  // namespace

size_t TextWidth::Columns(const std::string& text) {
    size_t columns = 0;
    for (size_t at = 0; at < text.size();) {
        const Character c = Next(text, at);
        columns += ColumnsOf(c.Code);
        at += c.Length;
    }
    return columns;
}

std::string TextWidth::PadRight(const std::string& text, size_t columns) {
    const size_t has = Columns(text);
    // Testing `has` first also keeps the unsigned subtraction from wrapping round.
    return has >= columns ? text : text + std::string(columns - has, ' ');
}

std::string TextWidth::Wrap(const std::string& text, size_t indent, size_t width) {
    std::string out;
    size_t column = indent;
    for (const Chunk& chunk : Chunks(text)) {
        const size_t blank = chunk.BlankBefore ? 1 : 0;
        // Without the first test, a word wider than the line would leave an empty line before it.
        // At width 7, "aaa bbb" reaches 3 + 1 + 3 = 7 and stays; "bbbb" reaches 8 and moves down,
        // its blank dropped.
        if (column > indent && column + blank + chunk.Columns > width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent && blank == 1) {
            out += ' ';
            ++column;
        }
        out += chunk.Text;
        column += chunk.Columns;
    }
    return out;
}
