// MiravelSettingsCheck: what `atshost check` finds in Miravel's settings: "PluginParameters.txt"
// in the plug-in's folder, its section named after the plug-in's file, and the stop-pattern
// table that section names. It names file, line, cause and what to do for: keys Miravel does not
// read (with the nearest key it does), keys given twice, values that are no whole number or no
// boolean, slots outside 0 to 255, two settings on one slot, two beacon kinds on one number, and
// a table that is missing, unreadable, has a header row, another delimiter than the comma,
// distances not rising, a row without a speed, or fewer than two rows.
//
// The keys are atshost's own table of what Miravel reads (a test holds it against the plug-in's
// constants sets); atshost links no code of the plug-in. Called once per check; pure apart from
// reading the files.
#pragma once

#include <string>
#include <vector>

#include "host/settings/settings_file.h"

class MiravelSettingsCheck {
  public:
    enum class KeyKind { PanelSlot, SoundSlot, Beacon, Boolean, Path };
    struct Key {
        const char* Name;
        KeyKind Kind;
        int32_t Default;
    };
    // Every key Miravel reads in its section, in the order of its constants sets.
    static const std::vector<Key>& Keys();

    // The findings for the plug-in folder `folder` and the plug-in's file name in the vehicle
    // folder `pluginFileName` (its section's name).
    static std::vector<SettingsFinding> Check(const std::string& folder,
                                              const std::string& pluginFileName);

    // The files of `folder` that Miravel reads for the plug-in file `pluginFileName`:
    // PluginParameters.txt and the table StStopPatternTablePath names in the plug-in's own
    // section, each relative to the folder with '/' between its parts and "." and ".." resolved
    // (a table beside the folder starts with "../"), lower-cased; an absolute table path is not
    // among them. For the header's list of the settings a check used.
    static std::vector<std::string> FilesRead(const std::string& folder,
                                              const std::string& pluginFileName);

    static constexpr const char* FileName = "PluginParameters.txt";

    MiravelSettingsCheck() = delete;
};
