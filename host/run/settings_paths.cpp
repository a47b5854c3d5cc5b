/*
 * Turns the raw bytes of a settings file into text, walks it line by line and collects the values
 * that have the form of a path. Decode has to run first, because it settles both the character set
 * and the number of the first line. The loop then cuts comments, takes what follows `=` and passes
 * it through Trimmed. Bytes the decoder rejects with an AtsError give an empty list.
 */
#include "host/run/settings_paths.h"

#include <algorithm>

#include "params/ats_text_decoder.h"
#include "platform/platform_text_decoder.h"
#include "runtime/ats_errors.h"

namespace {

// Judges by bit pattern alone: the lead byte gives the length, and each byte after it must have
// the form 10xxxxxx. Shift_JIS 表 (0x95 0x5C) fails at once, since 0x95 cannot lead.
bool IsUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t length = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The text as its author meant it, and the number of the text's first line.
bool Decode(std::string_view bytes, std::string& text, int& firstLine) {
    AtsTextDecoder::Result decoded;
    try {
        decoded = AtsTextDecoder::Decode(bytes, "settings");
    } catch (const AtsError&) {
        return false;
    }
    firstLine = decoded.HeaderLine ? 2 : 1;
    text = decoded.Text;
    const bool replaced = text.find("\xEF\xBF\xBD") != std::string::npos;
    // A replacement character alone proves nothing, since valid UTF-8 may contain one.
    if (!decoded.ByteOrderMark && replaced && !IsUtf8(bytes)) {
        // Read as UTF-8 by the plug-in, but written in Shift_JIS (a header line naming a
        // character set would have given no replacement characters).
        std::string sjis =
            PlatformTextDecoder::Decode(bytes, *PlatformTextDecoder::FindEncoding("shift_jis"));
        // This second reading still holds the header, which must go, line end included, to agree
        // with firstLine.
        if (decoded.HeaderLine) {
            size_t end = sjis.find_first_of("\r\n");
            if (end == std::string::npos) end = sjis.size();
            if (end < sjis.size() && sjis[end] == '\r' && end + 1 < sjis.size() &&
                sjis[end + 1] == '\n') {
                ++end;
            }
            sjis.erase(0, std::min(end + 1, sjis.size()));
        }
        text = sjis;
    }
    return true;
}

std::string Trimmed(std::string value) {
    // Quotes go first, so blanks just inside them are trimmed too.
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    size_t last = value.find_last_not_of(" \t");
    return value.substr(first, last + 1 - first);
}

}  // namespace

std::vector<SettingsPath> SettingsPaths::Of(std::string_view bytes) {
    std::vector<SettingsPath> paths;
    std::string text;
    int number = 1;
    if (!Decode(bytes, text, number)) return paths;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
        // Counted before any `continue`, so skipped lines still advance the number.
        const int lineNumber = number++;
        line.resize(std::min(line.size(), line.find_first_of("#|;")));
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = Trimmed(line.substr(eq + 1));
        bool rooted = !value.empty() && (value[0] == '/' || value[0] == '\\' ||
                                         (value.size() > 1 && value[1] == ':'));
        // The rooted test matters for a value such as `C:x.csv`, which holds no separator.
        if (value.find_first_of("/\\") == std::string::npos && !rooted) continue;
        paths.push_back({lineNumber, value, rooted});
    }
    return paths;
}
