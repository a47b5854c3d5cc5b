#include "notch/notch_entry_point.h"

#include "platform/platform_profile.h"

namespace {

bool IsIniExtension(const std::string& extension) {
    if (extension.size() != 4) return false;
    const char* ini = ".ini";
    for (size_t i = 0; i < 4; ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ini[i]) return false;
    }
    return true;
}

}  // namespace

int NotchEntryPoint::Run(NotchSettings& settings, const void* module) {
    // The whole path in the wide form, so that a folder name the ANSI code page cannot hold
    // (a Japanese vehicle folder on a Western-locale Windows) still names the settings file.
    const std::string modulePath = PlatformProfile::ModuleFileName(module);
    // No message box here: a modal box raised under the loader lock, on every thread attach and
    // detach, can hang the host, and nothing depends on it.
    std::string path = SettingsPathFor(modulePath);
    if (path.empty()) return 1;
    if (!settings.LoadIfPresent(path)) settings.Save(path);
    return 1;
}

std::string NotchEntryPoint::SettingsPathFor(const std::string& modulePath) {
    if (modulePath.empty()) return std::string();
    size_t nameStart = modulePath.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = modulePath.rfind('.');
    if (dot == std::string::npos || dot < nameStart || IsIniExtension(modulePath.substr(dot))) {
        return modulePath + ".ini";
    }
    return modulePath.substr(0, dot) + ".ini";
}
