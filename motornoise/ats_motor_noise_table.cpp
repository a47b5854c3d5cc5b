#include "motornoise/ats_motor_noise_table.h"

#include <algorithm>
#include <string>

#include "runtime/ats_errors.h"

AtsMotorNoiseTable::Track::Track(std::vector<Pair> pairs) : _pairs(std::move(pairs)) {}

float AtsMotorNoiseTable::Track::operator[](float x) const {
    const size_t count = _pairs.size();
    if (count == 0) return 0.0f;
    if (count == 1) return _pairs[0].second;
    // Below the first key a curve is silent (or at pitch 0), not held at its first value.
    if (x < _pairs[0].first) return 0.0f;
    size_t i = count - 2;
    for (size_t k = 0; k + 1 < count; ++k) {
        if (x <= _pairs[k].first || x <= _pairs[k + 1].first) {
            i = k;
            break;
        }
    }
    const float lowerKey = _pairs[i].first;
    const float upperKey = _pairs[i + 1].first;
    const float lowerValue = _pairs[i].second;
    const float upperValue = _pairs[i + 1].second;
    const float rise = (upperValue - lowerValue) * (x - lowerKey);
    return lowerValue + rise / (upperKey - lowerKey);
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
