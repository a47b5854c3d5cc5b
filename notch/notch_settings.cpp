#include "notch/notch_settings.h"

#include <cstdio>
#include <utility>

#include "platform/platform_profile.h"

NotchSettings::NotchSettings(std::string path)
    : PowerPanel(-1),
      BrakePanel(-1),
      ReverserPanel(-1),
      HoldingSpeedNotchCount(0),
      NotchLag(100),
      _defaultPath("./ATS.ini") {
    LoadIfPresent(std::move(path));
}

bool NotchSettings::LoadIfPresent(std::string path) {
    if (path.empty()) path = _defaultPath;
    _lastPath = path;
    if (!PlatformProfile::EntryExists(path.c_str())) return false;
    Exchange(path, Direction::Reading);
    return true;
}

bool NotchSettings::Save(std::string path) {
    if (path.empty()) path = _lastPath;
    return Exchange(path, Direction::Writing);
}

bool NotchSettings::Exchange(const std::string& path, Direction direction) {
    std::atomic<int32_t>* const fields[] = {&PowerPanel, &BrakePanel, &ReverserPanel,
                                            &HoldingSpeedNotchCount, &NotchLag};
    const char* const keys[] = {PowerPanelKey, BrakePanelKey, ReverserPanelKey,
                                HoldingSpeedNotchCountKey, NotchLagKey};
    for (size_t i = 0; i < 5; ++i) {
        if (direction == Direction::Reading) {
            ReadValue(path, Section, keys[i], *fields[i]);
        } else {
            WriteValue(path, Section, keys[i], fields[i]->load(std::memory_order_relaxed));
        }
    }
    return true;
}

bool NotchSettings::ReadValue(const std::string& path, const char* section, const char* key,
                              std::atomic<int32_t>& field) {
    int32_t current = field.load(std::memory_order_relaxed);
    field.store(PlatformProfile::ReadInt(section, key, current, path.c_str()),
                std::memory_order_relaxed);
    return true;
}

bool NotchSettings::WriteValue(const std::string& path, const char* section, const char* key,
                               int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    PlatformProfile::WriteString(section, key, text, path.c_str());
    return true;
}
