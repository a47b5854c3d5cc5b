// AtsOrderedMap: a map from string keys to values that remembers the order in which keys were
// added. Beside the ordered entries lies an open-addressing hash index (positions into the entry
// array, no nodes of its own), so lookups and additions take constant time and a parse stays
// linear in the size of its file, also for tables of a million rows.
//
// Keys compare exactly; callers lower-case them first where letter case must not matter. Values
// are owned by the map; pointers returned by Find stay valid until the next Add or Reserve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class Value>
class AtsOrderedMap {
  public:
    using Entry = std::pair<std::string, Value>;

    // Adds `key` with `value` at the end; returns false (and changes nothing) when `key` is there.
    bool Add(std::string key, Value value) {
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
        if (!_slots.empty()) __builtin_prefetch(&_slots[hash & (_slots.size() - 1)]);
    }

    // The value of `key` (whose HashOf is `hash`); when `key` is not there, it is first added at
    // the end with the value `make()`. The flag is true when it was added. One probe either way.
    template <class Make>
    std::pair<Value*, bool> FindOrAdd(std::string_view key, size_t hash, Make&& make) {
        size_t position = Slot(key, hash);
        if (position != kNone) return {&_entries[position].second, false};
        Append(std::string(key), make(), hash);
        return {&_entries.back().second, true};
    }

    // Room for `count` entries, so that a parse of a known number of lines never re-indexes.
    void Reserve(size_t count) {
        _entries.reserve(count);
        if (count * 2 > _slots.size()) Rehash(count * 2);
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
        if (_slots.empty()) return kNone;
        size_t mask = _slots.size() - 1;
        const uint32_t tag = static_cast<uint32_t>(hash >> 7);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const IndexSlot& slot = _slots[i];
            if (slot.Position == 0) return kNone;
            if (slot.Tag == tag && _entries[slot.Position - 1].first == key) {
                return slot.Position - 1;
            }
        }
    }

    // A slot holds an entry's position + 1 (0: free) and bits of its key's hash, so that most
    // probes never touch the entries. At most half the slots are used.
    struct IndexSlot {
        uint32_t Position;
        uint32_t Tag;
    };

    void Append(std::string key, Value value, size_t hash) {
        if ((_entries.size() + 1) * 2 > _slots.size()) Rehash((_entries.size() + 1) * 2);
        _entries.emplace_back(std::move(key), std::move(value));
        Place(_entries.size() - 1, hash);
    }

    void Place(size_t position, size_t hash) {
        size_t mask = _slots.size() - 1;
        size_t i = hash & mask;
        while (_slots[i].Position != 0) i = (i + 1) & mask;
        _slots[i] =
            IndexSlot{static_cast<uint32_t>(position + 1), static_cast<uint32_t>(hash >> 7)};
    }

    void Rehash(size_t minimum) {
        size_t size = 16;
        while (size < minimum) size *= 2;
        _slots.assign(size, IndexSlot{0, 0});
        for (size_t position = 0; position < _entries.size(); ++position) {
            Place(position, Hash(_entries[position].first));
        }
    }

    std::vector<Entry> _entries;
    std::vector<IndexSlot> _slots;
};
