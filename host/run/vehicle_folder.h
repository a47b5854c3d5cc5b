// VehicleFolder: the temporary folder one run of the host works in, laid out as the plug-in's
// own folder is, so that the settings beside the plug-in are what runs. A run never writes into
// the folders it reads from; everything the plug-in writes lands here, and the folder is removed
// with everything in it when the object is destroyed.
//
// What is copied (FolderCopy, which also holds the rules that keep the copy inside its folder
// and finite), so that a plug-in that lies in a build folder among thousands of unrelated files
// still starts at once:
//   - every file directly in the plug-in's folder, except programs and build leftovers (.exe,
//     .o, .obj, .a, .lib, .pdb, .ilk, .exp, and extensionless executables on POSIX);
//   - every subfolder of it that a settings file names in a value (a relative path such as
//     `ats\pattern.csv` names `ats`), with everything in it;
//   - every file that a setting names outside the plug-in's folder (`..\共通\pattern.csv`), and
//     the files such a file names in turn; never a whole folder outside. The copy then mirrors
//     the folders from their common ancestor down, so the plug-in's folder lies deeper in it,
//     under its own name, and the relative paths lead where they lead in the original.
// Settings files (SettingsPaths) are read in every encoding the plug-in reads. More than
// Limits::MaxFiles files or MaxBytes bytes is refused, before anything is copied and while
// copying. Then the extra files are written: a scenario's files add or replace; the built-in
// samples are one set, written only when the folder holds none of them (a folder with settings of
// its own runs on them alone, as in the simulator: a sample table beside the author's settings
// would stand in for a table they name but lack, or be listed though nothing reads it).
//
// The plug-in is copied under its file name with the extension replaced by ".dll", on every
// platform: a plug-in that names its settings after its own file name (a "[Miravel.dll]"
// section, a "Korvane.ini" file) then finds the same settings natively and on Windows. The
// plug-in's log file lies beside the copy, not in it.
//
// Host thread. Created by ScenarioRunner and PluginCheck before loading the plug-in; the library
// must be unloaded before the folder is removed (Remove, or the destructor). Neither copyable nor
// movable: it owns the folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/run/folder_copy.h"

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
    static constexpr uint64_t kMaxFiles = FolderCopy::Limits().MaxFiles;
    static constexpr uint64_t kMaxBytes = FolderCopy::Limits().MaxBytes;

    // Creates the folder, copies the author's folders (see above) and the plug-in at
    // `pluginPath`, and writes `files` (built-in samples only where the folder has no file of
    // that name). Throws HostPluginLoadError when `pluginPath` is a folder or no file, or the
    // copy is refused (a bound, a forbidden link, a path too long); AtsIoError when the folder
    // or a file cannot be written. Nothing is left behind when it throws.
    VehicleFolder(const std::string& pluginPath, const std::vector<VehicleFile>& files,
                  const FolderCopy::Limits& limits = FolderCopy::Limits());
    ~VehicleFolder();

    // Removes the folder with everything in it (once; the destructor does it otherwise). On
    // false, `problem` names the folder and the system's reason.
    bool Remove(std::string& problem);
    VehicleFolder(const VehicleFolder&) = delete;
    VehicleFolder& operator=(const VehicleFolder&) = delete;

    // The name the plug-in gets in the vehicle folder: its stem and ".dll".
    static std::string PluginFileName(const std::string& pluginPath);
    // The plug-in's own file name, as it lies in its folder (the last part of the path by the
    // platform's separators: on POSIX a `\` is a character of the name).
    static std::string PluginOwnName(const std::string& pluginPath);

    // Whether `name` is a settings file by its extension (.txt, .ini, .csv, .cfg).
    static bool IsSettingsName(const std::string& name);

    const std::string& Root() const { return _root; }
    // The plug-in's folder in the copy: `Root()/vehicle`, or a folder below it when the copy
    // mirrors folders outside the plug-in's folder too.
    const std::string& VehiclePath() const { return _vehicle; }
    const std::string& PluginPath() const { return _plugin; }
    const std::string& LogPath() const { return _log; }
    // The plug-in's own folder, as given (absolute).
    const std::string& SourcePath() const { return _source; }

    // The settings files in the folder, in name order, each with its origin.
    const std::vector<VehicleFileNote>& Settings() const { return _settings; }
    // How many other files were copied from the plug-in's folder.
    size_t OtherFileCount() const { return _otherFiles; }
    // What the copy left out, and settings it cannot serve (an absolute path), for the header.
    const std::vector<std::string>& Warnings() const { return _warnings; }

  private:
    void WriteFiles(const FolderCopy& copy, const std::vector<VehicleFile>& files);

    std::string _root;
    std::string _vehicle;
    std::string _plugin;
    std::string _log;
    std::string _source;
    std::string _sourcePlugin;
    std::vector<VehicleFileNote> _settings;
    std::vector<std::string> _warnings;
    bool _removed = false;
    size_t _otherFiles = 0;
};
