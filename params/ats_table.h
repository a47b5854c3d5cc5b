// AtsTable: a parsed table document, as AtsParser::ParseTable builds it. Each row of the file is
// a key and one cell per curve; track i holds the (key, cell) pairs of column i after the key, in
// the order the keys first appeared. Keys and values stay strings; consumers convert them.
//
// Immutable after parsing apart from Track::SetPairs; references returned stay valid as long as
// the table and are invalidated by SetPairs on their track.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AtsTable {
  public:
    // One curve: its points in row order; within a parsed track every key occurs once and no
    // value is empty.
    class Track {
      public:
        using Pair = std::pair<std::string, std::string>;

        Track() = default;
        // `lines` holds the line of the file each pair's value came from, in the pairs' order
        // (empty: lines unknown).
        explicit Track(std::vector<Pair> pairs, std::vector<uint32_t> lines = {})
            : _pairs(std::move(pairs)), _lines(std::move(lines)) {}

        const std::vector<Pair>& Pairs() const { return _pairs; }
        // Replaces the pairs; their lines are then unknown.
        void SetPairs(std::vector<Pair> pairs) {
            _pairs = std::move(pairs);
            _lines.clear();
        }
        // The line of the file that holds the value of pair `index`; 0 when unknown.
        uint32_t LineOf(size_t index) const { return index < _lines.size() ? _lines[index] : 0; }

        // Pairs()[index]; AtsIndexOutOfRangeError outside 0 .. Length() - 1.
        const Pair& operator[](int32_t index) const;
        // The value of the pair whose key is exactly `key`; AtsKeyNotFoundError when none is.
        const std::string& operator[](std::string_view key) const;
        int32_t Length() const { return static_cast<int32_t>(_pairs.size()); }

      private:
        std::vector<Pair> _pairs;
        std::vector<uint32_t> _lines;
    };

    AtsTable(std::vector<Track> tracks, std::string path);

    const std::vector<Track>& Tracks() const { return _tracks; }
    // Tracks()[trackIndex]; AtsIndexOutOfRangeError outside 0 .. Length() - 1.
    const Track& operator[](int32_t trackIndex) const;
    int32_t Length() const { return static_cast<int32_t>(_tracks.size()); }
    // The path the table was parsed from, as the caller gave it.
    const std::string& Path() const { return _path; }

  private:
    std::vector<Track> _tracks;
    std::string _path;
};
