#include "host/run/vehicle_folder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "host/run/plugin_library.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Extension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : Lower(name.substr(dot + 1));
}

// Programs and what a compiler leaves beside them: never settings, and in a build folder the
// bulk of its bytes.
bool IsBuildLeftover(const PlatformFolder::Entry& entry) {
    static const std::set<std::string> leftovers = {"exe", "com", "o",   "obj", "a",
                                                    "lib", "pdb", "ilk", "exp"};
    std::string extension = Extension(entry.Name);
    return leftovers.count(extension) > 0 || (extension.empty() && entry.Executable);
}

std::vector<std::string> Parts(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (end > start) parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Joined(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : std::string(1, separator)) + part;
    return text;
}

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut == 0 ? 1 : cut);
}

// The first part of every relative path that a line of `text` gives as a value ("key = ats\x"
// names "ats"); values without a separator name no subfolder.
void CollectNamedFolders(const std::string& text, std::set<std::string>& names) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        size_t comment = value.find_first_of(";#|");
        if (comment != std::string::npos) value.resize(comment);
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        size_t first = value.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        value = value.substr(first);
        if (value.find_first_of("/\\") == std::string::npos) continue;
        if (value[0] == '/' || value[0] == '\\' || value.find(':') != std::string::npos) continue;
        for (const std::string& part : Parts(value)) {
            if (part == ".") continue;
            if (part != "..") names.insert(part);
            break;
        }
    }
}

// What will be copied from the plug-in's folder: (path on disk, name in the vehicle folder with
// '/' separators), counted against the limits as it grows.
class CopyPlan {
  public:
    explicit CopyPlan(std::string source) : _source(std::move(source)) {}

    void AddFile(const std::string& from, const std::string& name, uint64_t size) {
        _files.emplace_back(from, name);
        _bytes += size;
        if (_files.size() > VehicleFolder::kMaxFiles || _bytes > VehicleFolder::kMaxBytes) {
            throw HostPluginLoadError(
                "The plug-in's folder " + _source + " holds more than " +
                std::to_string(VehicleFolder::kMaxBytes / (1024 * 1024)) + " MB or " +
                std::to_string(VehicleFolder::kMaxFiles) +
                " files to copy. atshost runs a copy of the folder's own files and of the "
                "subfolders its settings files name; put the plug-in and its settings into a "
                "folder of their own (the vehicle's folder) and run it from there");
        }
    }

    // Every file under `folder`, named `prefix/...`; folders nested deeper than any vehicle's
    // (a link that leads back up, for one) are left out.
    void AddTree(const std::string& folder, const std::string& prefix, int depth = 0) {
        if (depth > 16) return;
        std::optional<std::vector<PlatformFolder::Entry>> entries = PlatformFolder::List(folder);
        if (!entries) return;
        for (const PlatformFolder::Entry& entry : *entries) {
            std::string path = folder + PlatformFolder::Separator() + entry.Name;
            std::string name = prefix + "/" + entry.Name;
            if (entry.IsFolder) {
                AddTree(path, name, depth + 1);
            } else {
                AddFile(path, name, entry.Size);
            }
        }
    }

    const std::vector<std::pair<std::string, std::string>>& Files() const { return _files; }

  private:
    std::string _source;
    std::vector<std::pair<std::string, std::string>> _files;
    uint64_t _bytes = 0;
};

}  // namespace

std::string VehicleFolder::PluginFileName(const std::string& pluginPath) {
    size_t cut = pluginPath.find_last_of("/\\");
    std::string name = cut == std::string::npos ? pluginPath : pluginPath.substr(cut + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".dll";
}

bool VehicleFolder::IsSettingsName(const std::string& name) {
    std::string extension = Extension(name);
    return extension == "txt" || extension == "ini" || extension == "csv" || extension == "cfg";
}

VehicleFolder::VehicleFolder(const std::string& pluginPath, const std::vector<VehicleFile>& files) {
    if (PlatformFolder::IsFolder(pluginPath)) {
        throw HostPluginLoadError(pluginPath +
                                  " is a folder, not a plug-in: give the path of the plug-in's "
                                  "DLL inside it");
    }
    if (!PlatformFolder::IsFile(pluginPath)) {
        throw HostPluginLoadError("The plug-in file does not exist: " + pluginPath);
    }
    _source = FolderOf(pluginPath);
    const std::string pluginName = PluginFileName(pluginPath);
    const std::string pluginOwnName = pluginPath.substr(pluginPath.find_last_of("/\\") + 1);

    // Plan the copy before anything is made, so that a folder too large is refused at once.
    CopyPlan plan(_source);
    std::vector<PlatformFolder::Entry> entries =
        PlatformFolder::List(_source).value_or(std::vector<PlatformFolder::Entry>());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    std::set<std::string> named;
    const char sep = PlatformFolder::Separator();
    for (const PlatformFolder::Entry& entry : entries) {
        if (entry.IsFolder || IsBuildLeftover(entry)) continue;
        // The plug-in itself is copied last, under its .dll name, which it wins.
        if (entry.Name == pluginOwnName || Lower(entry.Name) == Lower(pluginName)) continue;
        std::string path = _source + sep + entry.Name;
        plan.AddFile(path, entry.Name, entry.Size);
        if (IsSettingsName(entry.Name) && entry.Size <= 1024 * 1024) {
            CollectNamedFolders(PlatformFolder::ReadFile(path).value_or(""), named);
        }
    }
    for (const PlatformFolder::Entry& entry : entries) {
        if (!entry.IsFolder) continue;
        bool isNamed = named.count(entry.Name) > 0;
        for (const std::string& name : named) isNamed = isNamed || Lower(name) == Lower(entry.Name);
        if (isNamed) plan.AddTree(_source + sep + entry.Name, entry.Name);
    }

    std::optional<std::string> root = PlatformFolder::CreateTemporary("atshost-");
    if (!root) throw AtsIoError("No temporary folder can be created for the run");
    _root = *root;
    _vehicle = _root + sep + "vehicle";
    _log = _root + sep + "plugin.log";
    _plugin = _vehicle + sep + pluginName;
    auto fail = [this](const std::string& what) {
        PlatformFolder::RemoveTree(_root);
        throw AtsIoError(what);
    };
    if (!PlatformFolder::MakeFolder(_vehicle))
        fail("The vehicle folder cannot be created: " + _vehicle);

    // Every file by its lower-cased name (the file systems of the simulator ignore case).
    std::map<std::string, VehicleFileNote> present;
    auto place = [&](const std::string& name) {
        std::vector<std::string> parts = Parts(name);
        std::string path = _vehicle;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            path += sep + parts[i];
            if (!PlatformFolder::IsFolder(path) && !PlatformFolder::MakeFolder(path)) {
                fail("The folder cannot be created: " + path);
            }
        }
        return _vehicle + sep + Joined(parts, sep);
    };
    for (const auto& [from, name] : plan.Files()) {
        std::string to = place(name);
        if (!PlatformFolder::Copy(from, to)) fail("The file cannot be copied to " + to);
        present[Lower(name)] = {name, VehicleFileOrigin::PluginFolder, std::string()};
    }
    for (const VehicleFile& file : files) {
        std::string name = Joined(Parts(file.Name), '/');
        if (file.Origin == VehicleFileOrigin::BuiltinSample && present.count(Lower(name))) continue;
        std::string to = place(name);
        if (!PlatformFolder::WriteFile(to, file.Bytes)) fail("The file cannot be written: " + to);
        present[Lower(name)] = {name, file.Origin, file.Detail};
    }
    if (!PlatformFolder::Copy(pluginPath, _plugin)) {
        fail("The plug-in cannot be copied to " + _plugin);
    }
    for (const auto& [key, note] : present) {
        bool inSubfolder = note.Name.find('/') != std::string::npos;
        if (note.Origin != VehicleFileOrigin::PluginFolder || IsSettingsName(note.Name) ||
            inSubfolder) {
            _settings.push_back(note);
        } else {
            ++_otherFiles;
        }
    }
}

VehicleFolder::~VehicleFolder() {
    PlatformFolder::RemoveTree(_root);
}
