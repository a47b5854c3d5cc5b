#include "params/ats_table_builder.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "params/ats_parametric_base.h"
#include "runtime/ats_errors.h"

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
    _rows.Reserve(lineBreaks + 1);
    _cells.reserve(commas);
    _cellLines.reserve(commas);
}

void AtsTableBuilder::AddLine(std::string_view line, uint32_t lineNumber) {
    if (line[0] == ',') return;
    PendingLine& pending = _queue[_queued % QueueLength];
    if (_queued >= QueueLength) AddRow(pending);  // the line queued QueueLength lines ago
    ++_queued;
    // The buffer must not move: the rows' keys view it.
    if (line.size() > _bodySize - _text->size()) {
        throw AtsInvalidArgumentError("AtsTableBuilder: The lines are longer than the body.");
    }
    // Below 4 GiB: the text is never longer than the body, which the constructor bounded.
    const auto start = static_cast<uint32_t>(_text->size());
    _text->append(line);
    size_t comma = line.find(',');
    pending.Key = Span{start, static_cast<uint32_t>(std::min(comma, line.size()))};
    pending.Line = lineNumber;
    pending.Cells.clear();
    while (comma != std::string_view::npos) {
        const size_t first = comma + 1;
        comma = line.find(',', first);
        const size_t end = std::min(comma, line.size());
        pending.Cells.push_back(
            Span{static_cast<uint32_t>(start + first), static_cast<uint32_t>(end - first)});
    }
    pending.Hash = AtsOrderedMap<Row, std::string_view>::HashOf(TextOf(pending.Key));
    _rows.Prefetch(pending.Hash);
}

void AtsTableBuilder::CountRow(size_t length) {
    if (_rowsOfLength.size() <= length) _rowsOfLength.resize(length + 1, 0);
    ++_rowsOfLength[length];
    if (_trackLengths.size() < length) _trackLengths.resize(length, 0);
}

void AtsTableBuilder::AddRow(const PendingLine& line) {
    auto [row, added] = _rows.FindOrAdd(TextOf(line.Key), line.Hash, [&] {
        return Row{static_cast<uint32_t>(_cells.size()), static_cast<uint32_t>(line.Cells.size())};
    });
    if (!added) {
        MergeRow(*row, line);
        return;
    }
    CountRow(line.Cells.size());
    for (size_t i = 0; i < line.Cells.size(); ++i) {
        if (line.Cells[i].Length != 0) ++_trackLengths[i];
        _cells.push_back(line.Cells[i]);
        _cellLines.push_back(line.Line);
    }
}

void AtsTableBuilder::MergeRow(Row& row, const PendingLine& line) {
    // A repeated key fills the earlier row's empty cells and cuts it to the shorter row.
    if (line.Cells.size() < row.Count) {
        for (size_t i = line.Cells.size(); i < row.Count; ++i) {
            if (_cells[row.First + i].Length != 0) --_trackLengths[i];
        }
        --_rowsOfLength[row.Count];
        row.Count = static_cast<uint32_t>(line.Cells.size());
        CountRow(row.Count);
    }
    for (size_t i = 0; i < row.Count; ++i) {
        Span& earlier = _cells[row.First + i];
        if (earlier.Length == 0 && line.Cells[i].Length != 0) {
            earlier = line.Cells[i];
            _cellLines[row.First + i] = line.Line;
            ++_trackLengths[i];
        }
    }
}

std::vector<AtsTable::Track> AtsTableBuilder::MakeTracks() const {
    size_t trackCount = _rowsOfLength.size() - 1;
    while (trackCount > 0 && _rowsOfLength[trackCount] == 0) --trackCount;
    // Each track sized first, so that filling it moves no pair twice; then one pass over the rows
    // in map order: each row's cells join the tracks of their columns.
    std::vector<std::vector<AtsTable::Track::Pair>> pairs(trackCount);
    std::vector<std::vector<uint32_t>> lines(trackCount);
    for (size_t column = 0; column < trackCount; ++column) {
        pairs[column].reserve(_trackLengths[column]);
        lines[column].reserve(_trackLengths[column]);
    }
    for (const auto& [key, row] : _rows) {
        for (size_t column = 0; column < row.Count; ++column) {
            const Span cell = _cells[row.First + column];
            if (cell.Length == 0) continue;
            pairs[column].emplace_back(key, TextOf(cell));
            lines[column].push_back(_cellLines[row.First + column]);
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
    const size_t queuedFrom = _queued > QueueLength ? _queued - QueueLength : 0;
    for (size_t i = queuedFrom; i < _queued; ++i) AddRow(_queue[i % QueueLength]);
    _queued = 0;
    if (_rows.Empty()) {
        throw AtsInputError(AtsParametricBase::FileNameOf(path) + ": The table has no rows.");
    }
    return AtsTable(MakeTracks(), path);
}
