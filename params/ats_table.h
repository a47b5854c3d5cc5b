// AtsTable: a parsed table document, as AtsParser::ParseTable builds it. Each row of the file is
// a key and one cell per curve; track i holds the (key, cell) pairs of column i after the key, in
// the order the keys first appeared. Keys and values stay text; consumers convert them.
//
// A pair is two views of text its track holds: the tracks of a parsed table share one buffer
// with the text of every row (AtsTableBuilder), so that a cell costs no string of its own; a
// track made from pairs keeps its own copy of their texts. A copy of a track shares its text.
//
// Immutable after parsing apart from Track::SetPairs; the pairs, views and references returned
// stay valid as long as a track holding them lives (the table, or a copy of the track) and are
// invalidated by SetPairs on their track.
#pragma once

#include <cstdint>
#include <memory>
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
        using Pair = std::pair<std::string_view, std::string_view>;

        Track() = default;
        // The pairs, their texts copied into the track. `lines` holds the line of the file each
        // pair's value came from, in the pairs' order (empty: lines unknown).
        explicit Track(const std::vector<Pair>& pairs, std::vector<uint32_t> lines = {});
        // Pairs that view `text`, which the track shares (the parser's buffer); `lines` as above.
        Track(std::shared_ptr<const std::string> text, std::vector<Pair> pairs,
              std::vector<uint32_t> lines);

        const std::vector<Pair>& Pairs() const { return _pairs; }
        // Replaces the pairs, their texts copied into the track; their lines are then unknown.
        void SetPairs(const std::vector<Pair>& pairs);
        // The line of the file that holds the value of pair `index`; 0 when unknown.
        uint32_t LineOf(size_t index) const { return index < _lines.size() ? _lines[index] : 0; }

        // Pairs()[index]; AtsIndexOutOfRangeError outside 0 .. Length() - 1.
        const Pair& operator[](int32_t index) const;
        // The value of the pair whose key is exactly `key`; AtsKeyNotFoundError when none is.
        std::string_view operator[](std::string_view key) const;
        int32_t Length() const { return static_cast<int32_t>(_pairs.size()); }

      private:
        // Copies the texts of `pairs` into a buffer of the track's own and views them there.
        void Own(const std::vector<Pair>& pairs);

        std::shared_ptr<const std::string> _text;  // what the pairs view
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
