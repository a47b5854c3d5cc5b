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

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
        const size_t i = hash & (_tags.size() - 1);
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
        if (count * 2 > _tags.size()) Rehash(count * 2);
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

    static size_t Hash(std::string_view key) { return std::hash<std::string_view>()(key); }

    // The entry position holding `key`, or kNone.
    size_t Slot(std::string_view key, size_t hash) const {
        if (_tags.empty()) return kNone;
        size_t mask = _tags.size() - 1;
        const uint8_t tag = TagOf(hash);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            if (_tags[i] == 0) return kNone;
            if (_tags[i] == tag && _entries[_positions[i]].first == key) return _positions[i];
        }
    }

    // The index is two arrays of slots: a byte of each key's hash (0: free), which is all that
    // most probes read and which stays in the caches even for a million keys, and the entry's
    // position, read only when the byte matches. At most half the slots are used.
    static uint8_t TagOf(size_t hash) {
        return static_cast<uint8_t>((hash >> (sizeof(size_t) * 8 - 8)) | 1);
    }

    void Append(Key key, Value value, size_t hash) {
        if ((_entries.size() + 1) * 2 > _tags.size()) Rehash((_entries.size() + 1) * 2);
        _entries.emplace_back(std::move(key), std::move(value));
        Place(_entries.size() - 1, hash);
    }

    void Place(size_t position, size_t hash) {
        size_t mask = _tags.size() - 1;
        size_t i = hash & mask;
        while (_tags[i] != 0) i = (i + 1) & mask;
        _tags[i] = TagOf(hash);
        _positions[i] = static_cast<uint32_t>(position);
    }

    void Rehash(size_t minimum) {
        size_t size = 16;
        while (size < minimum) size *= 2;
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
