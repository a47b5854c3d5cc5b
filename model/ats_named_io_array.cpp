/*
 * Keeps names and indices of a view in step in both directions. Both forms of Add end in Register,
 * which fills the table from name to index and the reverse record that NameAt reads. Named access
 * goes through IndexOf and then the base indexer, so an unknown name is harmless while a known one
 * can still throw for its index.
 */
#include "model/ats_named_io_array.h"

#include "runtime/ats_errors.h"

AtsNamedIoArray::NamedElement::operator int32_t() const {
    return _index ? static_cast<const AtsIoArray&>(_array)[*_index] : 0;
}

AtsNamedIoArray::NamedElement& AtsNamedIoArray::NamedElement::operator=(int32_t value) {
    if (_index) _array[*_index] = value;
    return *this;
}

int32_t AtsNamedIoArray::operator[](const std::string& key) const {
    std::optional<int32_t> index = IndexOf(key);
    return index ? (*this)[*index] : 0;
}

std::optional<int32_t> AtsNamedIoArray::IndexOf(const std::string& key) const {
    auto found = _arrayTable.find(key);
    if (found == _arrayTable.end()) return std::nullopt;
    return found->second;
}

const std::string* AtsNamedIoArray::NameAt(int32_t index) const {
    // Before the first registration the vector is empty, so even small indices fall through to the
    // map, which is empty then too.
    if (index >= 0 && static_cast<size_t>(index) < _slotNames.size()) return _slotNames[index];
    auto found = _otherNames.find(index);
    return found == _otherNames.end() ? nullptr : found->second;
}

std::vector<int32_t> AtsNamedIoArray::RegisteredIndices() const {
    std::vector<int32_t> indices;
    indices.reserve(_arrayTable.size());
    for (size_t index = 0; index < _slotNames.size(); ++index) {
        if (_slotNames[index] != nullptr) indices.push_back(static_cast<int32_t>(index));
    }
    for (const auto& taken : _otherNames) indices.push_back(taken.first);
    return indices;
}

void AtsNamedIoArray::Register(const std::string& key, int32_t index) {
    auto added = _arrayTable.emplace(key, index);
    // Tested before the reverse record is touched, so a duplicate name leaves the existing
    // registration as it was.
    if (!added.second) {
        throw AtsDuplicateKeyError("AtsNamedIoArray: The name is already registered: " + key);
    }
    // Points at the key stored in the table, not at the caller's string, which may be gone after
    // the call.
    const std::string* name = &added.first->first;
    if (index >= 0 && index < SlotsInPlace) {
        if (_slotNames.empty()) _slotNames.assign(SlotsInPlace, nullptr);
        _slotNames[index] = name;
    } else {
        _otherNames.emplace(index, name);
    }
    // Makes each NamedSlot look its name up again at its next access.
    ++_registrations;
    NoteChange();
}

void AtsNamedIoArray::Add(const std::string& key) {
    if (Length() < 0) {
        throw AtsInvalidArgumentError(
            "AtsNamedIoArray: No free index can be searched before the array's length is known: " +
            key);
    }
    // With names at 0, 1 and 3, the new one goes to 2.
    for (int32_t index = 0; index < Length(); ++index) {
        if (NameAt(index) == nullptr) {
            Register(key, index);
            return;
        }
    }
}

void AtsNamedIoArray::Add(const std::string& key, int32_t desireIndex) {
    // Also covers repeating the same name at the same index, which returns here instead of
    // throwing as a duplicate.
    if (NameAt(desireIndex) != nullptr) return;
    Register(key, desireIndex);
}
