#include "params/ats_name_hint.h"

#include <algorithm>

namespace {

// The characters of `text`, each a code point from its UTF-8 bytes (a stray byte counts as one
// character of its own), A to Z lower-cased.
std::vector<char32_t> Characters(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
        if (i + length > text.size()) length = 1;
        char32_t c = lead;
        if (length > 1) {
            c = lead & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    length = 1;
                    c = lead;
                    break;
                }
                c = (c << 6) | (next & 0x3F);
            }
        }
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        out.push_back(c);
        i += length;
    }
    return out;
}

}  // namespace

size_t AtsNameHint::Edits(std::string_view a, std::string_view b) {
    const std::vector<char32_t> x = Characters(a);
    const std::vector<char32_t> y = Characters(b);
    const size_t n = x.size();
    const size_t m = y.size();
    // Three rows of the distance table: d[i][j] is the distance between the first i characters
    // of `a` and the first j of `b`; a swap looks two rows back.
    std::vector<size_t> before(m + 1), previous(m + 1), current(m + 1);
    for (size_t j = 0; j <= m; ++j) previous[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        current[0] = i;
        for (size_t j = 1; j <= m; ++j) {
            const size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

size_t AtsNameHint::MostEdits(std::string_view typed) {
    return std::max<size_t>(1, Characters(typed).size() / 3) + 1;
}

std::optional<size_t> AtsNameHint::Nearest(std::string_view typed,
                                           const std::vector<std::string>& known) {
    std::optional<size_t> best;
    size_t bestEdits = MostEdits(typed) + 1;
    for (size_t i = 0; i < known.size(); ++i) {
        const size_t edits = Edits(typed, known[i]);
        if (edits < bestEdits) {
            best = i;
            bestEdits = edits;
        }
    }
    return best;
}

std::string AtsNameHint::NearestName(std::string_view typed,
                                     const std::vector<std::string>& known) {
    const std::optional<size_t> at = Nearest(typed, known);
    return at ? known[*at] : std::string();
}
