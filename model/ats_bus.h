// AtsBus: a keyed store of typed values that behaviours share without knowing each other. One
// behaviour declares a value under a name with its default (typically in Awake), others read or
// write it by that name, and Reset returns every value to its default.
//
// The environment creates one empty bus at Load and offers it as Bus(); it never adds, reads or
// resets entries itself. Names compare exactly, letter case included. Entries are never removed;
// references returned by the indexer stay valid as long as the bus. Host thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

class AtsBus {
  public:
    // The four fields exist side by side (not a union); a fresh record holds false, 0, 0.0 and no
    // string.
    struct ValueData {
        bool BoolValue = false;
        int32_t Int32Value = 0;
        double Fp64Value = 0.0;
        std::optional<std::string> StringValue;
    };

    // One entry: its current value and the value Reset restores. The typed accessors read and
    // write one field of Value each; none converts between kinds or checks the declared kind.
    class ValueSet {
      public:
        ValueSet(ValueData value, ValueData defaultValue)
            : Value(std::move(value)), DefaultValue(std::move(defaultValue)) {}

        bool AsBoolean() const { return Value.BoolValue; }
        void SetAsBoolean(bool value) { Value.BoolValue = value; }
        int32_t AsInt32() const { return Value.Int32Value; }
        void SetAsInt32(int32_t value) { Value.Int32Value = value; }
        double AsFp64() const { return Value.Fp64Value; }
        void SetAsFp64(double value) { Value.Fp64Value = value; }
        // Fp64Value narrowed to 32 bits; writing stores the value widened.
        float AsFp32() const { return static_cast<float>(Value.Fp64Value); }
        void SetAsFp32(float value) { Value.Fp64Value = static_cast<double>(value); }
        const std::optional<std::string>& AsString() const { return Value.StringValue; }
        void SetAsString(std::optional<std::string> value) { Value.StringValue = std::move(value); }

        // Value becomes a copy of DefaultValue, all four fields.
        void ResetToDefaultValue() { Value = DefaultValue; }

        ValueData Value;
        ValueData DefaultValue;
    };

    AtsBus() = default;
    AtsBus(const AtsBus&) = delete;
    AtsBus& operator=(const AtsBus&) = delete;

    // Each declares `key` with its default in the one field of its kind and returns true; when
    // `key` exists already, returns false and leaves that entry as it is, whatever its kind.
    bool AddBoolean(const std::string& key, bool defaultValue);
    bool AddInt32(const std::string& key, int32_t defaultValue);
    bool AddFp64(const std::string& key, double defaultValue);
    bool AddString(const std::string& key, std::optional<std::string> defaultValue);

    // The entry of `key`. Throws AtsKeyNotFoundError "AtsBus: The key does not exist: " + key.
    ValueSet& operator[](const std::string& key);

    // Every entry back to its default.
    void Reset();

  private:
    bool Add(const std::string& key, ValueData value);

    std::unordered_map<std::string, ValueSet> _valueTable;
};
