/*
 * Keeps the text behind a table's tracks alive and gives checked access to tracks and pairs. Pairs
 * are bare views, so whatever sets _pairs must also set _text to the buffer they point into.
 * Lookups throw instead of returning a default.
 */
#include "params/ats_table.h"

#include "runtime/ats_errors.h"

AtsTable::Track::Track(const std::vector<Pair>& pairs, std::vector<uint32_t> lines)
    : _lines(std::move(lines)) {
    Own(pairs);
}

// Every pair must already view `text`; sharing the pointer is what keeps those bytes alive.
AtsTable::Track::Track(std::shared_ptr<const std::string> text, std::vector<Pair> pairs,
                       std::vector<uint32_t> lines)
    : _text(std::move(text)), _pairs(std::move(pairs)), _lines(std::move(lines)) {}

void AtsTable::Track::SetPairs(const std::vector<Pair>& pairs) {
    Own(pairs);  // before the old text goes: `pairs` may view it
    _lines.clear();
}

// Joins all texts without separators and cuts them apart again by length: ("0","45") and
// ("10","50") become "0451050", with views starting at 0, 1, 3 and 5.
void AtsTable::Track::Own(const std::vector<Pair>& pairs) {
    auto text = std::make_shared<std::string>();
    size_t size = 0;
    for (const Pair& pair : pairs) size += pair.first.size() + pair.second.size();
    text->reserve(size);
    for (const Pair& pair : pairs) {
        text->append(pair.first);
        text->append(pair.second);
    }
    // The views are taken once the buffer is complete and will not move again.
    std::vector<Pair> owned;
    owned.reserve(pairs.size());
    const std::string_view all(*text);
    size_t offset = 0;
    for (const Pair& pair : pairs) {
        const std::string_view key = all.substr(offset, pair.first.size());
        offset += pair.first.size();
        owned.emplace_back(key, all.substr(offset, pair.second.size()));
        offset += pair.second.size();
    }
    // Members change only after the last read of `pairs`, which may be this track's own _pairs.
    // Moving the pointer leaves the string where it is, so the new views stay valid.
    _pairs = std::move(owned);
    _text = std::move(text);
}

const AtsTable::Track::Pair& AtsTable::Track::operator[](int32_t index) const {
    if (index < 0 || index >= Length()) {
        throw AtsIndexOutOfRangeError("AtsTable: The pair index is out of range: " +
                                      std::to_string(index));
    }
    return _pairs[static_cast<size_t>(index)];
}

// Linear scan; if SetPairs stored a key twice, the first pair wins.
std::string_view AtsTable::Track::operator[](std::string_view key) const {
    for (const Pair& pair : _pairs) {
        if (pair.first == key) return pair.second;
    }
    throw AtsKeyNotFoundError("AtsTable: The key does not exist in the track: " + std::string(key));
}

AtsTable::AtsTable(std::vector<Track> tracks, std::string path)
    : _tracks(std::move(tracks)), _path(std::move(path)) {}

const AtsTable::Track& AtsTable::operator[](int32_t trackIndex) const {
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (trackIndex < 0 || trackIndex >= Length()) {
        throw AtsIndexOutOfRangeError("AtsTable: The track index is out of range: " +
                                      std::to_string(trackIndex));
    }
    return _tracks[static_cast<size_t>(trackIndex)];
}
