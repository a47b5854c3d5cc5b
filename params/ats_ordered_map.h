// AtsOrderedMap: a map from string keys to values that remembers the order in which keys were
// added. Beside the ordered entries lies an open-addressing hash index (positions into the entry
// array, no nodes of its own), so lookups and additions take constant time and a parse stays
// linear in the size of its file, also for tables of a million rows.
//
// Keys compare exactly; callers lower-case them first where letter case must not matter. Values
// are owned by the map; pointers returned by Find stay valid until the next Add or Reserve. Keys
// are strings the map owns, or, with Key = std::string_view, views of text that the caller keeps
// in place for the map's whole life (the table builder's one buffer).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "params/ats_byte_words.h"

template <class Value, class Key = std::string>
class AtsOrderedMap {
  public:
    using Entry = std::pair<Key, Value>;

    // Adds `key` with `value` at the end; returns false (and changes nothing) when `key` is there.
    bool Add(Key key, Value value) {
        size_t hash = Hash(key);
        if (Slot(key, hash) != kNone) return false;
        Append(std::move(key), std::move(value), hash);
        return true;
    }

    // The hash the index files `key` under, for FindOrAdd and Prefetch.
    static size_t HashOf(std::string_view key) { return Hash(key); }

    // Asks the processor to fetch the index slot that `hash` starts at, so that a lookup shortly
    // after does not wait for memory. A hint only: it changes nothing.
    void Prefetch(size_t hash) const {
        if (_tags.empty()) return;
        const size_t i = Start(hash);
        __builtin_prefetch(&_tags[i]);
        __builtin_prefetch(&_positions[i], 1);
    }

    // The value of `key` (whose HashOf is `hash`); when `key` is not there, it is first added at
    // the end with the value `make()`. The flag is true when it was added. One probe either way.
    template <class Make>
    std::pair<Value*, bool> FindOrAdd(std::string_view key, size_t hash, Make&& make) {
        size_t position = Slot(key, hash);
        if (position != kNone) return {&_entries[position].second, false};
        Append(Key(key), make(), hash);
        return {&_entries.back().second, true};
    }

    // Room for `count` entries, so that a parse of a known number of lines never re-indexes.
    void Reserve(size_t count) {
        _entries.reserve(count);
        if (SlotsFor(count) > _tags.size()) Rehash(SlotsFor(count));
    }

    const Value* Find(std::string_view key) const {
        size_t position = Slot(key, Hash(key));
        return position == kNone ? nullptr : &_entries[position].second;
    }
    Value* Find(std::string_view key) {
        size_t position = Slot(key, Hash(key));
        return position == kNone ? nullptr : &_entries[position].second;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The position of `key` in the order of addition (At(position) holds it), or Size() when it
    // is not there.
    size_t PositionOf(std::string_view key) const {
        size_t position = Slot(key, Hash(key));
        return position == kNone ? _entries.size() : position;
    }

    size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    const Entry& At(size_t position) const { return _entries.at(position); }
    typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // A hash of every byte of the key, a word at a time; the top byte serves as the tag, the low
    // bits choose the slot.
    static size_t Hash(std::string_view key) {
        return static_cast<size_t>(AtsByteWords::Hash(key));
    }

    // The entry position holding `key`, or kNone.
    size_t Slot(std::string_view key, size_t hash) const {
        if (_tags.empty()) return kNone;
        const uint8_t tag = TagOf(hash);
        for (size_t i = Start(hash);; i = Next(i)) {
            if (_tags[i] == 0) return kNone;
            if (_tags[i] == tag && _entries[_positions[i]].first == key) return _positions[i];
        }
    }

    // The index is two arrays of slots: a byte of each key's hash (0: free), which is all that
    // most probes read and which stays in the caches even for a million keys, and the entry's
    // position, read only when the byte matches. At most three quarters of the slots are used:
    // probes stay short, and the index of a small map (a settings section) stays small.
    static size_t SlotsFor(size_t count) { return count + count / 3 + 1; }

    // The slot a probe for `hash` starts at: the hash's bits below the tag's, scaled to the
    // number of slots (which need not be a power of two, so that the index is no larger than its
    // load calls for).
    size_t Start(size_t hash) const {
        const auto bits = static_cast<uint32_t>(sizeof(size_t) > 4 ? hash : hash << 8);
        return static_cast<size_t>((static_cast<uint64_t>(bits) * _tags.size()) >> 32);
    }
    size_t Next(size_t slot) const { return slot + 1 == _tags.size() ? 0 : slot + 1; }

    static uint8_t TagOf(size_t hash) {
        return static_cast<uint8_t>((hash >> (sizeof(size_t) * 8 - 8)) | 1);
    }

    void Append(Key key, Value value, size_t hash) {
        if (SlotsFor(_entries.size() + 1) > _tags.size()) {
            Rehash(std::max(SlotsFor(_entries.size() + 1), _tags.size() * 2));
        }
        _entries.emplace_back(std::move(key), std::move(value));
        Place(_entries.size() - 1, hash);
    }

    void Place(size_t position, size_t hash) {
        size_t i = Start(hash);
        while (_tags[i] != 0) i = Next(i);
        _tags[i] = TagOf(hash);
        _positions[i] = static_cast<uint32_t>(position);
    }

    void Rehash(size_t minimum) {
        const size_t size = std::max<size_t>(minimum, 16);
        _tags.assign(size, 0);
        _positions.assign(size, 0);
        for (size_t position = 0; position < _entries.size(); ++position) {
            Place(position, Hash(_entries[position].first));
        }
    }

    std::vector<Entry> _entries;
    std::vector<uint8_t> _tags;
    std::vector<uint32_t> _positions;
};
