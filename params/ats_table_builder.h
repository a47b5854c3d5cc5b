// AtsTableBuilder: the rows of one table document as they are read, merged by key, and the
// tracks made from them at the end. AtsParser::ParseTable creates one per parse, hands it every
// prepared line in file order (AddLine) and takes the table (Finish).
//
// Every line is copied once, into one text buffer that the finished table's tracks share; a key
// or a cell is a position and a length in that buffer, so that no cell costs a string of its own
// and the work and the memory of a parse grow in step with the number of rows. The rows follow
// the merge rules of a table document: a key seen again fills the earlier row's empty cells and
// cuts it to the shorter of the two lines, in its place.
//
// One thread; the builder is used once: AddLine only before Finish. The view AddLine is given
// need not outlive the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "params/ats_ordered_map.h"
#include "params/ats_table.h"

class AtsTableBuilder {
  public:
    // Room for the rows and cells of `body`, the text whose prepared lines will follow, so that
    // nothing grows while they are added. Throws std::bad_alloc for a body of 4 GiB or more, which
    // no process of the 32-bit host could hold (ParseTable names the file then).
    explicit AtsTableBuilder(std::string_view body);
    AtsTableBuilder(const AtsTableBuilder&) = delete;
    AtsTableBuilder& operator=(const AtsTableBuilder&) = delete;

    // One prepared line (not empty) of the body given to the constructor and its line number in
    // the file. A line starting with a comma has no key and is ignored. Throws
    // AtsInvalidArgumentError when the lines add up to more than the body.
    void AddLine(std::string_view line, uint32_t lineNumber);

    // The table of the rows added, with `path` as its path. Throws AtsInputError (naming the file
    // of `path`) when no row was added.
    AtsTable Finish(const std::string& path);

  private:
    // A piece of the text buffer. 32 bits each, so that a cell takes 8 bytes: the text of a
    // table is below 4 GiB (the constructor refuses a longer one).
    struct Span {
        uint32_t Offset = 0;
        uint32_t Length = 0;
    };
    // A row: its run of cells in _cells (its key is the map's, a view of the text).
    struct Row {
        uint32_t First;
        uint32_t Count;
    };
    // A line read but not yet merged into the rows.
    struct PendingLine {
        Span Key;
        size_t Hash = 0;
        uint32_t Line = 0;
        std::vector<Span> Cells;
    };

    std::string_view TextOf(Span span) const {
        return std::string_view(*_text).substr(span.Offset, span.Length);
    }
    void AddRow(const PendingLine& line);
    void MergeRow(Row& row, const PendingLine& line);
    void CountRow(size_t length);
    std::vector<AtsTable::Track> MakeTracks() const;

    // Every line added, one after the other, in a buffer sized for the whole body at the start
    // and never moved, so that the rows' keys and the finished tracks view it where it lies.
    std::shared_ptr<std::string> _text = std::make_shared<std::string>();
    size_t _bodySize = 0;  // what the buffer was sized for
    AtsOrderedMap<Row, std::string_view> _rows;
    std::vector<Span> _cells;          // the cells of every row, a run per row
    std::vector<uint32_t> _cellLines;  // the line each cell came from, beside _cells

    // Lines wait in a short queue before their key is looked up, so that the index slot the key
    // hashes to arrives from memory meanwhile (a large table's index fits in no cache). Keys are
    // still looked up and added in file order.
    static constexpr size_t QueueLength = 16;
    std::vector<PendingLine> _queue = std::vector<PendingLine>(QueueLength);
    size_t _queued = 0;

    // Kept up to date row by row, so that the tracks are sized without another pass over the
    // rows: the number of rows of each length, and the number of non-empty cells of each column.
    std::vector<size_t> _rowsOfLength;
    std::vector<size_t> _trackLengths;
};
