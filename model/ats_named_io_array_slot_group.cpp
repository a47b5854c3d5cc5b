/*
 * Turns a list of names into pointers, so that an access in a frame needs no lookup. The
 * constructor points every position at the shared zero and its own scratch cell, and Resolve
 * redirects the registered ones into the view's array.
 */
#include "model/ats_named_io_array_slot_group.h"

#include "runtime/ats_errors.h"

AtsNamedIoArray::SlotGroup::SlotGroup(AtsNamedIoArray& array,
                                      std::initializer_list<const char*> names)
    : _array(array) {
    if (names.size() > MaximumNames) {
        throw AtsInvalidArgumentError("AtsNamedIoArray: A slot group holds at most " +
                                      std::to_string(MaximumNames) + " names.");
    }
    for (const char* name : names) _names[_count++] = name;
    _read.fill(&Unregistered);
    for (size_t position = 0; position < MaximumNames; ++position) {
        _write[position] = &_scratch[position];
    }
}

void AtsNamedIoArray::SlotGroup::Resolve() {
    for (size_t position = 0; position < _count; ++position) {
        const std::optional<int32_t> index = _array.IndexOf(_names[position]);
        if (!index) {
            _read[position] = &Unregistered;
            _write[position] = &_scratch[position];
            continue;
        }
        // The view's own indexer: its bounds check and its error for an index outside the array.
        int32_t& element = _array[*index];
        _read[position] = &element;
        _write[position] = &element;
    }
    // Stored last: if the indexer throws, the old count stays, so the next BeginFrame resolves
    // again instead of using half-updated pointers.
    _changes = _array.Changes();
}
