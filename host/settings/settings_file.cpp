#include "host/settings/settings_file.h"

#include <algorithm>
#include <string_view>

#include "host/messages/messages.h"
#include "host/text/header_line_text.h"
#include "host/text/shift_jis_text.h"
#include "params/ats_text_decoder.h"
#include "platform/platform_folder.h"
#include "platform/platform_text_decoder.h"
#include "runtime/ats_errors.h"

namespace {

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t') out += c;
    }
    return out;
}

// The lines of `text`, each without its line break (CR LF, a lone LF or a lone CR).
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

// `bytes` after their first line and its line break.
std::string_view AfterFirstLine(std::string_view bytes) {
    size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) return {};
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++end;
    return bytes.substr(end + 1);
}

// Key, value, section and prepared form of `line` from its Raw text, by the plug-in's rules.
void Prepare(SettingsLine& line) {
    std::string kept = line.Raw.substr(0, line.Raw.find_first_of("#|;"));
    size_t eq = kept.find('=');
    if (eq != std::string::npos) {
        line.HasEquals = true;
        line.Key = WithoutBlanks(kept.substr(0, eq));
        std::string value = kept.substr(eq + 1);
        size_t first = value.find_first_not_of(" \t\r\n\v\f");
        value = first == std::string::npos ? std::string() : value.substr(first);
        line.Prepared = line.Key + "=" + value;
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        line.Value = value;
        return;
    }
    line.Prepared = WithoutBlanks(kept);
    if (!line.Prepared.empty() && line.Prepared[0] == '[') {
        line.IsSection = true;
        for (char c : line.Prepared) {
            if (c != '[' && c != ']') line.Section += c;
        }
    }
}

// Where `bytes` (one line) hold what is no UTF-8: nowhere, only in the comment, or before it,
// where the plug-in reads them; for the last, what a UTF-8 reader sees.
void MarkShiftJis(SettingsLine& line, std::string_view bytes, bool& commentOnly) {
    commentOnly = false;
    const size_t bad = ShiftJisText::FirstNonUtf8(bytes);
    if (bad == std::string_view::npos) return;
    const size_t comment = bytes.find_first_of("#|;");
    if (comment != std::string_view::npos && comment < bad) {
        commentOnly = true;
        return;
    }
    line.NotUtf8 = true;
    SettingsLine seen;
    seen.Raw = ShiftJisText::AsUtf8Reads(bytes);
    Prepare(seen);
    line.Utf8ReaderSees = seen.Prepared;
    if (comment != std::string_view::npos) {
        line.CutAt = ShiftJisText::CharacterEndingAt(bytes, comment);
    }
}

// `bytes` decoded as the text decoder decodes a file without a header line: the first line is
// text like any other; a byte order mark decides the form and is dropped, else UTF-8.
AtsTextDecoder::Result WithoutHeader(const std::string& bytes) {
    AtsTextDecoder::Result result;
    size_t markLength = 0;
    const PlatformTextDecoder::Encoding* mark =
        PlatformTextDecoder::DetectByteOrderMark(bytes, markLength);
    result.ByteOrderMark = mark != nullptr;
    result.ReadAsUtf8 = mark == nullptr;
    result.Text =
        PlatformTextDecoder::Decode(std::string_view(bytes).substr(markLength),
                                    mark != nullptr ? *mark : PlatformTextDecoder::Utf8());
    return result;
}

const std::string kReplacement = "\xEF\xBF\xBD";

// `text` with every replacement character (bytes no reader could decode) shown as '?'.
std::string WithoutReplacement(std::string text) {
    size_t at = 0;
    while ((at = text.find(kReplacement, at)) != std::string::npos) text.replace(at, 3, "?");
    return text;
}

}  // namespace

std::string SettingsFile::Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::optional<SettingsFile> SettingsFile::Read(const std::string& path, const std::string& name,
                                               SettingsProblem& problem, bool utf8Reader) {
    if (!PlatformFolder::IsFile(path)) {
        if (PlatformFolder::IsFolder(path)) {
            problem = {0, Messages::Text("settings.is_folder", {{"name", name}})};
        }
        return std::nullopt;
    }
    std::optional<std::string> bytes = PlatformFolder::ReadFile(path);
    if (!bytes) {
        problem = {0, Messages::Text("settings.unreadable", {{"name", name}})};
        return std::nullopt;
    }
    AtsTextDecoder::Result decoded;
    try {
        decoded = AtsTextDecoder::Decode(*bytes, name);
    } catch (const AtsInputError&) {
        // A header line naming no character set the reader knows: the plug-in's reader reads
        // nothing of the file. The ANSI functions know no header line and read on.
        if (!utf8Reader) {
            decoded = WithoutHeader(*bytes);
        } else {
            problem = {1, HeaderLineText::UnknownCharset(*bytes)};
            return std::nullopt;
        }
    }
    SettingsFile file;
    file._name = name;
    file._headerLine = decoded.HeaderLine;
    file._byteOrderMark = decoded.ByteOrderMark;
    std::vector<std::string> lines = LinesOf(decoded.Text);
    // Bytes that are no UTF-8 in a file read as UTF-8: Shift_JIS as Japanese editors save it,
    // shown decoded, each line's bytes kept for telling what the plug-in makes of them.
    std::vector<std::string> lineBytes;
    if (decoded.ReadAsUtf8 && !decoded.ByteOrderMark && !ShiftJisText::IsUtf8(*bytes)) {
        std::string_view body = *bytes;
        if (decoded.HeaderLine) body = AfterFirstLine(body);
        if (std::optional<std::string> text = ShiftJisText::Decode(body)) {
            lines = LinesOf(*text);
            lineBytes = LinesOf(body);
            file._shiftJis = utf8Reader && lines.size() == lineBytes.size();
        }
    }
    int number = decoded.HeaderLine ? 2 : 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        SettingsLine line;
        line.Number = number++;
        line.Raw = WithoutReplacement(lines[i]);
        Prepare(line);
        bool commentOnly = false;
        if (file._shiftJis) MarkShiftJis(line, lineBytes[i], commentOnly);
        if (commentOnly) file._shiftJisComments.push_back(line.Number);
        if (!line.Prepared.empty()) file._lines.push_back(line);
    }
    return file;
}

std::string SettingsFile::EncodingFix(const std::string& header) const {
    return Messages::Text(_headerLine ? "settings.fix_header_charset" : "settings.fix_add_header",
                          {{"header", header}});
}

SettingsFinding SettingsFile::EncodingError(const SettingsLine& line, const std::string& reader,
                                            const std::string& header) const {
    // What the plug-in then names in its own messages (the misread value, such as the table's
    // path "?\?\?"), when it is more than replacement characters.
    std::string subject;
    const size_t equals = line.Utf8ReaderSees.find('=');
    if (line.HasEquals && equals != std::string::npos) {
        subject = line.Utf8ReaderSees.substr(equals + 1);
        if (subject.size() < 3 || subject.find_first_not_of('?') == std::string::npos)
            subject.clear();
    }
    return Finding(
        true, line.Number,
        Messages::Text("settings.shift_jis_line",
                       {{"quoted", line.Raw},
                        {"reader", reader},
                        {"sees", line.Utf8ReaderSees},
                        {"cut", line.CutAt.empty() ? std::string()
                                                   : Messages::Text("settings.shift_jis_cut",
                                                                    {{"quoted", line.CutAt}})},
                        {"fix", EncodingFix(header)}}),
        subject);
}

std::optional<SettingsFinding> SettingsFile::EncodingNote(const std::string& reader,
                                                          const std::string& header) const {
    if (!_shiftJis || _shiftJisComments.empty()) return std::nullopt;
    for (const SettingsLine& line : _lines) {
        if (line.NotUtf8) return std::nullopt;  // the errors say it already
    }
    std::string where;
    for (size_t i = 0; i < _shiftJisComments.size() && i < 5; ++i) {
        const std::string number = std::to_string(_shiftJisComments[i]);
        where = i == 0
                    ? number
                    : Messages::Text("settings.line_list", {{"list", where}, {"number", number}});
    }
    const std::string lines =
        Messages::Text(_shiftJisComments.size() > 5   ? "settings.shift_jis_comment_lines_more"
                       : _shiftJisComments.size() > 1 ? "settings.shift_jis_comment_lines"
                                                      : "settings.shift_jis_comment_line",
                       {{"lines", where}});
    SettingsFinding note = Finding(
        false, _shiftJisComments.front(),
        Messages::Text("settings.shift_jis_comments",
                       {{"lines", lines}, {"reader", reader}, {"fix", EncodingFix(header)}}));
    note.IsNote = true;
    return note;
}
