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
// Repeated keys are found at the end, not line by line: the lines are first sorted by their key's
// hash into groups small enough that each group's index stays in the processor's caches (a
// stable sort, so that the lines of one key keep their file order), and the groups are then merged
// one after the other. A large table thus never waits on an index the size of the whole table.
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
    // A line read: its key, its run of cells in _cells and its number in the file. A line whose
    // key came earlier is merged into the row of that earlier line, which its own row then is.
    struct Line {
        Span Key;
        uint32_t First = 0;
        uint32_t Count = 0;
        uint32_t Number = 0;
        uint32_t Hash = 0;
        bool Merged = false;  // its key came earlier: no row of its own
    };
    // A line in the order of the groups: its hash beside it, so that the merge reads the lines of
    // a group one after the other.
    struct Sorted {
        uint32_t Hash;
        uint32_t Line;
    };

    std::string_view TextOf(Span span) const {
        return std::string_view(*_text).substr(span.Offset, span.Length);
    }
    // The lines, grouped by the top `bits` of their hash, file order within each group; `starts`
    // is given where each group starts (and, last, the end).
    std::vector<Sorted> Grouped(unsigned bits, std::vector<size_t>& starts) const;
    // Finds every line whose key an earlier line has, and merges it into that line's row.
    void MergeRepeatedKeys();
    void MergeRow(Line& row, Line& later);
    void CountRow(size_t length);
    std::vector<AtsTable::Track> MakeTracks() const;
    uint32_t LineOfCell(const Line& row, size_t column) const;

    // Every line added, one after the other, in a buffer sized for the whole body at the start
    // and never moved, so that the rows' keys and the finished tracks view it where it lies.
    std::shared_ptr<std::string> _text = std::make_shared<std::string>();
    size_t _bodySize = 0;  // what the buffer was sized for
    std::vector<Line> _lines;
    std::vector<Span> _cells;  // the cells of every line, a run per line
    // The line each cell came from, beside _cells: kept only once a merge fills a cell from a
    // later line (until then every cell is its own line's); 0 there for a cell of its row's line.
    std::vector<uint32_t> _cellLines;

    // Kept up to date row by row, so that the tracks are sized without another pass over the
    // rows: the number of rows of each length, and the number of non-empty cells of each column.
    std::vector<size_t> _rowsOfLength;
    std::vector<size_t> _trackLengths;
};
