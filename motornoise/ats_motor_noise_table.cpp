#include "motornoise/ats_motor_noise_table.h"

#include <algorithm>
#include <string>

#include "params/ats_number_text.h"
#include "params/ats_parametric_base.h"
#include "params/ats_table.h"
#include "runtime/ats_errors.h"

AtsMotorNoiseTable::Track::Track(std::vector<Pair> pairs) : _pairs(std::move(pairs)) {
    // Keys that are numbers in ascending order (as every converted table has them) allow a binary
    // search for the segment; the comparison is false for a key that is not a number.
    for (size_t k = 0; k + 1 < _pairs.size(); ++k) {
        if (!(_pairs[k + 1].first >= _pairs[k].first)) _ascending = false;
    }
}

float AtsMotorNoiseTable::Track::operator[](float x) const {
    const size_t count = _pairs.size();
    if (count == 0) return 0.0f;
    if (count == 1) return _pairs[0].second;
    // Below the first key a curve is silent (or at pitch 0), not held at its first value.
    if (x < _pairs[0].first) return 0.0f;
    size_t i = count - 2;
    if (_ascending) {
        // In ascending keys the first segment whose upper key reaches `x` is the one found below;
        // `x` beyond the last key (or not a number) keeps the last segment.
        auto upper =
            std::lower_bound(_pairs.begin() + 1, _pairs.end(), x,
                             [](const Pair& pair, float value) { return pair.first < value; });
        if (upper != _pairs.end()) i = static_cast<size_t>(upper - _pairs.begin()) - 1;
    } else {
        for (size_t k = 0; k + 1 < count; ++k) {
            if (x <= _pairs[k].first || x <= _pairs[k + 1].first) {
                i = k;
                break;
            }
        }
    }
    const float lowerKey = _pairs[i].first;
    const float upperKey = _pairs[i + 1].first;
    const float lowerValue = _pairs[i].second;
    const float upperValue = _pairs[i + 1].second;
    const float rise = (upperValue - lowerValue) * (x - lowerKey);
    return lowerValue + rise / (upperKey - lowerKey);
}

AtsMotorNoiseTable::AtsMotorNoiseTable(const AtsTable& table) {
    const std::string fileName = AtsParametricBase::FileNameOf(table.Path());
    _tracks.reserve(table.Tracks().size());
    for (const AtsTable::Track& cells : table.Tracks()) {
        std::vector<Track::Pair> pairs;
        pairs.reserve(cells.Pairs().size());
        for (size_t i = 0; i < cells.Pairs().size(); ++i) {
            const AtsTable::Track::Pair& cell = cells.Pairs()[i];
            auto where = [&] {
                return AtsParametricBase::WithLine(fileName, cells.LineOf(i)) + ": " +
                       std::string(cell.first) + ": ";
            };
            float key = AtsNumberText::WithContext(
                where, [&] { return AtsNumberText::ToFp32(cell.first); });
            float value = AtsNumberText::WithContext(
                where, [&] { return AtsNumberText::ToFp32(cell.second); });
            pairs.emplace_back(key, value);
        }
        // Stable, so that points with equal keys keep their order from the file.
        std::stable_sort(
            pairs.begin(), pairs.end(),
            [](const Track::Pair& a, const Track::Pair& b) { return a.first < b.first; });
        _tracks.emplace_back(std::move(pairs));
    }
}

AtsMotorNoiseTable::AtsMotorNoiseTable(std::vector<Track> tracks) : _tracks(std::move(tracks)) {}

const AtsMotorNoiseTable::Track& AtsMotorNoiseTable::operator[](int32_t index) const {
    if (index < 0 || index >= Length()) {
        throw AtsIndexOutOfRangeError("AtsMotorNoiseTable: The index " + std::to_string(index) +
                                      " is out of range of " + std::to_string(Length()) +
                                      " curves.");
    }
    return _tracks[static_cast<size_t>(index)];
}
