#include "params/ats_table_builder.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "params/ats_byte_words.h"
#include "params/ats_parametric_base.h"
#include "runtime/ats_errors.h"

namespace {

// About as many lines as one group of the merge holds: its index (8 bytes a slot, at most half
// full) then takes some 32 KB, which the processor's caches keep while the group is merged.
constexpr size_t GroupLines = 2048;

}  // namespace

AtsTableBuilder::AtsTableBuilder(std::string_view body) {
    if (body.size() >= std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    // Every LF, and every CR that no LF follows, ends a line; each comma starts a cell.
    size_t lineBreaks = 0;
    size_t commas = 0;
    const size_t size = body.size();
    for (size_t i = 0; i < size; ++i) {
        const char c = body[i];
        lineBreaks += c == '\n' || (c == '\r' && (i + 1 == size || body[i + 1] != '\n'));
        commas += c == ',';
    }
    // A prepared line is never longer than the line it comes from.
    _text->reserve(size);
    _bodySize = size;
    _lines.reserve(lineBreaks + 1);
    _cells.reserve(commas);
}

void AtsTableBuilder::AddLine(std::string_view line, uint32_t lineNumber) {
    if (line[0] == ',') return;
    // The buffer must not move: the lines' keys and cells are positions in it.
    if (line.size() > _bodySize - _text->size()) {
        throw AtsInvalidArgumentError("AtsTableBuilder: The lines are longer than the body.");
    }
    // Below 4 GiB: the text is never longer than the body, which the constructor bounded.
    const auto start = static_cast<uint32_t>(_text->size());
    _text->append(line);
    size_t comma = line.find(',');
    Line added;
    added.Key = Span{start, static_cast<uint32_t>(std::min(comma, line.size()))};
    added.First = static_cast<uint32_t>(_cells.size());
    while (comma != std::string_view::npos) {
        const size_t first = comma + 1;
        comma = line.find(',', first);
        const size_t end = std::min(comma, line.size());
        _cells.push_back(
            Span{static_cast<uint32_t>(start + first), static_cast<uint32_t>(end - first)});
    }
    added.Count = static_cast<uint32_t>(_cells.size() - added.First);
    added.Number = lineNumber;
    added.Hash = static_cast<uint32_t>(AtsByteWords::Hash(TextOf(added.Key)));
    // Counted as a row of its own until a merge finds that its key came earlier.
    CountRow(added.Count);
    for (size_t i = 0; i < added.Count; ++i) {
        if (_cells[added.First + i].Length != 0) ++_trackLengths[i];
    }
    _lines.push_back(added);
}

void AtsTableBuilder::CountRow(size_t length) {
    if (_rowsOfLength.size() <= length) _rowsOfLength.resize(length + 1, 0);
    ++_rowsOfLength[length];
    if (_trackLengths.size() < length) _trackLengths.resize(length, 0);
}

std::vector<AtsTableBuilder::Sorted> AtsTableBuilder::Grouped(unsigned bits,
                                                              std::vector<size_t>& starts) const {
    // A counting sort by the top bits of the hash: stable, so file order holds within a group.
    auto groupOf = [bits](uint32_t hash) -> size_t { return bits == 0 ? 0 : hash >> (32 - bits); };
    starts.assign((size_t(1) << bits) + 1, 0);
    for (const Line& line : _lines) ++starts[groupOf(line.Hash) + 1];
    for (size_t g = 1; g < starts.size(); ++g) starts[g] += starts[g - 1];
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    std::vector<Sorted> sorted(_lines.size());
    for (size_t i = 0; i < _lines.size(); ++i) {
        const uint32_t hash = _lines[i].Hash;
        sorted[next[groupOf(hash)]++] = Sorted{hash, static_cast<uint32_t>(i)};
    }
    return sorted;
}

void AtsTableBuilder::MergeRepeatedKeys() {
    unsigned bits = 0;
    while (bits < 24 && (_lines.size() >> bits) > GroupLines) ++bits;
    std::vector<size_t> starts;
    const std::vector<Sorted> sorted = Grouped(bits, starts);
    size_t largest = 0;
    for (size_t g = 0; g + 1 < starts.size(); ++g)
        largest = std::max(largest, starts[g + 1] - starts[g]);
    // One index for every group in turn, at most half full: the first line of each key seen in
    // the group (its number plus one; 0: a free slot), its hash beside it.
    size_t slots = 16;
    while (slots < largest * 2) slots *= 2;
    const size_t mask = slots - 1;
    std::vector<Sorted> index(slots, Sorted{0, 0});
    std::vector<size_t> used;
    used.reserve(largest);
    for (size_t g = 0; g + 1 < starts.size(); ++g) {
        for (size_t k = starts[g]; k < starts[g + 1]; ++k) {
            const Sorted line = sorted[k];
            for (size_t i = line.Hash & mask;; i = (i + 1) & mask) {
                const Sorted slot = index[i];
                if (slot.Line == 0) {
                    index[i] = Sorted{line.Hash, line.Line + 1};
                    used.push_back(i);
                    break;
                }
                Line& earlier = _lines[slot.Line - 1];
                if (slot.Hash == line.Hash &&
                    TextOf(earlier.Key) == TextOf(_lines[line.Line].Key)) {
                    MergeRow(earlier, _lines[line.Line]);
                    break;
                }
            }
        }
        for (size_t i : used) index[i] = Sorted{0, 0};
        used.clear();
    }
}

void AtsTableBuilder::MergeRow(Line& row, Line& later) {
    // The later line was counted as a row of its own; it is none.
    later.Merged = true;
    --_rowsOfLength[later.Count];
    for (size_t i = 0; i < later.Count; ++i) {
        if (_cells[later.First + i].Length != 0) --_trackLengths[i];
    }
    // A repeated key fills the earlier row's empty cells and cuts it to the shorter row.
    if (later.Count < row.Count) {
        for (size_t i = later.Count; i < row.Count; ++i) {
            if (_cells[row.First + i].Length != 0) --_trackLengths[i];
        }
        --_rowsOfLength[row.Count];
        row.Count = later.Count;
        CountRow(row.Count);
    }
    for (size_t i = 0; i < row.Count; ++i) {
        Span& cell = _cells[row.First + i];
        const Span filler = _cells[later.First + i];
        if (cell.Length == 0 && filler.Length != 0) {
            cell = filler;
            if (_cellLines.empty()) _cellLines.assign(_cells.size(), 0);
            _cellLines[row.First + i] = later.Number;
            ++_trackLengths[i];
        }
    }
}

uint32_t AtsTableBuilder::LineOfCell(const Line& row, size_t column) const {
    if (_cellLines.empty() || _cellLines[row.First + column] == 0) return row.Number;
    return _cellLines[row.First + column];
}

std::vector<AtsTable::Track> AtsTableBuilder::MakeTracks() const {
    size_t trackCount = _rowsOfLength.size() - 1;
    while (trackCount > 0 && _rowsOfLength[trackCount] == 0) --trackCount;
    // Each track sized first, so that filling it moves no pair twice; then one pass over the rows
    // in file order (a row stands where its key first appeared): each row's cells join the tracks
    // of their columns.
    std::vector<std::vector<AtsTable::Track::Pair>> pairs(trackCount);
    std::vector<std::vector<uint32_t>> lines(trackCount);
    for (size_t column = 0; column < trackCount; ++column) {
        pairs[column].reserve(_trackLengths[column]);
        lines[column].reserve(_trackLengths[column]);
    }
    for (const Line& row : _lines) {
        if (row.Merged) continue;
        const std::string_view key = TextOf(row.Key);
        for (size_t column = 0; column < row.Count; ++column) {
            const Span cell = _cells[row.First + column];
            if (cell.Length == 0) continue;
            pairs[column].emplace_back(key, TextOf(cell));
            lines[column].push_back(LineOfCell(row, column));
        }
    }
    std::vector<AtsTable::Track> tracks;
    tracks.reserve(trackCount);
    for (size_t column = 0; column < trackCount; ++column) {
        tracks.emplace_back(_text, std::move(pairs[column]), std::move(lines[column]));
    }
    return tracks;
}

AtsTable AtsTableBuilder::Finish(const std::string& path) {
    if (_lines.empty()) {
        throw AtsInputError(AtsParametricBase::FileNameOf(path) + ": The table has no rows.");
    }
    MergeRepeatedKeys();
    return AtsTable(MakeTracks(), path);
}
