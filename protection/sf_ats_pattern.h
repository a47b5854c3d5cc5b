// SfAts::Pattern: the stop pattern of the ATS-ST check, a speed-over-distance table with an end
// position and a target speed. Create lays a pattern ending some distance ahead; Update finds the
// speed it allows at a position; Reset clears it (no limit, 1000 km/h).
//
// The table is a table document whose row keys are distances before the end position (m) and
// whose value columns are allowed speeds (km/h), one track per column; it is read and converted
// to numbers once, at creation. The lookup uses track TableIndex (0) and takes the rows in table
// order, without sorting or interpolation.
//
// Owned by the ATS-ST controller and used only inside its beacon check, on the host thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protection/sf_ats.h"

class SfAts::Pattern {
  public:
    // (distance before the end position in m, allowed speed in km/h)
    using Pair = std::pair<double, double>;
    using Track = std::vector<Pair>;

    // The speed that stands for no limit.
    static constexpr double MaximumVelocity = 1000.0;

    // Reads the table document at `tablePath` (relative paths from the plug-in's directory).
    // Throws the reader's and parser's errors, and AtsFormatError or AtsOverflowError (naming the
    // file, track and row) for a cell that is not a decimal number.
    explicit Pattern(const std::string& tablePath);
    // A pattern over tracks already converted; `tablePath` names the table in messages.
    Pattern(std::vector<Track> table, std::string tablePath);
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // Lays a pattern ending `distance` ahead of `currentPosition`, leading down to
    // `targetVelocity`, and looks it up at `currentPosition`, that is `distance` itself before its
    // end. Rows are compared with distances at 32-bit precision, the precision of a beacon's
    // distance: a row qualifies when its key minus the offset, rounded to 32 bits, is at or above
    // the remaining distance rounded likewise.
    void Create(double currentPosition, double distance, double targetVelocity);
    void Reset();
    // Recomputes IndicatedVelocity and CurrentDistance for `currentPosition`; nothing while no
    // pattern is laid. Throws AtsIndexOutOfRangeError, naming the table's path, when track
    // TableIndex does not exist or holds no row.
    void Update(double currentPosition);

    int32_t TableIndex = 0;

    double EndPosition() const { return _endPosition; }
    double CurrentDistance() const { return _currentDistance; }
    double IndicatedVelocity() const { return _indicatedVelocity; }
    float IndicatedVelocityF() const { return static_cast<float>(_indicatedVelocity); }
    bool IsEnabled() const { return _isEnabled; }
    double TargetVelocity() const { return _targetVelocity; }
    const std::string& TablePath() const { return _tablePath; }

  private:
    void LookUp(double remaining);

    std::vector<Track> _table;
    std::string _tablePath;
    double _endPosition = 0.0;
    double _currentDistance = 0.0;
    double _indicatedVelocity = MaximumVelocity;
    bool _isEnabled = false;
    double _targetVelocity = MaximumVelocity;
};
