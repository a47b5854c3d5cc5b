#include "protection/sf_ats_pattern.h"

#include "params/ats_number_text.h"
#include "params/ats_parametric_base.h"
#include "params/ats_parser.h"
#include "params/ats_storage.h"
#include "params/ats_table.h"
#include "runtime/ats_errors.h"

namespace {

std::vector<SfAts::Pattern::Track> ConvertTable(const AtsTable& table, const std::string& where) {
    std::vector<SfAts::Pattern::Track> tracks;
    tracks.reserve(table.Tracks().size());
    for (size_t t = 0; t < table.Tracks().size(); ++t) {
        const AtsTable::Track& cells = table.Tracks()[t];
        const auto& pairs = cells.Pairs();
        SfAts::Pattern::Track track;
        track.reserve(pairs.size());
        for (size_t r = 0; r < pairs.size(); ++r) {
            // The file and line as editors and compilers name them, then the column of the file
            // (the key is column 1, track 0 column 2).
            auto context = [&] {
                return AtsParametricBase::WithLine(where, cells.LineOf(r)) + ": column " +
                       std::to_string(t + 2) + ": ";
            };
            double key = AtsNumberText::WithContext(
                context, [&] { return AtsNumberText::ToFp64(pairs[r].first); });
            double value = AtsNumberText::WithContext(
                context, [&] { return AtsNumberText::ToFp64(pairs[r].second); });
            track.emplace_back(key, value);
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

}  // namespace

SfAts::Pattern::Pattern(const std::string& tablePath)
    : Pattern(std::vector<Track>(), AtsStorage::ResolvePath(tablePath)) {
    // The path is resolved once; the messages of the conversion name the file as resolved.
    _table =
        ConvertTable(AtsParser::ParseTable(tablePath, AtsStorage::ReadNumberedText), _tablePath);
}

SfAts::Pattern::Pattern(std::vector<Track> table, std::string tablePath)
    : _table(std::move(table)), _tablePath(std::move(tablePath)) {}

void SfAts::Pattern::Reset() {
    _isEnabled = false;
    _indicatedVelocity = MaximumVelocity;
    _endPosition = 0.0;
    _currentDistance = 0.0;
    _targetVelocity = MaximumVelocity;
}

void SfAts::Pattern::Create(double currentPosition, double distance, double targetVelocity) {
    Reset();
    _endPosition = currentPosition + distance;
    _targetVelocity = targetVelocity;
    _isEnabled = true;
    // At the position where it is laid the pattern is `distance` from its end. Recomputing that
    // as EndPosition - currentPosition may land a hair beyond a row (200.00000000000003 for 200),
    // so the row would depend on where in its binary fraction the train happens to stand.
    LookUp(distance);
}

void SfAts::Pattern::Update(double currentPosition) {
    if (!_isEnabled) return;
    LookUp(_endPosition - currentPosition);
}

void SfAts::Pattern::LookUp(double remaining) {
    if (TableIndex < 0 || static_cast<size_t>(TableIndex) >= _table.size() ||
        _table[static_cast<size_t>(TableIndex)].empty()) {
        throw AtsIndexOutOfRangeError("Pattern: The stop pattern table has no values in column " +
                                      std::to_string(TableIndex + 1) + ": " + _tablePath);
    }
    const Track& track = _table[static_cast<size_t>(TableIndex)];

    double result = track.back().second;

    // The row at which the pattern reaches the target speed is placed onto the end position.
    double offset = 0.0;
    for (const Pair& pair : track) {
        if (pair.second >= _targetVelocity) {
            offset = pair.first;
            break;
        }
    }
    // Distances are compared as precisely as the host gives them: the beacon's distance arrives
    // as a 32-bit float, so a row written 137.3 must qualify for a beacon 137.3 m before its
    // signal (137.3f is a little more than the 64-bit 137.3).
    const float remainingF = static_cast<float>(remaining);
    for (const Pair& pair : track) {
        if (pair.first >= offset && static_cast<float>(pair.first - offset) >= remainingF) {
            result = pair.second;
            break;
        }
    }

    _indicatedVelocity = result;
    _currentDistance = remaining;
}
