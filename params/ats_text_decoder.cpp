#include "params/ats_text_decoder.h"

#include "params/ats_parser.h"
#include "platform/platform_text_decoder.h"
#include "runtime/ats_errors.h"

namespace {

size_t LineEnd(std::string_view text) {
    size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text.size() : end;
}

// `text` from the start of its second line; empty when it has only one.
std::string AfterFirstLine(const std::string& text) {
    size_t end = LineEnd(text);
    if (end == text.size()) return std::string();
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    return text.substr(end + 1);
}

// The host simulator's data-file mark: the marker word followed by more text, or the word
// version, a blank and more text, anywhere in the lower-cased line.
bool IsHeaderLine(const std::string& lowered) {
    auto followedByMore = [&](std::string_view word) {
        size_t at = lowered.find(word);
        return at != std::string::npos && at + word.size() < lowered.size();
    };
    return followedByMore("bvets") || followedByMore("version ");
}

// The encoding a header line names after its first colon (and before its first comma), or
// nullptr when the header names none.
const PlatformTextDecoder::Encoding* NamedEncoding(const std::string& firstLine,
                                                   const std::string& lowered,
                                                   const std::string& nameForMessages) {
    size_t colon = lowered.find(':');
    if (colon == std::string::npos) return nullptr;
    size_t comma = firstLine.find(',');
    std::string cut = comma == std::string::npos ? firstLine : firstLine.substr(0, comma);
    if (colon >= cut.size()) {
        throw AtsInputError(
            "AtsStorage: The header line has a comma before its colon, so it names "
            "no encoding: " +
            nameForMessages);
    }
    std::string name = cut.substr(colon + 1);
    const PlatformTextDecoder::Encoding* encoding = PlatformTextDecoder::FindEncoding(name);
    if (encoding == nullptr) {
        throw AtsInputError("AtsStorage: The encoding '" + name +
                            "' is not recognised: " + nameForMessages);
    }
    return encoding;
}

}  // namespace

AtsTextDecoder::Result AtsTextDecoder::Decode(std::string_view bytes,
                                              const std::string& nameForMessages) {
    size_t markLength = 0;
    const PlatformTextDecoder::Encoding* mark =
        PlatformTextDecoder::DetectByteOrderMark(bytes, markLength);
    bytes.remove_prefix(markLength);

    // The header line as UTF-8 (or in the marked form); only the first line is decoded here.
    std::string marked;
    std::string firstLine;
    if (mark != nullptr) {
        marked = PlatformTextDecoder::Decode(bytes, *mark);
        firstLine = marked.substr(0, LineEnd(marked));
    } else {
        firstLine = PlatformTextDecoder::Decode(bytes.substr(0, LineEnd(bytes)),
                                                PlatformTextDecoder::Utf8());
    }
    const std::string lowered = AtsParser::ToLower(firstLine);
    const bool header = IsHeaderLine(lowered);
    const PlatformTextDecoder::Encoding* named =
        header ? NamedEncoding(firstLine, lowered, nameForMessages) : nullptr;

    // The text: a byte order mark outranks the header's encoding.
    std::string text;
    if (mark != nullptr) {
        text = std::move(marked);
    } else {
        text = PlatformTextDecoder::Decode(bytes,
                                           named != nullptr ? *named : PlatformTextDecoder::Utf8());
    }
    Result result;
    result.HeaderLine = header;
    result.ByteOrderMark = mark != nullptr;
    result.NamedEncoding = named != nullptr;
    const PlatformTextDecoder::Encoding* used = mark != nullptr ? mark : named;
    result.ReadAsUtf8 = used == nullptr || used->Kind == PlatformTextDecoder::Form::Utf8;
    result.Text = header ? AfterFirstLine(text) : std::move(text);
    return result;
}
