/*
 * Makes text showable by decoding one UTF-8 sequence at a time, copying the visible ones byte for
 * byte and writing the others as codes. Lines cuts a report at each LF and hands the pieces to Of,
 * which would otherwise escape the breaks as well.
 */
#include "host/text/visible_text.h"

#include <cstdio>

namespace {

std::string Code(const char* format, unsigned value) {
    // The longest result here has eight characters, as in <U+FEFF>, since Hidden picks no code
    // above that.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The length of the UTF-8 sequence at `at` and its code point; 0 when the bytes there are no
// well-formed sequence (a stray byte, a cut sequence, an overlong form, a surrogate).
size_t Sequence(std::string_view text, size_t at, unsigned& code) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    size_t length = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + length > text.size()) return 0;
    code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static const unsigned kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Correct bit patterns are not enough: C0 AF decodes to 0x2F, below the 0x80 a two-byte
    // sequence must reach, so it is refused.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool Hidden(unsigned code) {
    return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F) || code == 0xFEFF ||
           code == 0xA0 || (code >= 0x200B && code <= 0x200F);
}

}  // namespace

std::string VisibleText::Of(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned code = 0;
        size_t length = Sequence(text, i, code);
        if (length == 0) {
            out += Code("<0x%02X>", static_cast<unsigned char>(text[i]));
            // Skips just the one bad byte, so what follows is decoded afresh: 95 5C gives <0x95>
            // and then a backslash.
            ++i;
            continue;
        }
        if (Hidden(code)) {
            out += Code("<U+%04X>", code);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string VisibleText::Lines(std::string_view text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out += Of(text.substr(start, end - start));
        // Adds a break only where one was found, so a last line without LF gains none.
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}
