#include "params/ats_parser.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "params/ats_ini.h"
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
    size_t comment = 0;
    while (comment < rest.size() && KindOf(rest[comment]) != CommentStart) ++comment;
    rest = rest.substr(0, comment);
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

bool AtsParser::KeyLine(std::string_view line, std::string& key, std::string_view& value) {
    // The rules of Trim, for the one shape that needs no prepared copy: the key part's runs of
    // plain characters (blanks and TABs dropped) up to the first `=`, no comment before it.
    const size_t size = line.size();
    size_t equals = 0;
    size_t firstPlain = size;
    while (equals < size) {
        const CharKind kind = KindOf(line[equals]);
        if (kind == CommentStart) return false;
        if (kind == Equals) break;
        if (kind == Plain && firstPlain == size) firstPlain = equals;
        ++equals;
    }
    if (equals == size) return false;  // no `=`: a header or a malformed line
    if (firstPlain < equals && line[firstPlain] == '[') return false;  // a header holding a `=`
    key.clear();
    key.reserve(equals);
    for (size_t i = firstPlain; i < equals; ++i) {
        const char c = line[i];
        if (KindOf(c) == BlankOrTab) continue;
        key += static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 'a' - 'A' : 0));
    }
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
    const std::string fileName = AtsParametricBase::FileNameOf(path);
    AtsOrderedMap<AtsIni::Section> sections;
    std::string currentName;
    AtsOrderedMap<std::string> currentPairs;
    std::vector<uint32_t> currentLines;  // the line of each pair, by position
    uint32_t currentHeaderLine = 0;

    auto closeSection = [&]() {
        if (currentName.empty()) return;
        std::string name = currentName;
        AtsIni::Section section(name, std::move(currentPairs), path, std::move(currentLines));
        if (!sections.Add(std::move(name), std::move(section))) {
            throw AtsInputError(AtsParametricBase::WithLine(fileName, currentHeaderLine) +
                                ": The section '[" + currentName + "]' appears more than once.");
        }
    };

    // Key lines, nearly every line of a settings file, go from the text into the document with
    // one copy of the key (lower-cased on the way) and one of the value; everything else is
    // prepared by Trim first.
    std::string prepared;
    std::string key;
    std::string_view value;
    ForEachLine(
        body,
        [&](std::string_view raw, uint32_t lineNumber) {
            if (KeyLine(raw, key, value)) {
                if (!currentPairs.Add(std::move(key), std::string(value))) {
                    KeyLine(raw, key, value);
                    throw AtsInputError(
                        AtsParametricBase::WithLine(fileName, lineNumber) + ": The key '" + key +
                        "' appears more than once in section '[" + currentName + "]'.");
                }
                currentLines.push_back(lineNumber);
                return;
            }
            Trim(raw, prepared);
            if (prepared.empty()) return;
            const std::string_view line(prepared);
            if (line[0] == '[') {
                // Sections of one file tend to be alike: room for as many keys as the last one had,
                // so that filling it does not re-index again and again.
                const size_t lastSize = currentPairs.Size();
                closeSection();
                currentPairs = AtsOrderedMap<std::string>();
                currentPairs.Reserve(lastSize);
                currentLines = std::vector<uint32_t>();
                currentLines.reserve(lastSize);
                currentName = SectionNameOf(line);
                currentHeaderLine = lineNumber;
                return;
            }
            size_t equals = line.find('=');
            if (equals == std::string_view::npos) {
                throw AtsInputError(
                    AtsParametricBase::WithLine(fileName, lineNumber) +
                    ": The line is neither a section header nor a key line: " + Quoted(line));
            }
            // Add looks the key up itself: one hash per line, and the key is only rebuilt for the
            // error.
            if (!currentPairs.Add(ToLower(line.substr(0, equals)),
                                  std::string(line.substr(equals + 1)))) {
                throw AtsInputError(AtsParametricBase::WithLine(fileName, lineNumber) +
                                    ": The key '" + ToLower(line.substr(0, equals)) +
                                    "' appears more than once in section '[" + currentName + "]'.");
            }
            currentLines.push_back(lineNumber);
        },
        firstLineNumber);
    closeSection();
    return AtsIni(std::move(sections), path);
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
