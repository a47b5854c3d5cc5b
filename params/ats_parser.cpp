#include "params/ats_parser.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "params/ats_ini.h"
#include "params/ats_ordered_map.h"
#include "params/ats_table.h"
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
    // A row is a run of cells in one store shared by all rows, so that a row costs no allocation
    // of its own; a repeated key only shortens its row or fills its empty cells, in place.
    struct Row {
        size_t First;
        size_t Count;
    };
    // Every LF, and every CR that no LF follows, ends a line.
    size_t lineBreaks = 0;
    size_t commas = 0;
    const size_t size = body.size();
    for (size_t i = 0; i < size; ++i) {
        const char c = body[i];
        lineBreaks += c == '\n' || (c == '\r' && (i + 1 == size || body[i + 1] != '\n'));
        commas += c == ',';
    }
    AtsOrderedMap<Row> rows;
    rows.Reserve(lineBreaks + 1);
    std::vector<std::string> cellStore;
    cellStore.reserve(commas);
    std::vector<uint32_t> cellLines;  // the line each cell came from, beside cellStore
    cellLines.reserve(commas);

    // Lines wait in a short queue before their key is looked up, so that the index slot the key
    // hashes to arrives from memory meanwhile (a large table's index fits in no cache). Keys are
    // still looked up and added in file order.
    struct PendingLine {
        std::string Key;
        size_t Hash = 0;
        uint32_t Line = 0;
        std::vector<std::string> Cells;
    };
    constexpr size_t QueueLength = 16;
    std::vector<PendingLine> queue(QueueLength);
    size_t queued = 0;

    // Kept up to date row by row, so that the tracks are sized without another pass over the
    // rows: the number of rows of each length, and the number of non-empty cells of each column.
    std::vector<size_t> rowsOfLength;
    std::vector<size_t> trackLengths;
    auto countRow = [&](size_t length) {
        if (rowsOfLength.size() <= length) rowsOfLength.resize(length + 1, 0);
        ++rowsOfLength[length];
        if (trackLengths.size() < length) trackLengths.resize(length, 0);
    };

    auto addRow = [&](PendingLine& line) {
        auto [row, added] = rows.FindOrAdd(line.Key, line.Hash, [&] {
            return Row{cellStore.size(), line.Cells.size()};
        });
        if (added) {
            countRow(line.Cells.size());
            for (size_t i = 0; i < line.Cells.size(); ++i) {
                if (!line.Cells[i].empty()) ++trackLengths[i];
                cellStore.push_back(std::move(line.Cells[i]));
                cellLines.push_back(line.Line);
            }
            return;
        }
        // A repeated key fills the earlier row's empty cells and cuts it to the shorter row.
        if (line.Cells.size() < row->Count) {
            for (size_t i = line.Cells.size(); i < row->Count; ++i) {
                if (!cellStore[row->First + i].empty()) --trackLengths[i];
            }
            --rowsOfLength[row->Count];
            row->Count = line.Cells.size();
            countRow(row->Count);
        }
        for (size_t i = 0; i < row->Count; ++i) {
            std::string& earlier = cellStore[row->First + i];
            if (earlier.empty() && !line.Cells[i].empty()) {
                earlier = std::move(line.Cells[i]);
                cellLines[row->First + i] = line.Line;
                ++trackLengths[i];
            }
        }
    };

    Parse(
        body,
        [&](std::string_view text, uint32_t lineNumber) {
            if (text[0] == ',') return;
            PendingLine& line = queue[queued % QueueLength];
            if (queued >= QueueLength) addRow(line);  // the line queued QueueLength lines ago
            ++queued;
            size_t comma = text.find(',');
            line.Key.assign(text.substr(0, comma));
            line.Line = lineNumber;
            line.Cells.clear();
            while (comma != std::string_view::npos) {
                size_t start = comma + 1;
                comma = text.find(',', start);
                line.Cells.emplace_back(text.substr(start, comma == std::string_view::npos
                                                               ? std::string_view::npos
                                                               : comma - start));
            }
            line.Hash = AtsOrderedMap<Row>::HashOf(line.Key);
            rows.Prefetch(line.Hash);
        },
        firstLineNumber);
    for (size_t i = queued > QueueLength ? queued - QueueLength : 0; i < queued; ++i) {
        addRow(queue[i % QueueLength]);
    }

    if (rows.Empty()) {
        throw AtsInputError(AtsParametricBase::FileNameOf(path) + ": The table has no rows.");
    }
    size_t trackCount = rowsOfLength.size() - 1;
    while (trackCount > 0 && rowsOfLength[trackCount] == 0) --trackCount;
    // Each track sized first, so that filling it copies no pair twice; then one pass over the
    // rows in map order: each row's cells join the tracks of their columns.
    std::vector<std::vector<AtsTable::Track::Pair>> pairs(trackCount);
    std::vector<std::vector<uint32_t>> lines(trackCount);
    for (size_t column = 0; column < trackCount; ++column) {
        pairs[column].reserve(trackLengths[column]);
        lines[column].reserve(trackLengths[column]);
    }
    for (const auto& row : rows) {
        for (size_t column = 0; column < row.second.Count; ++column) {
            std::string& cell = cellStore[row.second.First + column];
            if (cell.empty()) continue;
            pairs[column].emplace_back(row.first, std::move(cell));
            lines[column].push_back(cellLines[row.second.First + column]);
        }
    }
    std::vector<AtsTable::Track> tracks;
    tracks.reserve(trackCount);
    for (size_t column = 0; column < trackCount; ++column) {
        tracks.emplace_back(std::move(pairs[column]), std::move(lines[column]));
    }
    return AtsTable(std::move(tracks), path);
}
