#include "params/ats_table.h"

#include "runtime/ats_errors.h"

const AtsTable::Track::Pair& AtsTable::Track::operator[](int32_t index) const {
    if (index < 0 || index >= Length()) {
        throw AtsIndexOutOfRangeError("AtsTable: The pair index is out of range: " +
                                      std::to_string(index));
    }
    return _pairs[static_cast<size_t>(index)];
}

const std::string& AtsTable::Track::operator[](std::string_view key) const {
    for (const Pair& pair : _pairs) {
        if (pair.first == key) return pair.second;
    }
    throw AtsKeyNotFoundError("AtsTable: The key does not exist in the track: " + std::string(key));
}

AtsTable::AtsTable(std::vector<Track> tracks, std::string path)
    : _tracks(std::move(tracks)), _path(std::move(path)) {}

const AtsTable::Track& AtsTable::operator[](int32_t trackIndex) const {
    if (trackIndex < 0 || trackIndex >= Length()) {
        throw AtsIndexOutOfRangeError("AtsTable: The track index is out of range: " +
                                      std::to_string(trackIndex));
    }
    return _tracks[static_cast<size_t>(trackIndex)];
}
