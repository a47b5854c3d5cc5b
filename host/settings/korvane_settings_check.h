// KorvaneSettingsCheck: what `atshost check` finds in Korvane's settings file, named after the
// plug-in (Korvane.dll reads Korvane.ini) in the plug-in's folder, section DATA: a missing file
// (Korvane then creates one that shows nothing), keys Korvane does not read (with the nearest
// one it does), values that are no whole number (the platform's reader takes 'forty' as 0 and
// '12abc' as 12), a negative lag, slots outside 0 to 255, two settings on one slot, a key given
// twice (the platform reads the first).
//
// Called once per check; pure apart from reading the file.
#pragma once

#include <string>
#include <vector>

#include "host/settings/settings_file.h"

class KorvaneSettingsCheck {
  public:
    // The five keys, in the order Korvane reads them.
    static const std::vector<std::string>& Keys();

    // The findings for the plug-in folder `folder` and the plug-in's file name in the vehicle
    // folder `pluginFileName` (its settings file is that name with ".ini").
    static std::vector<SettingsFinding> Check(const std::string& folder,
                                              const std::string& pluginFileName);

    // The settings file's name for `pluginFileName`.
    static std::string FileNameFor(const std::string& pluginFileName);

    KorvaneSettingsCheck() = delete;
};
