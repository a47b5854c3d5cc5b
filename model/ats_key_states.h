// AtsKeyStates: the up or down state of the sixteen plug-in keys.
//
// The environment keeps two tables (as last reported by the host, and as they stood at the end of
// the previous frame) and is their only writer; behaviours read them during Update.
// Precondition of the indexer: the key lies in 0 to 15 (the environment ignores other key numbers).
#pragma once

#include <array>
#include <cstdint>

#include "runtime/ats_host_interface.h"

class AtsKeyStates {
  public:
    class KeyState {
      public:
        enum class StateType : int32_t { Up = 0, Down = 1 };

        StateType State() const { return static_cast<StateType>(_state); }
        bool IsDown() const { return State() == StateType::Down; }
        bool IsUp() const { return State() == StateType::Up; }

        // Runtime only.
        void SetState(StateType state) { _state = static_cast<uint8_t>(state); }
        void CopyFrom(const KeyState& source) { _state = source._state; }

      private:
        // One byte per key, so that the table of sixteen is copied in one move at every frame.
        uint8_t _state = static_cast<uint8_t>(StateType::Up);
    };

    AtsKeyStates() = default;
    AtsKeyStates(const AtsKeyStates&) = delete;
    AtsKeyStates& operator=(const AtsKeyStates&) = delete;

    const KeyState& operator[](AtsKey key) const { return _keyStates[static_cast<size_t>(key)]; }

    // Runtime only.
    KeyState& operator[](AtsKey key) { return _keyStates[static_cast<size_t>(key)]; }
    // Every entry's state from the entry of the same index, in one copy of the table.
    void CopyFrom(const AtsKeyStates& source) { _keyStates = source._keyStates; }

    static bool IsValidKey(int32_t keyIndex) { return keyIndex >= 0 && keyIndex < AtsKeyCount; }

  private:
    std::array<KeyState, AtsKeyCount> _keyStates{};
};
