// AtsMotorNoiseTable: the curves of one motor-noise table file, one per sound index. Value
// column i of the file (the first after the key column is 0) becomes curve i, which drives the
// sound whose index is i; a pitch table holds factors of the sound's own sample rate, a volume
// table volume factors from 0 (silent) to 1 (full).
//
// Built once (by the importer, or directly by a behaviour) and never changed; the synthesiser
// that holds it evaluates its curves on every update, on the host thread.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class AtsTable;

class AtsMotorNoiseTable {
  public:
    // One curve: points in ascending key order, linear between them.
    class Track {
      public:
        using Pair = std::pair<float, float>;  // (key, value)

        // Holds `pairs` in the order passed.
        explicit Track(std::vector<Pair> pairs);

        const std::vector<Pair>& Pairs() const { return _pairs; }

        // The curve at `x`, in 32-bit arithmetic: 0 without points; the one value of a single
        // point everywhere; 0 below the first key; otherwise linear on the first segment whose
        // upper key reaches `x`, the last segment continued beyond the last key. A segment of
        // zero width gives a result that is not finite.
        float operator[](float x) const;

      private:
        std::vector<Pair> _pairs;
        bool _ascending = true;  // keys are numbers in ascending order
    };

    // Converts every track of `table`, in track order: each (key, value) cell pair is read by
    // the decimal rule as two 32-bit numbers, then the pairs are sorted by key, stably, so equal
    // keys keep their order from the file. A cell that does not convert fails with the number
    // rule's format or overflow error.
    explicit AtsMotorNoiseTable(const AtsTable& table);
    explicit AtsMotorNoiseTable(std::vector<Track> tracks);

    const std::vector<Track>& Tracks() const { return _tracks; }
    // Curve `index`; AtsIndexOutOfRangeError outside 0 to Length() - 1.
    const Track& operator[](int32_t index) const;
    int32_t Length() const { return static_cast<int32_t>(_tracks.size()); }

  private:
    std::vector<Track> _tracks;
};
