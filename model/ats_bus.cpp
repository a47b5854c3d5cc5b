/*
 * Keeps typed entries in a hash table by name. The typed Add methods each fill one field of a
 * fresh record and share Add, which refuses a name already present.
 */
#include "model/ats_bus.h"

#include <utility>

#include "runtime/ats_errors.h"

bool AtsBus::Add(const std::string& key, ValueData value) {
    if (_valueTable.count(key) != 0) return false;
    // Stores two separate copies, so writing the current value later leaves the default intact.
    _valueTable.emplace(key, ValueSet(value, value));
    return true;
}

bool AtsBus::AddBoolean(const std::string& key, bool defaultValue) {
    ValueData value;
    value.BoolValue = defaultValue;
    return Add(key, std::move(value));
}

bool AtsBus::AddInt32(const std::string& key, int32_t defaultValue) {
    ValueData value;
    value.Int32Value = defaultValue;
    return Add(key, std::move(value));
}

bool AtsBus::AddFp64(const std::string& key, double defaultValue) {
    ValueData value;
    value.Fp64Value = defaultValue;
    return Add(key, std::move(value));
}

bool AtsBus::AddString(const std::string& key, std::optional<std::string> defaultValue) {
    ValueData value;
    value.StringValue = std::move(defaultValue);
    return Add(key, std::move(value));
}

AtsBus::ValueSet& AtsBus::operator[](const std::string& key) {
    // Uses find so that an unknown key throws and adds no entry.
    auto found = _valueTable.find(key);
    if (found == _valueTable.end()) {
        throw AtsKeyNotFoundError("AtsBus: The key does not exist: " + key);
    }
    return found->second;
}

void AtsBus::Reset() {
    // Assigns in place, so references handed out earlier stay valid and see the defaults.
    for (auto& entry : _valueTable) entry.second.ResetToDefaultValue();
}
