/*
 * Builds a run's temporary folder in the constructor and removes the tree in the destructor. The
 * plug-in file is checked before anything is created, so a wrong path leaves nothing behind; later
 * failures remove the folder before throwing.
 */
#include "host/vehicle_folder.h"

#include <optional>

#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

std::string VehicleFolder::PluginFileName(const std::string& pluginPath) {
    size_t cut = pluginPath.find_last_of("/\\");
    std::string name = cut == std::string::npos ? pluginPath : pluginPath.substr(cut + 1);
    size_t dot = name.find_last_of('.');
    // Only the last extension goes: "lib/Korvane.so" becomes "Korvane.dll". A name whose only dot
    // comes first, such as ".so", stays whole and gives ".so.dll".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".dll";
}

VehicleFolder::VehicleFolder(const std::string& pluginPath,
                             const std::vector<std::pair<std::string, std::string>>& files) {
    if (!PlatformFolder::IsFile(pluginPath)) {
        throw AtsFileNotFoundError("The plug-in file does not exist: " + pluginPath);
    }
    std::optional<std::string> root = PlatformFolder::CreateTemporary("atshost-");
    if (!root) throw AtsIoError("No temporary folder can be created for the run");
    _root = *root;
    const char sep = PlatformFolder::Separator();
    _vehicle = _root + sep + "vehicle";
    _log = _root + sep + "plugin.log";
    _plugin = _vehicle + sep + PluginFileName(pluginPath);
    // A constructor that throws never runs its own destructor, so the folder must be removed here.
    auto fail = [this](const std::string& what) {
        PlatformFolder::RemoveTree(_root);
        throw AtsIoError(what);
    };
    if (!PlatformFolder::MakeFolder(_vehicle))
        fail("The vehicle folder cannot be created: " + _vehicle);
    if (!PlatformFolder::Copy(pluginPath, _plugin)) {
        fail("The plug-in cannot be copied to " + _plugin);
    }
    for (const auto& [name, bytes] : files) {
        std::string path = _vehicle + sep + name;
        if (!PlatformFolder::WriteFile(path, bytes)) fail("The file cannot be written: " + path);
    }
}

VehicleFolder::~VehicleFolder() {
    PlatformFolder::RemoveTree(_root);
}
