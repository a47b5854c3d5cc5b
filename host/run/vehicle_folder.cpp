#include "host/run/vehicle_folder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "host/messages/messages.h"
#include "host/run/plugin_library.h"
#include "host/run/settings_paths.h"
#include "platform/platform_folder.h"
#include "platform/platform_node.h"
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
bool IsBuildLeftover(const std::string& name, const PlatformNode::Info& info) {
    static const std::set<std::string> leftovers = {"exe", "com", "o",   "obj", "a",
                                                    "lib", "pdb", "ilk", "exp"};
    std::string extension = Extension(name);
    return leftovers.count(extension) > 0 || (extension.empty() && info.Executable);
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

// A planned settings file is read for the paths it names up to this size.
constexpr uint64_t kLargestScannedFile = 1024 * 1024;

// The author's folders: what the settings of the plug-in's folder name is added to the plan,
// the files they name read in turn, until nothing new is named.
class AuthorFolders {
  public:
    AuthorFolders(FolderCopy& copy, const std::vector<std::string>& subfolders)
        : _copy(copy), _subfolders(subfolders) {}

    void FollowSettings() {
        for (size_t i = 0; i < _copy.Files().size(); ++i) {
            FolderCopy::Planned file = _copy.Files()[i];
            if (!VehicleFolder::IsSettingsName(file.Name)) continue;
            std::optional<std::string> bytes =
                PlatformFolder::ReadAtMost(file.From, kLargestScannedFile);
            if (!bytes) continue;
            for (const SettingsPath& named : SettingsPaths::Of(*bytes)) Follow(file, named);
        }
    }

  private:
    void Follow(const FolderCopy::Planned& file, const SettingsPath& named) {
        const std::string at = file.Name + ":" + std::to_string(named.Line);
        if (named.Rooted) {
            if (named.Value.size() > 2) {
                _copy.Warn(
                    Messages::Text("folder.absolute_path", {{"at", at}, {"value", named.Value}}));
            }
            return;
        }
        size_t known = 0;
        PathParts lexical = Lexical(named.Value, known);
        const PathParts& plugin = _copy.PluginFolder();
        if (plugin.Holds(lexical)) {
            // Inside: the subfolder it starts in is copied whole, as the plug-in may read more
            // of it than the settings name.
            if (lexical.Names.size() == plugin.Names.size()) return;
            const std::string& first = Lower(lexical.Names[plugin.Names.size()]);
            for (const std::string& subfolder : _subfolders) {
                if (Lower(subfolder) != first) continue;
                PathParts folder = plugin;
                folder.Names.push_back(subfolder);
                _copy.AddTree(folder, PlatformNode::Inspect(folder.Text()));
            }
            return;  // otherwise a file of the folder itself, copied already
        }
        std::optional<PathParts> where = Resolve(lexical, known);
        if (!where) return;  // names nothing there: the plug-in's own message says so
        PlatformNode::Info info = PlatformNode::Inspect(where->Text());
        _copy.RefuseIfForbidden(where->Text(), info, at);
        if (info.Type == PlatformNode::Kind::Folder) {
            _copy.Warn(
                Messages::Text("folder.names_outside_folder",
                               {{"at", at}, {"value", named.Value}, {"path", where->Text()}}));
        } else {
            _copy.AddFile(*where, info);
        }
    }

    // The path `at` with each name after the first `known` as the file system spells it
    // (letter case ignored, as Windows does); nothing when it names nothing.
    std::optional<PathParts> Resolve(PathParts at, size_t known) const {
        for (size_t i = known; i < at.Names.size(); ++i) {
            PathParts prefix = at;
            prefix.Names.resize(i + 1);
            if (PlatformNode::Inspect(prefix.Text()).Type != PlatformNode::Kind::Missing) continue;
            prefix.Names.pop_back();
            std::optional<std::vector<std::string>> names = PlatformFolder::Names(prefix.Text());
            if (!names) return std::nullopt;
            auto same = std::find_if(names->begin(), names->end(), [&](const std::string& name) {
                return Lower(name) == Lower(at.Names[i]);
            });
            if (same == names->end()) return std::nullopt;
            at.Names[i] = *same;
        }
        return at;
    }

    // The path `value` names from the plug-in's folder by the rules of Windows, on its names
    // alone: either separator; ".." resolved by the names; blanks and dots at the end of the
    // last name ignored. `known` gets how many of its names are the plug-in's folder's own.
    PathParts Lexical(const std::string& value, size_t& known) const {
        PathParts at = _copy.PluginFolder();
        known = at.Names.size();
        std::vector<std::string> parts = Parts(value);
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string part = parts[i];
            if (part == ".") continue;
            if (part == "..") {
                if (!at.Names.empty()) at.Names.pop_back();
                known = std::min(known, at.Names.size());
                continue;
            }
            if (i + 1 == parts.size() && part.find_first_not_of('.') != std::string::npos) {
                while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.pop_back();
            }
            at.Names.push_back(part);
        }
        return at;
    }

    FolderCopy& _copy;
    const std::vector<std::string>& _subfolders;
};

}  // namespace

std::string VehicleFolder::PluginFileName(const std::string& pluginPath) {
    size_t cut = pluginPath.find_last_of("/\\");
    std::string name = cut == std::string::npos ? pluginPath : pluginPath.substr(cut + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".dll";
}

std::string VehicleFolder::PluginOwnName(const std::string& pluginPath) {
    const char* separators = PlatformFolder::Separator() == '\\' ? "/\\" : "/";
    const size_t cut = pluginPath.find_last_of(separators);
    return cut == std::string::npos ? pluginPath : pluginPath.substr(cut + 1);
}

bool VehicleFolder::IsSettingsName(const std::string& name) {
    std::string extension = Extension(name);
    return extension == "txt" || extension == "ini" || extension == "csv" || extension == "cfg";
}

VehicleFolder::VehicleFolder(const std::string& pluginPath, const std::vector<VehicleFile>& files,
                             const FolderCopy::Limits& limits) {
    if (PlatformFolder::IsFolder(pluginPath)) {
        throw HostPluginLoadError(
            Messages::Text("vehicle.plugin_is_folder", {{"path", pluginPath}}));
    }
    if (!PlatformFolder::IsFile(pluginPath)) {
        throw HostPluginLoadError(Messages::Text("plugin.missing_file", {{"path", pluginPath}}));
    }
    _source = FolderOf(pluginPath);
    _sourcePlugin = pluginPath;
    const std::string pluginName = PluginFileName(pluginPath);
    const std::string pluginOwnName = PluginOwnName(pluginPath);

    // Plan the copy before anything is made, so that a folder too large is refused at once.
    FolderCopy copy(PlatformNode::RealPath(_source).value_or(_source), limits);
    std::vector<std::string> names =
        PlatformFolder::Names(copy.PluginFolder().Text()).value_or(std::vector<std::string>());
    std::sort(names.begin(), names.end());
    std::vector<std::string> subfolders;
    for (const std::string& name : names) {
        PathParts where = copy.PluginFolder();
        where.Names.push_back(name);
        PlatformNode::Info info = PlatformNode::Inspect(where.Text());
        if (info.Type == PlatformNode::Kind::Folder) {
            subfolders.push_back(name);
            copy.RefuseIfForbidden(where.Text(), info, std::string());
            continue;
        }
        if (IsBuildLeftover(name, info)) continue;
        // The plug-in itself is copied last, under its .dll name, which it wins.
        if (name == pluginOwnName || Lower(name) == Lower(pluginName)) continue;
        copy.AddFile(where, info);
    }
    AuthorFolders(copy, subfolders).FollowSettings();
    _warnings = copy.Warnings();

    std::optional<std::string> root = PlatformFolder::CreateTemporary("atshost-");
    if (!root) throw AtsIoError(Messages::Text("vehicle.no_temporary_folder"));
    _root = *root;
    const char sep = PlatformFolder::Separator();
    const std::string mirror = _root + sep + "vehicle";
    _log = _root + sep + "plugin.log";
    try {
        if (!PlatformFolder::MakeFolder(mirror))
            throw AtsIoError(Messages::Text("vehicle.folder_not_created", {{"folder", mirror}}));
        copy.Make(mirror);
        _vehicle = copy.PluginFolderBelow(mirror);
        if (!PlatformFolder::IsFolder(_vehicle) && !PlatformFolder::MakeFolder(_vehicle))
            throw AtsIoError(Messages::Text("vehicle.folder_not_created", {{"folder", _vehicle}}));
        _plugin = _vehicle + sep + pluginName;
        WriteFiles(copy, files);
    } catch (...) {
        PlatformFolder::RemoveTree(_root);
        throw;
    }
}

void VehicleFolder::WriteFiles(const FolderCopy& copy, const std::vector<VehicleFile>& files) {
    const char sep = PlatformFolder::Separator();
    // Every file by its lower-cased name (the file systems of the simulator ignore case).
    std::map<std::string, VehicleFileNote> present;
    for (const FolderCopy::Planned& file : copy.Files())
        present[Lower(file.Name)] = {file.Name, VehicleFileOrigin::PluginFolder, std::string()};
    // The built-in samples are one set: none is written where the folder holds one of them.
    bool samples = true;
    for (const VehicleFile& file : files) {
        if (file.Origin == VehicleFileOrigin::BuiltinSample &&
            present.count(Lower(Joined(Parts(file.Name), '/'))))
            samples = false;
    }
    for (const VehicleFile& file : files) {
        std::vector<std::string> parts = Parts(file.Name);
        for (const std::string& part : parts) {
            if (part == "." || part == "..")
                throw AtsIoError(Messages::Text("vehicle.name_leaves", {{"file", file.Name}}));
        }
        std::string name = Joined(parts, '/');
        if (file.Origin == VehicleFileOrigin::BuiltinSample && !samples) continue;
        std::string path = _vehicle;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            path += sep + parts[i];
            if (!PlatformFolder::IsFolder(path) && !PlatformFolder::MakeFolder(path))
                throw AtsIoError(Messages::Text("folder.cannot_create", {{"folder", path}}));
        }
        std::string to = _vehicle + sep + Joined(parts, sep);
        if (!PlatformFolder::WriteFile(to, file.Bytes))
            throw AtsIoError(Messages::Text("vehicle.file_not_written", {{"file", to}}));
        present[Lower(name)] = {name, file.Origin, file.Detail};
    }
    if (!PlatformFolder::Copy(_sourcePlugin, _plugin))
        throw AtsIoError(Messages::Text("vehicle.plugin_not_copied", {{"file", _plugin}}));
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

bool VehicleFolder::Remove(std::string& problem) {
    if (_removed) return true;
    _removed = true;
    std::string reason;
    if (PlatformFolder::RemoveTree(_root, &reason)) return true;
    problem = Messages::Text("vehicle.not_removed", {{"folder", _root}, {"reason", reason}});
    return false;
}

VehicleFolder::~VehicleFolder() {
    std::string ignored;  // a caller that wants to know calls Remove itself
    Remove(ignored);
}
