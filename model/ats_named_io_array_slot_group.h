// AtsNamedIoArray::SlotGroup: a fixed list of names of one named view, looked up together once
// per frame instead of at every access, for a behaviour that reads and writes the same slots in
// every frame (SfAts: its lamps, lines and sounds).
//
// BeginFrame, called once per frame after the view was pointed at the frame's array and before
// the first access, resolves every name to the element it reaches, so that an access is a plain
// load or store. A name reads and writes as a NamedElement of that name does: while it is not
// registered it reads 0 and its writes reach nothing (a scratch cell of the group); otherwise it
// reaches the element at its index. A registered name whose index lies outside the array makes
// BeginFrame raise the view's bounds error (AtsIndexOutOfRangeError), before anything of the
// frame is accessed. Before the first BeginFrame every name reads 0 and writes nothing.
//
// Host thread only. The group borrows the view, which must outlive it. What BeginFrame resolved
// holds until the end of the frame: names registered or a source set meanwhile are seen at the
// next BeginFrame (the environment sets the sources only at the start of a frame, before any
// behaviour runs, and names are registered in Awake).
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

    // The names in the order of their positions: Read(0) reads the slot of the first name.
    // Throws AtsInvalidArgumentError for more than MaximumNames names.
    SlotGroup(AtsNamedIoArray& array, std::initializer_list<const char*> names);
    SlotGroup(const SlotGroup&) = delete;
    SlotGroup& operator=(const SlotGroup&) = delete;

    // Resolves the names again when the view changed since the last time (a name registered, the
    // array or its length); otherwise one comparison.
    void BeginFrame() {
        if (_changes != _array.Changes()) Resolve();
    }

    // The slot of the name at `position` (below the number of names).
    int32_t Read(size_t position) const { return *_read[position]; }
    void Write(size_t position, int32_t value) { *_write[position] = value; }

  private:
    // Out of the frame's path: runs only when the view changed.
    __attribute__((noinline)) void Resolve();

    AtsNamedIoArray& _array;
    std::array<std::string, MaximumNames> _names;
    size_t _count = 0;
    // What each name reads and writes: its element, or for a name not registered the zero below
    // and its own scratch cell.
    std::array<const int32_t*, MaximumNames> _read;
    std::array<int32_t*, MaximumNames> _write;
    std::array<int32_t, MaximumNames> _scratch{};
    static constexpr int32_t Unregistered = 0;
    uint64_t _changes = UINT64_MAX;  // the view's Changes() when resolved; none yet
};
