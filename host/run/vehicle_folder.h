// VehicleFolder: the temporary folder one run of the host works in, laid out as the plug-in's
// own folder is, so that the settings beside the plug-in are what runs. A run never writes into
// the folders it reads from; everything the plug-in writes lands here, and the folder is removed
// with everything in it when the object is destroyed.
//
// What is copied from the plug-in's folder, so that a plug-in that lies in a build folder among
// thousands of unrelated files still starts at once:
//   - every file directly in the folder, except programs and build leftovers (.exe, .o, .obj,
//     .a, .lib, .pdb, .ilk, .exp, and extensionless executables on POSIX);
//   - every subfolder that a settings file of the folder names in a value (a relative path such
//     as `ats\pattern.csv` names `ats`), with everything in it.
// More than kMaxFiles files or kMaxBytes bytes in that selection is refused before anything is
// copied. Then the extra files are written: a scenario's files add or replace, the built-in
// samples fill in only what the folder lacks.
//
// The plug-in is copied under its file name with the extension replaced by ".dll", on every
// platform: a plug-in that names its settings after its own file name (a "[Miravel.dll]"
// section, a "Korvane.ini" file) then finds the same settings natively and on Windows. The
// plug-in's log file lies beside the vehicle folder, not in it.
//
// Host thread. Created by ScenarioRunner and PluginCheck before loading the plug-in; the library
// must be unloaded before the folder is destroyed. Neither copyable nor movable: it owns the
// folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where a file of the vehicle folder came from, for the header of the output.
enum class VehicleFileOrigin { PluginFolder, Scenario, BuiltinSample };

// A file to write into the vehicle folder. `Name` is relative to the vehicle folder, with '/' or
// '\' between its parts; `Detail` says where it came from ("scenario line 12: ../x.txt").
struct VehicleFile {
    std::string Name;
    std::string Bytes;
    VehicleFileOrigin Origin = VehicleFileOrigin::Scenario;
    std::string Detail = {};
};

// One settings file the run used, for the header: its name in the vehicle folder ('/'
// separated) and its origin.
struct VehicleFileNote {
    std::string Name;
    VehicleFileOrigin Origin = VehicleFileOrigin::PluginFolder;
    std::string Detail = {};
};

class VehicleFolder {
  public:
    static constexpr uint64_t kMaxFiles = 10000;
    static constexpr uint64_t kMaxBytes = 256ull * 1024 * 1024;

    // Creates the folder, copies the plug-in's folder (see above) and the plug-in at `pluginPath`,
    // and writes `files` (built-in samples only where the folder has no file of that name).
    // Throws HostPluginLoadError when `pluginPath` is a folder or no file, or its folder holds
    // too much; AtsIoError when the folder or a file cannot be written.
    VehicleFolder(const std::string& pluginPath, const std::vector<VehicleFile>& files);
    ~VehicleFolder();
    VehicleFolder(const VehicleFolder&) = delete;
    VehicleFolder& operator=(const VehicleFolder&) = delete;

    // The name the plug-in gets in the vehicle folder: its stem and ".dll".
    static std::string PluginFileName(const std::string& pluginPath);

    // Whether `name` is a settings file by its extension (.txt, .ini, .csv, .cfg).
    static bool IsSettingsName(const std::string& name);

    const std::string& Root() const { return _root; }
    const std::string& VehiclePath() const { return _vehicle; }
    const std::string& PluginPath() const { return _plugin; }
    const std::string& LogPath() const { return _log; }
    // The plug-in's own folder, as given (absolute).
    const std::string& SourcePath() const { return _source; }

    // The settings files in the folder, in name order, each with its origin.
    const std::vector<VehicleFileNote>& Settings() const { return _settings; }
    // How many other files were copied from the plug-in's folder.
    size_t OtherFileCount() const { return _otherFiles; }

  private:
    std::string _root;
    std::string _vehicle;
    std::string _plugin;
    std::string _log;
    std::string _source;
    std::vector<VehicleFileNote> _settings;
    size_t _otherFiles = 0;
};
