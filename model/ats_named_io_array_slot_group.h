// AtsNamedIoArray::SlotGroup: a fixed list of names of one named view, looked up together once
// per frame instead of at every access, for a behaviour that reads and writes the same slots in
// every frame (SfAts: its lamps, lines and sounds).
//
// Each name reads and writes exactly as a NamedElement of that name does: 0 and no write while
// the name is not registered; otherwise the element at its index, bounds-checked, raising
// AtsIndexOutOfRangeError outside the array. BeginFrame, called once per frame after the view was
// pointed at the frame's array, turns every registered name that lies inside the array into a
// direct pointer; an access through such a name is then a plain load or store. Every other access
// (a name not registered, an index outside the array, no BeginFrame yet) goes the checked way and
// looks the name up afresh, so a name registered later is found.
//
// Host thread only. The group borrows the view, which must outlive it. Between BeginFrame and the
// end of the frame the view's source must not change (the environment sets it only at the start
// of a frame, before any behaviour runs).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "model/ats_named_io_array.h"

class AtsNamedIoArray::SlotGroup {
  public:
    static constexpr size_t MaximumNames = 8;

    // One name of the group, for a part that owns one or more of the group's slots (the bell,
    // the chime). Valid while the group is.
    class Slot {
      public:
        operator int32_t() const { return _group.Read(_position); }
        Slot& operator=(int32_t value) {
            _group.Write(_position, value);
            return *this;
        }

      private:
        friend class SlotGroup;
        Slot(SlotGroup& group, size_t position) : _group(group), _position(position) {}

        SlotGroup& _group;
        size_t _position;
    };

    // The names in the order of their positions: Read(0) reads the slot of the first name.
    // Throws AtsInvalidArgumentError for more than MaximumNames names.
    SlotGroup(AtsNamedIoArray& array, std::initializer_list<const char*> names);
    SlotGroup(const SlotGroup&) = delete;
    SlotGroup& operator=(const SlotGroup&) = delete;

    // Looks the names up again when a name was registered since the last time or the view's
    // array or length changed; otherwise three comparisons.
    void BeginFrame() {
        if (_registrations != _array._registrations || _address != _array.Address() ||
            _length != _array.Length()) {
            Resolve();
        }
    }

    // The slot of the name at `position` (below the number of names).
    int32_t Read(size_t position) const {
        const int32_t* direct = _direct[position];
        return direct != nullptr ? *direct : ReadChecked(position);
    }
    void Write(size_t position, int32_t value) {
        int32_t* direct = _direct[position];
        if (direct != nullptr) {
            *direct = value;
        } else {
            WriteChecked(position, value);
        }
    }
    Slot operator[](size_t position) { return Slot(*this, position); }

  private:
    // Out of the frame's path: they run when something changed, or for a name without a direct
    // pointer.
    __attribute__((noinline)) void Resolve();
    __attribute__((noinline, cold)) int32_t ReadChecked(size_t position) const;
    __attribute__((noinline, cold)) void WriteChecked(size_t position, int32_t value);

    AtsNamedIoArray& _array;
    std::array<std::string, MaximumNames> _names;
    size_t _count = 0;
    // The element each name reaches directly, or null (not registered, outside the array, not
    // resolved yet).
    std::array<int32_t*, MaximumNames> _direct{};
    // What the pointers were resolved against.
    uint64_t _registrations = UINT64_MAX;
    int32_t* _address = nullptr;
    int32_t _length = -1;
};
