#include "params/ats_parser.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "params/ats_ini.h"
#include "params/ats_ordered_map.h"
#include "params/ats_table.h"
#include "runtime/ats_errors.h"

namespace {

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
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

void AppendWithoutBlanks(std::string& out, std::string_view text) {
    for (char c : text) {
        if (!IsBlankOrTab(c)) out += c;
    }
}

std::string Quoted(std::string_view line) {
    return "'" + std::string(line) + "'";
}

}  // namespace

std::string AtsParser::ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

void AtsParser::Trim(std::string_view line, std::string& prepared) {
    prepared.clear();
    size_t comment = line.find_first_of("#|;");
    if (comment == 0) return;
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        AppendWithoutBlanks(prepared, line);
        return;
    }
    AppendWithoutBlanks(prepared, line.substr(0, equals));
    prepared += '=';
    std::string_view value = line.substr(equals + 1);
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
            closeSection();
            currentPairs = AtsOrderedMap<std::string>();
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
        std::string key = ToLower(line.substr(0, equals));
        std::string value(line.substr(equals + 1));
        if (currentPairs.Contains(key)) {
            throw AtsInputError(fileName + ": The key '" + key +
                                "' appears more than once in section '[" + currentName + "]'.");
        }
        currentPairs.Add(std::move(key), std::move(value));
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
