/*
 * Turns bytes in a named or detected character set into UTF-8. A caller gets a table entry from
 * FindEncoding, DetectByteOrderMark or Utf8 and hands it to Decode, which picks a decoder by the
 * entry's form. The Unicode and single-byte decoders here replace malformed input with U+FFFD and
 * go on, while code pages pass to DecodeCodePage. The only shared state is the constant table,
 * whose first entry must stay UTF-8 because Utf8 and the fallback of ByForm return it by position.
 */
#include "platform/platform_text_decoder.h"

#include <iterator>

namespace {

using Form = PlatformTextDecoder::Form;
using Encoding = PlatformTextDecoder::Encoding;

// The recognised names. Aliases of one set share its code page; lookups ignore ASCII case.
const Encoding kEncodings[] = {
    {"utf-8", Form::Utf8, 65001, "UTF-8"},
    {"utf-16", Form::Utf16Le, 1200, "UTF-16LE"},
    {"utf-16le", Form::Utf16Le, 1200, "UTF-16LE"},
    {"unicode", Form::Utf16Le, 1200, "UTF-16LE"},
    {"utf-16be", Form::Utf16Be, 1201, "UTF-16BE"},
    {"unicodefffe", Form::Utf16Be, 1201, "UTF-16BE"},
    {"utf-32", Form::Utf32Le, 12000, "UTF-32LE"},
    {"utf-32le", Form::Utf32Le, 12000, "UTF-32LE"},
    {"utf-32be", Form::Utf32Be, 12001, "UTF-32BE"},
    {"us-ascii", Form::Ascii, 20127, "ASCII"},
    {"ascii", Form::Ascii, 20127, "ASCII"},
    {"iso-8859-1", Form::Latin1, 28591, "ISO-8859-1"},
    {"latin1", Form::Latin1, 28591, "ISO-8859-1"},
    {"windows-1252", Form::CodePage, 1252, "CP1252"},
    {"shift_jis", Form::CodePage, 932, "CP932"},
    {"shift-jis", Form::CodePage, 932, "CP932"},
    {"sjis", Form::CodePage, 932, "CP932"},
    {"x-sjis", Form::CodePage, 932, "CP932"},
    {"ms_kanji", Form::CodePage, 932, "CP932"},
    {"csshiftjis", Form::CodePage, 932, "CP932"},
    {"windows-31j", Form::CodePage, 932, "CP932"},
    {"cp932", Form::CodePage, 932, "CP932"},
    {"euc-jp", Form::CodePage, 20932, "EUC-JP"},
    {"gb2312", Form::CodePage, 936, "CP936"},
    {"gbk", Form::CodePage, 936, "CP936"},
    {"big5", Form::CodePage, 950, "CP950"},
    {"euc-kr", Form::CodePage, 949, "CP949"},
    {"ks_c_5601-1987", Form::CodePage, 949, "CP949"},
};

// Unlike std::tolower this does not depend on the locale, so names match the same way whatever the
// host has set.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// The first entry of a form wins, so table order decides which alias is returned: Utf16Le gives
// "utf-16". For CodePage the result would be merely the first code page listed, so it suits only
// forms that stand for a single set.
const Encoding& ByForm(Form form) {
    for (const Encoding& e : kEncodings) {
        if (e.Kind == form) return e;
    }
    return kEncodings[0];
}

constexpr uint32_t kReplacement = 0xFFFD;

// Picks the shortest of the four UTF-8 lengths. U+30C6 takes three bytes: 0xE0 | 3, 0x80 | 3 and
// 0x80 | 6, that is E3 83 86. The value is not checked here, so callers must first replace
// surrogates and anything above U+10FFFF.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-8 checked sequence by sequence: a malformed sequence (its longest valid prefix, or one
// byte) becomes one U+FFFD, so overlong forms, surrogates and truncated sequences never pass.
std::string DecodeUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    const size_t n = in.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        size_t need;
        // These bounds apply to the second byte only; later bytes may be anything from 0x80 to
        // 0xBF.
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 could only begin overlong forms, so two-byte sequences start at C2. Those two,
        // stray trail bytes and F5 upwards reach the last branch and cost one replacement each.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            // After E0 a second byte below A0 would encode a value under U+0800, which is
            // overlong; after ED one above 9F would encode a surrogate.
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would
            // pass U+10FFFF.
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            AppendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t got = 0;
        while (got < need && j < n) {
            unsigned char c = static_cast<unsigned char>(in[j]);
            // The byte that breaks the sequence is not consumed, so it is read again as a possible
            // start: E3 83 78 gives one U+FFFD and then "x".
            if (got == 0 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) break;
            ++j;
            ++got;
        }
        if (got == need) {
            out.append(in.data() + i, j - i);
        } else {
            AppendUtf8(out, kReplacement);
        }
        i = j;
    }
    return out;
}

// The caller must make sure that at + size does not pass the end. Bytes 00 D8 read as 0xD800 in
// little-endian order and as 0x00D8 in big-endian order.
uint32_t ReadUnit(std::string_view in, size_t at, size_t size, bool bigEndian) {
    uint32_t value = 0;
    for (size_t k = 0; k < size; ++k) {
        uint32_t byte = static_cast<unsigned char>(in[at + k]);
        value |= bigEndian ? byte << (8 * (size - 1 - k)) : byte << (8 * k);
    }
    return value;
}

std::string DecodeUtf16(std::string_view in, bool bigEndian) {
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i + 2 <= in.size()) {
        uint32_t unit = ReadUnit(in, i, 2, bigEndian);
        i += 2;
        // A high surrogate counts only with a low one after it: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = U+1F600. Otherwise the next unit is left unread, so a valid character
        // after a lone surrogate survives.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 2 <= in.size()) {
            uint32_t next = ReadUnit(in, i, 2, bigEndian);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                i += 2;
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    // An odd byte at the end cannot form a unit and becomes one U+FFFD.
    if (i < in.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string DecodeUtf32(std::string_view in, bool bigEndian) {
    std::string out;
    out.reserve(in.size() / 2);
    size_t i = 0;
    for (; i + 4 <= in.size(); i += 4) {
        uint32_t c = ReadUnit(in, i, 4, bigEndian);
        // Surrogates are not characters in UTF-32 even in pairs, so each is replaced on its own.
        bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        AppendUtf8(out, valid ? c : kReplacement);
    }
    // One to three bytes left over give a single U+FFFD together.
    if (i < in.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string DecodeSingleByte(std::string_view in, bool latin1) {
    std::string out;
    out.reserve(in.size());
    for (char ch : in) {
        unsigned char b = static_cast<unsigned char>(ch);
        // Latin-1 byte values equal their code points, so E9 becomes U+00E9; for ASCII each byte
        // from 0x80 up is replaced.
        AppendUtf8(out, b < 0x80 || latin1 ? b : kReplacement);
    }
    return out;
}

}  // namespace

// The pointer refers to the static table, so it stays valid and must not be freed.
const PlatformTextDecoder::Encoding* PlatformTextDecoder::FindEncoding(std::string_view name) {
    for (const Encoding& e : kEncodings) {
        if (EqualsIgnoringAsciiCase(e.Name, name)) return &e;
    }
    return nullptr;
}

const PlatformTextDecoder::Encoding& PlatformTextDecoder::Utf8() {
    return kEncodings[0];
}

const PlatformTextDecoder::Encoding* PlatformTextDecoder::DetectByteOrderMark(
    std::string_view bytes, size_t& markLength) {
    auto startsWith = [&](std::string_view mark) {
        return bytes.size() >= mark.size() && bytes.substr(0, mark.size()) == mark;
    };
    using namespace std::string_view_literals;
    // The marks need the sv suffix: built from plain literals, the views would end at the first
    // zero byte and the UTF-32 marks would lose theirs.
    struct Mark {
        std::string_view Bytes;
        Form Kind;
    };
    // UTF-32 LE before UTF-16 LE: its mark begins with the UTF-16 LE one.
    const Mark marks[] = {
        {"\xFF\xFE\x00\x00"sv, Form::Utf32Le}, {"\x00\x00\xFE\xFF"sv, Form::Utf32Be},
        {"\xEF\xBB\xBF"sv, Form::Utf8},        {"\xFF\xFE"sv, Form::Utf16Le},
        {"\xFE\xFF"sv, Form::Utf16Be},
    };
    for (const Mark& mark : marks) {
        if (startsWith(mark.Bytes)) {
            markLength = mark.Bytes.size();
            return &ByForm(mark.Kind);
        }
    }
    markLength = 0;
    return nullptr;
}

// The mark is not removed here: the caller drops the markLength bytes first, or a Unicode mark
// would come out as U+FEFF at the start of the text.
std::string PlatformTextDecoder::Decode(std::string_view bytes, const Encoding& encoding) {
    switch (encoding.Kind) {
        case Form::Utf8:
            return DecodeUtf8(bytes);
        case Form::Utf16Le:
            return DecodeUtf16(bytes, false);
        case Form::Utf16Be:
            return DecodeUtf16(bytes, true);
        case Form::Utf32Le:
            return DecodeUtf32(bytes, false);
        case Form::Utf32Be:
            return DecodeUtf32(bytes, true);
        case Form::Ascii:
            return DecodeSingleByte(bytes, false);
        case Form::Latin1:
            return DecodeSingleByte(bytes, true);
        case Form::CodePage:
            return DecodeCodePage(bytes, encoding);
    }
    // Reached only when Kind holds none of the enumerators, as each case above returns.
    return std::string();
}
