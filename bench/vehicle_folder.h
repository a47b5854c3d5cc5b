// VehicleFolder: a temporary folder laid out as the host lays out a vehicle: a copy of a plug-in
// library under the file name the host would load (so that its own settings section and settings
// file are found by that name) beside copies of the sample settings files.
//
// Created by the benchmark suite, the frame allocation guard and the instruction-count driver
// before they load a plug-in; removed with everything in it when the object is destroyed.
#pragma once

#include <filesystem>
#include <string>

class VehicleFolder {
  public:
    // Copies `pluginPath` into a new temporary folder as `fileName` and every regular file of
    // `samplesDirectory` beside it (none when that folder does not exist). Throws
    // std::filesystem::filesystem_error when a copy fails.
    VehicleFolder(const std::string& pluginPath, const std::string& fileName,
                  const std::string& samplesDirectory);
    ~VehicleFolder();
    VehicleFolder(const VehicleFolder&) = delete;
    VehicleFolder& operator=(const VehicleFolder&) = delete;

    const std::filesystem::path& Directory() const { return _directory; }
    // The copy of the plug-in.
    std::string PluginPath() const { return _plugin.string(); }
    // A file in the folder.
    std::string File(const std::string& name) const { return (_directory / name).string(); }

  private:
    std::filesystem::path _directory;
    std::filesystem::path _plugin;
};
