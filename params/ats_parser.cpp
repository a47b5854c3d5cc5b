#include "params/ats_parser.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "params/ats_byte_words.h"
#include "params/ats_ini.h"
#include "params/ats_ini_builder.h"
#include "params/ats_ordered_map.h"
#include "params/ats_table.h"
#include "params/ats_table_builder.h"
#include "runtime/ats_errors.h"

namespace {

// What a character means to line preparation, looked up in one table rather than tested against
// each kind in turn.
enum CharKind : unsigned char { Plain = 0, BlankOrTab = 1, Equals = 2, CommentStart = 3 };

struct CharKinds {
    CharKind Of[256] = {};
    constexpr CharKinds() {
        Of[static_cast<unsigned char>(' ')] = BlankOrTab;
        Of[static_cast<unsigned char>('\t')] = BlankOrTab;
        Of[static_cast<unsigned char>('=')] = Equals;
        Of[static_cast<unsigned char>('#')] = CommentStart;
        Of[static_cast<unsigned char>('|')] = CommentStart;
        Of[static_cast<unsigned char>(';')] = CommentStart;
    }
};
constexpr CharKinds kCharKinds;

CharKind KindOf(char c) {
    return kCharKinds.Of[static_cast<unsigned char>(c)];
}

// Length of the white-space character at the start of `text`, 0 when there is none: the ASCII
// white space, the no-break space and the ideographic (full-width) space.
size_t WhiteSpaceLength(std::string_view text) {
    if (text.empty()) return 0;
    char c = text[0];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return 1;
    if (text.size() >= 2 && text.substr(0, 2) == "\xC2\xA0") return 2;
    if (text.size() >= 3 && text.substr(0, 3) == "\xE3\x80\x80") return 3;
    return 0;
}

// The value of a key line from what follows its first `=`: up to a comment start, without the
// white space at its start (inner and trailing blanks stay).
std::string_view ValueOf(std::string_view rest) {
    rest = rest.substr(0, AtsByteWords::FirstOf<'#', '|', ';'>(rest, 0));
    for (size_t skip = WhiteSpaceLength(rest); skip > 0; skip = WhiteSpaceLength(rest)) {
        rest.remove_prefix(skip);
    }
    return rest;
}

// Runs `parse` (reading and parsing the file at `path`). A file too large for the memory left to
// the process (a 32-bit host has 2 GB for everything) fails as an input error that names it, like
// any other file that cannot be read, rather than as an anonymous allocation failure.
template <class Parse>
auto NamingTheFileWhenMemoryRunsOut(const std::string& path, Parse&& parse) -> decltype(parse()) {
    try {
        return parse();
    } catch (const std::bad_alloc&) {
        throw AtsInputError(AtsParametricBase::FileNameOf(path) +
                            ": The file is too large for the memory available.");
    }
}

std::string Quoted(std::string_view line) {
    return "'" + std::string(line) + "'";
}

}  // namespace

std::string AtsParser::SectionNameOf(std::string_view headerLine) {
    std::string name;
    for (char c : headerLine) {
        if (c != '[' && c != ']') name += c;
    }
    return ToLower(name);
}

std::string AtsParser::ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Branch-free, so that the loop vectorises.
        c = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 'a' - 'A' : 0));
    }
    return result;
}

bool AtsParser::KeyLine(std::string_view line, std::string_view& keyPart, std::string_view& value) {
    // The rules of Trim, for the one shape that needs no prepared copy: the key part runs from
    // its first character that is no blank or TAB up to the first `=`, with no comment before
    // it; blanks and TABs at its end are left out here, those inside it when it is stored.
    const size_t size = line.size();
    size_t first = 0;
    while (first < size && KindOf(line[first]) == BlankOrTab) ++first;
    const size_t equals = AtsByteWords::FirstOf<'=', '#', '|', ';'>(line, first);
    if (equals == size || line[equals] != '=')
        return false;                                        // a header, a malformed line or a
                                                             // comment before any `=`
    if (first < equals && line[first] == '[') return false;  // a header holding a `=`
    size_t end = equals;
    while (end > first && KindOf(line[end - 1]) == BlankOrTab) --end;
    keyPart = line.substr(first, end - first);
    value = ValueOf(line.substr(equals + 1));
    return true;
}

void AtsParser::Trim(std::string_view line, std::string& prepared) {
    prepared.clear();
    // One pass over the line: the key part loses its blanks and TABs (copied a run between two of
    // them at a time) up to the first `=`; a comment start ends the line wherever it stands.
    const size_t size = line.size();
    size_t run = 0;
    size_t i = 0;
    for (;; ++i) {
        while (i < size && KindOf(line[i]) == Plain) ++i;
        prepared.append(line.data() + run, i - run);
        if (i == size) return;
        const CharKind kind = KindOf(line[i]);
        if (kind == CommentStart) return;
        run = i + 1;
        if (kind == Equals) break;
    }
    prepared += '=';
    const std::string_view value = ValueOf(line.substr(i + 1));
    prepared.append(value.data(), value.size());
}

AtsIni AtsParser::ParseIni(const std::string& path, const ReadFunction& readFunction) {
    return NamingTheFileWhenMemoryRunsOut(path, [&] {
        AtsNumberedText text = readFunction(path);
        return ParseIni(std::string_view(text.Body), path, text.FirstLineNumber);
    });
}

AtsIni AtsParser::ParseIni(std::string_view body, const std::string& path,
                           uint32_t firstLineNumber) {
    AtsIniBuilder builder(body, path);
    // Key lines, nearly every line of a settings file, go from the text into the document as
    // they stand; everything else is prepared by Trim first. Every line holding a `=` with no
    // comment before it is a key line for KeyLine, so a prepared line left over is a section
    // header or no line of an INI file at all.
    std::string prepared;
    ForEachLine(
        body,
        [&](std::string_view raw, uint32_t lineNumber) {
            std::string_view keyPart;
            std::string_view value;
            if (KeyLine(raw, keyPart, value)) {
                builder.AddPair(keyPart, value, lineNumber);
                return;
            }
            Trim(raw, prepared);
            if (prepared.empty()) return;
            if (prepared[0] == '[') {
                builder.OpenSection(prepared, lineNumber);
                return;
            }
            throw AtsInputError(
                AtsParametricBase::WithLine(AtsParametricBase::FileNameOf(path), lineNumber) +
                ": The line is neither a section header nor a key line: " + Quoted(prepared));
        },
        firstLineNumber);
    return builder.Finish();
}

AtsTable AtsParser::ParseTable(const std::string& path, const ReadFunction& readFunction) {
    return NamingTheFileWhenMemoryRunsOut(path, [&] {
        AtsNumberedText text = readFunction(path);
        return ParseTable(std::string_view(text.Body), path, text.FirstLineNumber);
    });
}

AtsTable AtsParser::ParseTable(std::string_view body, const std::string& path,
                               uint32_t firstLineNumber) {
    AtsTableBuilder builder(body);
    Parse(
        body,
        [&](std::string_view line, uint32_t lineNumber) { builder.AddLine(line, lineNumber); },
        firstLineNumber);
    return builder.Finish(path);
}
