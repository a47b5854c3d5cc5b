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
    : Pattern(ConvertTable(AtsParser::ParseTable(tablePath, AtsStorage::ReadNumberedText),
                           AtsStorage::ResolvePath(tablePath)),
              AtsStorage::ResolvePath(tablePath)) {}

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
    Update(currentPosition);
}

void SfAts::Pattern::Update(double currentPosition) {
    if (!_isEnabled) return;
    if (TableIndex < 0 || static_cast<size_t>(TableIndex) >= _table.size() ||
        _table[static_cast<size_t>(TableIndex)].empty()) {
        throw AtsIndexOutOfRangeError("Pattern: The stop pattern table has no values in column " +
                                      std::to_string(TableIndex + 1) + ": " + _tablePath);
    }
    const Track& track = _table[static_cast<size_t>(TableIndex)];

    double result = track.back().second;
    const double remaining = _endPosition - currentPosition;

    // The row at which the pattern reaches the target speed is placed onto the end position.
    double offset = 0.0;
    for (const Pair& pair : track) {
        if (pair.second >= _targetVelocity) {
            offset = pair.first;
            break;
        }
    }
    for (const Pair& pair : track) {
        if (pair.first >= offset && pair.first - offset >= remaining) {
            result = pair.second;
            break;
        }
    }

    _indicatedVelocity = result;
    _currentDistance = remaining;
}
