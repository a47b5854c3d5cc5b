#include "params/ats_parser.h"

#include <algorithm>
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

std::string Quoted(std::string_view line) {
    return "'" + std::string(line) + "'";
}

}  // namespace

std::string AtsParser::ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Branch-free, so that the loop vectorises.
        c = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 'a' - 'A' : 0));
    }
    return result;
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
    std::string_view value = line.substr(i + 1);
    size_t comment = 0;
    while (comment < value.size() && KindOf(value[comment]) != CommentStart) ++comment;
    value = value.substr(0, comment);
    for (size_t skip = WhiteSpaceLength(value); skip > 0; skip = WhiteSpaceLength(value)) {
        value.remove_prefix(skip);
    }
    prepared.append(value.data(), value.size());
}

AtsIni AtsParser::ParseIni(const std::string& path, const ReadFunction& readFunction) {
    std::string body = readFunction(path);
    return ParseIni(std::string_view(body), path);
}

AtsIni AtsParser::ParseIni(std::string_view body, const std::string& path) {
    const std::string fileName = AtsParametricBase::FileNameOf(path);
    AtsOrderedMap<AtsIni::Section> sections;
    std::string currentName;
    AtsOrderedMap<std::string> currentPairs;

    auto closeSection = [&]() {
        if (currentName.empty()) return;
        std::string name = currentName;
        AtsIni::Section section(name, std::move(currentPairs), path);
        if (!sections.Add(std::move(name), std::move(section))) {
            throw AtsInputError(fileName + ": The section '[" + currentName +
                                "]' appears more than once.");
        }
    };

    Parse(body, [&](std::string_view line) {
        if (line[0] == '[') {
            // Sections of one file tend to be alike: room for as many keys as the last one had,
            // so that filling it does not re-index again and again.
            const size_t lastSize = currentPairs.Size();
            closeSection();
            currentPairs = AtsOrderedMap<std::string>();
            currentPairs.Reserve(lastSize);
            std::string name;
            for (char c : line) {
                if (c != '[' && c != ']') name += c;
            }
            currentName = ToLower(name);
            return;
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            throw AtsInputError(
                fileName +
                ": The line is neither a section header nor a key line: " + Quoted(line));
        }
        // Add looks the key up itself: one hash per line, and the key is only rebuilt for the
        // error.
        if (!currentPairs.Add(ToLower(line.substr(0, equals)),
                              std::string(line.substr(equals + 1)))) {
            throw AtsInputError(fileName + ": The key '" + ToLower(line.substr(0, equals)) +
                                "' appears more than once in section '[" + currentName + "]'.");
        }
    });
    closeSection();
    return AtsIni(std::move(sections), path);
}

AtsTable AtsParser::ParseTable(const std::string& path, const ReadFunction& readFunction) {
    std::string body = readFunction(path);
    return ParseTable(std::string_view(body), path);
}

AtsTable AtsParser::ParseTable(std::string_view body, const std::string& path) {
    using Row = std::vector<std::string>;
    AtsOrderedMap<Row> rows;
    rows.Reserve(static_cast<size_t>(std::count(body.begin(), body.end(), '\n')) + 1);
    std::string key;
    Row cells;

    Parse(body, [&](std::string_view line) {
        if (line[0] == ',') return;
        size_t comma = line.find(',');
        key.assign(line.substr(0, comma));
        cells.clear();
        while (comma != std::string_view::npos) {
            size_t start = comma + 1;
            comma = line.find(',', start);
            cells.emplace_back(line.substr(
                start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        }
        Row* earlier = rows.Find(key);
        if (earlier == nullptr) {
            rows.Add(key, cells);
            return;
        }
        // A repeated key fills the earlier row's empty cells and cuts it to the shorter row.
        if (cells.size() < earlier->size()) earlier->resize(cells.size());
        for (size_t i = 0; i < earlier->size(); ++i) {
            if ((*earlier)[i].empty()) (*earlier)[i] = std::move(cells[i]);
        }
    });

    if (rows.Empty()) {
        throw AtsInputError(AtsParametricBase::FileNameOf(path) + ": The table has no rows.");
    }
    size_t trackCount = 0;
    for (const auto& row : rows) {
        if (row.second.size() > trackCount) trackCount = row.second.size();
    }
    // One pass over the rows in map order: each row's cells join the tracks of their columns.
    std::vector<std::vector<AtsTable::Track::Pair>> pairs(trackCount);
    for (const auto& row : rows) {
        for (size_t column = 0; column < row.second.size(); ++column) {
            if (!row.second[column].empty()) {
                pairs[column].emplace_back(row.first, row.second[column]);
            }
        }
    }
    std::vector<AtsTable::Track> tracks;
    tracks.reserve(trackCount);
    for (auto& track : pairs) tracks.emplace_back(std::move(track));
    return AtsTable(std::move(tracks), path);
}
