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
}

void AtsNamedIoArray::SlotGroup::Resolve() {
    _registrations = _array._registrations;
    _address = _array.Address();
    _length = _array.Length();
    for (size_t position = 0; position < _count; ++position) {
        const std::optional<int32_t> index = _array.IndexOf(_names[position]);
        const bool inside = index && *index >= 0 && *index < _length && _address != nullptr;
        _direct[position] = inside ? _address + *index : nullptr;
    }
}

int32_t AtsNamedIoArray::SlotGroup::ReadChecked(size_t position) const {
    const std::optional<int32_t> index = _array.IndexOf(_names[position]);
    return index ? static_cast<const AtsIoArray&>(_array)[*index] : 0;
}

void AtsNamedIoArray::SlotGroup::WriteChecked(size_t position, int32_t value) {
    if (const std::optional<int32_t> index = _array.IndexOf(_names[position])) {
        _array[*index] = value;
    }
}
