// AtsFailureLamp: the cab's fault lamp, the optional setting FailureLamp of the library's own
// section in "PluginParameters.txt": a panel slot that shows 1 while Miravel is in its failed
// state (an error was contained; the train is held by the emergency brake) and 0 while it works.
// Absent or empty, there is no lamp and nothing is written.
//
// The export layer (AtsCore) reads it at every Load, right after the settings, before any
// behaviour exists, so that a failure while creating or waking the behaviours still lights it.
// When the settings file itself cannot be read (a malformed line, a repeated key, an unknown
// encoding), the setting is looked for on its own in the file's text, as far as the text can be
// read. Host thread only; the value is plain data the export layer keeps.
#pragma once

#include <cstdint>
#include <optional>

class AtsNamedIoArray;
class AtsPluginParameters;

class AtsFailureLamp {
  public:
    static constexpr const char* SettingKey = "FailureLamp";

    // The configured slot, or nothing when the setting is absent or empty. Throws as a slot
    // setting does (no integer, or outside 0 to 255), naming the line.
    static std::optional<int32_t> FromParameters(const AtsPluginParameters& parameters);

    // The slot as far as the file allows, for when the settings could not be read: the first
    // FailureLamp line of the library's own section whose value is a slot; nothing otherwise.
    // Never throws.
    static std::optional<int32_t> FromUnreadableFile() noexcept;

    // A Warning line when a behaviour registered a panel name at the lamp's slot: the lamp would
    // overwrite it in every frame. Called once the behaviours are awake.
    static void WarnIfShared(const AtsPluginParameters& parameters, const AtsNamedIoArray& panel,
                             int32_t slot);

    AtsFailureLamp() = delete;
};
