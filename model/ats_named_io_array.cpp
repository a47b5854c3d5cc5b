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
    auto found = _takenIndices.find(index);
    return found == _takenIndices.end() ? nullptr : &found->second;
}

std::vector<int32_t> AtsNamedIoArray::RegisteredIndices() const {
    std::vector<int32_t> indices;
    indices.reserve(_takenIndices.size());
    for (const auto& taken : _takenIndices) indices.push_back(taken.first);
    return indices;
}

void AtsNamedIoArray::Register(const std::string& key, int32_t index) {
    if (!_arrayTable.emplace(key, index).second) {
        throw AtsDuplicateKeyError("AtsNamedIoArray: The name is already registered: " + key);
    }
    _takenIndices.emplace(index, key);
    ++_registrations;
    NoteChange();
}

void AtsNamedIoArray::Add(const std::string& key) {
    if (Length() < 0) {
        throw AtsInvalidArgumentError(
            "AtsNamedIoArray: No free index can be searched before the array's length is known: " +
            key);
    }
    for (int32_t index = 0; index < Length(); ++index) {
        if (_takenIndices.count(index) == 0) {
            Register(key, index);
            return;
        }
    }
}

void AtsNamedIoArray::Add(const std::string& key, int32_t desireIndex) {
    if (_takenIndices.count(desireIndex) != 0) return;
    Register(key, desireIndex);
}
