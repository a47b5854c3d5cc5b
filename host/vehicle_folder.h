// VehicleFolder: the temporary folder one run of the host works in, laid out as a vehicle's
// folder is: the plug-in library and the settings files beside it. A run never writes into the
// folders it reads from; everything the plug-in writes lands here, and the folder is removed
// with everything in it when the object is destroyed.
//
// The plug-in is copied under its file name with the extension replaced by ".dll", on every
// platform: a plug-in that names its settings after its own file name (a "[Miravel.dll]"
// section, a "Korvane.ini" file) then finds the same settings natively and on Windows. The
// plug-in's log file lies beside the vehicle folder, not in it.
//
// Host thread. Created by ScenarioRunner before loading the plug-in; the library must be unloaded
// before the folder is destroyed. Neither copyable nor movable: it owns the folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

class VehicleFolder {
  public:
    // Creates the folder, copies the plug-in at `pluginPath` and writes each (name, bytes) of
    // `files`. Throws AtsFileNotFoundError when the plug-in file does not exist and AtsIoError
    // when the folder or a file cannot be written.
    VehicleFolder(const std::string& pluginPath,
                  const std::vector<std::pair<std::string, std::string>>& files);
    ~VehicleFolder();
    VehicleFolder(const VehicleFolder&) = delete;
    VehicleFolder& operator=(const VehicleFolder&) = delete;

    // The name the plug-in gets in the vehicle folder: its stem and ".dll".
    static std::string PluginFileName(const std::string& pluginPath);

    const std::string& Root() const { return _root; }
    const std::string& VehiclePath() const { return _vehicle; }
    const std::string& PluginPath() const { return _plugin; }
    const std::string& LogPath() const { return _log; }

  private:
    std::string _root;
    std::string _vehicle;
    std::string _plugin;
    std::string _log;
};
