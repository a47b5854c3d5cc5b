// AtsNamedIoArray: an AtsIoArray with a table from names to element indices, so that behaviours
// address panel and sound slots by name and the parameter file can move a slot to another index.
//
// A name maps to one index and an index is held by at most one name (registration refuses a taken
// index). Names compare exactly, letter case included. The table only grows; it lives as long as
// the view (the environment's). Registration happens in Awake, before the first frame; named
// access inside frames. Host thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/ats_io_array.h"

class AtsNamedIoArray : public AtsIoArray {
  public:
    // One named element: reads 0 and ignores writes when the name is not registered; otherwise
    // reads and writes the element at the name's index, bounds-checked. Valid while the view is.
    class NamedElement {
      public:
        operator int32_t() const;
        NamedElement& operator=(int32_t value);

      private:
        friend class AtsNamedIoArray;
        NamedElement(AtsNamedIoArray& array, std::optional<int32_t> index)
            : _array(array), _index(index) {}

        AtsNamedIoArray& _array;
        std::optional<int32_t> _index;
    };

    // A name looked up once and kept, for access in every frame: reads and writes as a
    // NamedElement of the same name does, but looks the name up again only when a name was
    // registered since its last lookup, so an access costs one comparison beside the indexer's.
    // Valid while the view is.
    class NamedSlot {
      public:
        NamedSlot(AtsNamedIoArray& array, std::string key) : _array(array), _key(std::move(key)) {}

        operator int32_t() const {
            const std::optional<int32_t>& index = Index();
            return index ? static_cast<const AtsIoArray&>(_array)[*index] : 0;
        }
        NamedSlot& operator=(int32_t value) {
            if (const std::optional<int32_t>& index = Index()) _array[*index] = value;
            return *this;
        }

      private:
        const std::optional<int32_t>& Index() const {
            if (_registrations != _array._registrations) {
                _index = _array.IndexOf(_key);
                _registrations = _array._registrations;
            }
            return _index;
        }

        AtsNamedIoArray& _array;
        std::string _key;
        mutable std::optional<int32_t> _index;
        mutable uint64_t _registrations = UINT64_MAX;  // no lookup yet
    };

    // A fixed list of names resolved together once per frame (ats_named_io_array_slot_group.h).
    class SlotGroup;

    using AtsIoArray::AtsIoArray;
    using AtsIoArray::operator[];

    NamedElement operator[](const std::string& key) { return NamedElement(*this, IndexOf(key)); }
    int32_t operator[](const std::string& key) const;

    // Registers `key` at the lowest index no name holds. Throws AtsInvalidArgumentError while
    // Length() is negative (before the first frame) and AtsDuplicateKeyError when `key` is
    // registered already; registers nothing, silently, when every index is taken.
    void Add(const std::string& key);
    // Registers `key` at `desireIndex` unless a name holds that index already (then nothing
    // happens). The index is not checked against Length(). Throws AtsDuplicateKeyError when `key`
    // is registered at another index.
    void Add(const std::string& key, int32_t desireIndex);

    // The index `key` is registered at, if it is.
    std::optional<int32_t> IndexOf(const std::string& key) const;
    // The name registered at `index`, or null; valid until the next registration.
    const std::string* NameAt(int32_t index) const;
    // Every index a name is registered at, in no particular order.
    std::vector<int32_t> RegisteredIndices() const;

  private:
    // The host's slots, whose names are kept in place; other indices are rare.
    static constexpr int32_t SlotsInPlace = 256;

    void Register(const std::string& key, int32_t index);

    uint64_t _registrations = 0;  // names registered so far
    std::unordered_map<std::string, int32_t> _arrayTable;
    // The name at each taken index, pointing at its key in _arrayTable (whose nodes never move):
    // indices 0 to SlotsInPlace - 1 in place (null: free; empty until the first registration),
    // any other index in the map.
    std::vector<const std::string*> _slotNames;
    std::unordered_map<int32_t, const std::string*> _otherNames;
};
