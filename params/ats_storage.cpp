#include "params/ats_storage.h"

#include <string_view>
#include <utility>

#include "params/ats_parser.h"
#include "platform/platform_file.h"
#include "platform/platform_text_decoder.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

namespace {

// Characters no Windows path may hold; a path with one is refused before any file access.
bool HoldsForbiddenCharacter(const std::string& path) {
    for (char c : path) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') return true;
    }
    return false;
}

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
                                                   const std::string& resolvedPath) {
    size_t colon = lowered.find(':');
    if (colon == std::string::npos) return nullptr;
    size_t comma = firstLine.find(',');
    std::string cut = comma == std::string::npos ? firstLine : firstLine.substr(0, comma);
    if (colon >= cut.size()) {
        throw AtsInputError(
            "AtsStorage: The header line has a comma before its colon, so it names "
            "no encoding: " +
            resolvedPath);
    }
    std::string name = cut.substr(colon + 1);
    const PlatformTextDecoder::Encoding* encoding = PlatformTextDecoder::FindEncoding(name);
    if (encoding == nullptr) {
        throw AtsInputError("AtsStorage: The encoding '" + name +
                            "' is not recognised: " + resolvedPath);
    }
    return encoding;
}

}  // namespace

std::string AtsStorage::ResolvePath(const std::string& path) {
    bool rooted = (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
                  (path.size() >= 2 && path[1] == ':');
    if (rooted) return path;
    std::string directory = AtsModule::ModuleDirectoryPath();
    if (directory.empty()) return path;
    char last = directory.back();
    if (last != '\\' && last != '/' && last != ':') directory += '\\';
    return directory + path;
}

std::string AtsStorage::ReadText(const std::string& path) {
    return std::move(ReadNumberedText(path).Body);
}

AtsNumberedText AtsStorage::ReadNumberedText(const std::string& path) {
    if (HoldsForbiddenCharacter(path)) {
        throw AtsInputError("AtsStorage: The path holds a character that paths may not hold: " +
                            path);
    }
    const std::string resolved = ResolvePath(path);
    if (!PlatformFile::FileExists(resolved)) {
        throw AtsFileNotFoundError("AtsStorage: The file does not exist: " + resolved);
    }
    if (AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) {
        AtsDebug::LogInfo("AtsStorage: ReadText: Load: " + resolved);
    }

    PlatformFile::ReadResult file = PlatformFile::ReadAllShared(resolved);
    if (!file.Ok) throw AtsIoError("AtsStorage: " + file.ErrorMessage);
    std::string_view bytes = file.Bytes;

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
        header ? NamedEncoding(firstLine, lowered, resolved) : nullptr;

    // The text: a byte order mark outranks the header's encoding.
    std::string text;
    if (mark != nullptr) {
        text = std::move(marked);
    } else {
        text = PlatformTextDecoder::Decode(bytes,
                                           named != nullptr ? *named : PlatformTextDecoder::Utf8());
    }
    if (!header) return AtsNumberedText(std::move(text));
    return AtsNumberedText(AfterFirstLine(text), 2);
}
