/*
 * Decides whether bytes are UTF-8 or Shift_JIS and converts them to UTF-8 text. SequenceLength is
 * the one strict test of UTF-8, and the conversions themselves are left to PlatformTextDecoder,
 * whose U+FFFD characters are taken as the sign of undecodable bytes. Readable ties these
 * together: valid UTF-8 stays, then Shift_JIS is tried, then the lossy UTF-8 reading.
 */
#include "host/text/shift_jis_text.h"

#include "platform/platform_text_decoder.h"

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there begins none.
size_t SequenceLength(std::string_view bytes, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could begin only overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0, a second byte below 0x90 would be overlong; after 0xF4, one above 0x8F would
        // pass U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end on a truncated
    // sequence.
    if (at + length > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

bool IsShiftJisLead(unsigned char c) {
    // The gap from 0xA0 to 0xDF contains the single-byte half-width katakana, which must not take
    // the next byte with them.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

const std::string kReplacement = "\xEF\xBF\xBD";

}  // namespace

size_t ShiftJisText::FirstNonUtf8(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t length = SequenceLength(bytes, at);
        if (length == 0) return at;
        at += length;
    }
    return std::string_view::npos;
}

bool ShiftJisText::IsUtf8(std::string_view bytes) {
    return FirstNonUtf8(bytes) == std::string_view::npos;
}

std::optional<std::string> ShiftJisText::Decode(std::string_view bytes) {
    const PlatformTextDecoder::Encoding* shiftJis = PlatformTextDecoder::FindEncoding("shift_jis");
    if (shiftJis == nullptr) return std::nullopt;
    std::string text = PlatformTextDecoder::Decode(bytes, *shiftJis);
    if (text.find(kReplacement) != std::string::npos) return std::nullopt;
    return text;
}

std::string ShiftJisText::AsUtf8Reads(std::string_view bytes) {
    // The platform's own decoder, which the plug-in reads with: where it makes one replacement
    // character of several bytes, so does this.
    std::string out = PlatformTextDecoder::Decode(bytes, PlatformTextDecoder::Utf8());
    static const std::string replacement = "\xEF\xBF\xBD";
    size_t at = 0;
    while ((at = out.find(replacement, at)) != std::string::npos) out.replace(at, 3, "?");
    return out;
}

std::string ShiftJisText::CharacterEndingAt(std::string_view bytes, size_t at) {
    // Walk the characters from the start: a lead byte takes the next byte as its second.
    size_t i = 0;
    // A second byte can itself look like a lead byte, so only a walk from the start tells them
    // apart. For bytes 83 5C and `at` 1, the pair begins at 0 and is returned decoded; for `at` 0
    // the result is empty.
    while (i < bytes.size() && i < at) {
        const bool pair =
            IsShiftJisLead(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size();
        if (pair && i + 1 == at) return Decode(bytes.substr(i, 2)).value_or(std::string());
        i += pair ? 2 : 1;
    }
    return std::string();
}

std::string ShiftJisText::Readable(std::string_view bytes) {
    std::string text;
    if (IsUtf8(bytes)) {
        text = std::string(bytes);
    } else {
        text = Decode(bytes).value_or(AsUtf8Reads(bytes));
    }
    // Only text that was valid UTF-8 can still hold U+FFFD here; both other routes have already
    // excluded it.
    size_t at = 0;
    while ((at = text.find(kReplacement, at)) != std::string::npos) text.replace(at, 3, "?");
    return text;
}
