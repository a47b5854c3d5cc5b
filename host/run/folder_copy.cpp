#include "host/run/folder_copy.h"

#include <algorithm>

#include "host/messages/messages.h"
#include "host/run/plugin_library.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

const char kSep = PlatformFolder::Separator();

const char* KindText(PlatformNode::Kind kind) {
    switch (kind) {
        case PlatformNode::Kind::CharacterDevice:
            return "a character device";
        case PlatformNode::Kind::Pipe:
            return "a FIFO (named pipe)";
        case PlatformNode::Kind::BlockDevice:
            return "a block device";
        case PlatformNode::Kind::Socket:
            return "a socket";
        case PlatformNode::Kind::Missing:
            return "nothing (it leads nowhere)";
        default:
            return "neither a file nor a folder";
    }
}

std::string Mb(uint64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

// A name as the file system gave it can hold no separator and is never "." or "..", so the
// path it is joined to stays inside; checked all the same before anything is written.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find(kSep) == std::string::npos &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

PathParts PathParts::Of(const std::string& path) {
    PathParts parts;
    size_t start = 0;
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':') {
        start = path.size() > 2 && (path[2] == '\\' || path[2] == '/') ? 3 : 2;
        parts.Root = path.substr(0, 2) + "\\";
    } else if (path.rfind("\\\\", 0) == 0) {
        // \\server\share\: the root is the share.
        size_t server = path.find('\\', 2);
        size_t share = server == std::string::npos ? server : path.find('\\', server + 1);
        start = share == std::string::npos ? path.size() : share + 1;
        parts.Root = path.substr(0, start);
        if (parts.Root.back() != '\\') parts.Root += '\\';
    }
#else
    if (!path.empty() && path[0] == '/') {
        parts.Root = "/";
        start = 1;
    }
#endif
    while (start < path.size()) {
        size_t end = path.find(kSep, start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.Names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string PathParts::Text() const {
    std::string text = Root;
    for (size_t i = 0; i < Names.size(); ++i)
        text += (i > 0 ? std::string(1, kSep) : "") + Names[i];
    return text;
}

bool PathParts::Holds(const PathParts& inner) const {
    return Root == inner.Root && inner.Names.size() >= Names.size() &&
           std::equal(Names.begin(), Names.end(), inner.Names.begin());
}

FolderCopy::FolderCopy(const std::string& pluginFolder, const Limits& limits)
    : _plugin(PathParts::Of(pluginFolder)), _limits(limits) {
    _seen.insert(PlatformNode::Inspect(pluginFolder).Id);
}

size_t FolderCopy::WindowsLength(const std::string& path) {
    size_t units = 0;
    for (unsigned char c : path) {
        if ((c & 0xC0) != 0x80) ++units;  // a character starts here
        if (c >= 0xF0) ++units;           // outside the basic plane: two UTF-16 units
    }
    return units;
}

std::string FolderCopy::NameOf(const PathParts& where) const {
    std::string name;
    size_t common = 0;
    while (common < _plugin.Names.size() && common < where.Names.size() &&
           _plugin.Names[common] == where.Names[common]) {
        ++common;
    }
    for (size_t i = common; i < _plugin.Names.size(); ++i) name += "../";
    for (size_t i = common; i < where.Names.size(); ++i) {
        name += where.Names[i] + (i + 1 < where.Names.size() ? "/" : "");
    }
    return name;
}

void FolderCopy::RefuseIfForbidden(const std::string& path, const PlatformNode::Info& what,
                                   const std::string& namedBy) const {
    const bool named = !namedBy.empty();
    if (!what.IsLink && !named) return;
    const std::string subject = (what.IsLink ? "The link " : "") + path +
                                (named ? " (named by " + namedBy + ")" : std::string());
    const bool special = what.Type != PlatformNode::Kind::File &&
                         what.Type != PlatformNode::Kind::Folder &&
                         what.Type != PlatformNode::Kind::Missing;
    if (special) {
        throw HostPluginLoadError(
            subject + (what.IsLink ? " leads to " + what.LinkTarget + ", " : " is ") +
            KindText(what.Type) +
            ". atshost copies files and folders only, and follows a link only to a file or a "
            "folder; remove the link or the setting, or put the file it stands for in its place");
    }
    if (what.Type == PlatformNode::Kind::Missing) return;
    // Where the link points as written (/proc/self/root, itself a link to /) and where it leads
    // in the end.
    std::optional<std::string> real = PlatformNode::RealPath(path);
    std::string written = what.LinkTarget;
    if (what.IsLink && PathParts::Of(written).Root.empty()) written.clear();
    if (!written.empty() && PlatformNode::IsSystemLocation(written)) real = written;
    if (real && PlatformNode::IsSystemLocation(*real)) {
        throw HostPluginLoadError(subject + " leads to " + *real +
                                  ", a location of the system, where no vehicle's file lies; "
                                  "atshost copies nothing from there. Remove the link, or the "
                                  "setting that names it");
    }
}

void FolderCopy::Count(uint64_t bytes) {
    _bytes += bytes;
    if (_files.size() > _limits.MaxFiles || _bytes > _limits.MaxBytes) {
        throw HostPluginLoadError(
            Messages::Text("folder.too_big", {{"path", _plugin.Text()},
                                              {"bytes", Mb(_limits.MaxBytes)},
                                              {"files", std::to_string(_limits.MaxFiles)}}));
    }
}

bool FolderCopy::AddFile(const PathParts& where, const PlatformNode::Info& what) {
    const std::string path = where.Text();
    RefuseIfForbidden(path, what, std::string());
    if (what.Type != PlatformNode::Kind::File) {
        if (what.IsLink && what.Type == PlatformNode::Kind::Missing) {
            Warn("The link " + path + " leads to " + what.LinkTarget +
                 ", which does not exist: left out of the copy");
        } else if (what.Type != PlatformNode::Kind::Folder) {
            Warn(path + " is " + KindText(what.Type) + ", not a file: left out of the copy");
        }
        return false;
    }
    // Two settings may name one file, in other letter case where the file system ignores it.
    std::string key = path;
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!_planned.insert(key).second) return false;
    _files.push_back({path, where, NameOf(where)});
    Count(what.Size);
    return true;
}

void FolderCopy::AddTree(const PathParts& where, const PlatformNode::Info& what) {
    RefuseIfForbidden(where.Text(), what, std::string());
    if (what.Type != PlatformNode::Kind::Folder) return;
    if (what.Id.Known() && !_seen.insert(what.Id).second) return;
    Walk(where, static_cast<int>(where.Names.size() - _plugin.Names.size()));
}

void FolderCopy::Walk(const PathParts& where, int depth) {
    const std::string path = where.Text();
    if (depth > _limits.MaxDepth) {
        if (!_depthWarned) {
            Warn(path + " lies " + std::to_string(depth) +
                 " folders below the plug-in's folder: atshost copies " +
                 std::to_string(_limits.MaxDepth) +
                 " levels, and leaves out this folder and any other that deep");
        }
        _depthWarned = true;
        return;
    }
    std::vector<std::string> names =
        PlatformFolder::Names(path).value_or(std::vector<std::string>());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!IsPlainName(name)) continue;
        PathParts inner = where;
        inner.Names.push_back(name);
        PlatformNode::Info info = PlatformNode::Inspect(inner.Text());
        if (info.Type != PlatformNode::Kind::Folder) {
            AddFile(inner, info);
            continue;
        }
        RefuseIfForbidden(inner.Text(), info, std::string());
        if (info.Id.Known() && !_seen.insert(info.Id).second) {
            Warn(inner.Text() + " leads back to a folder copied already" +
                 (info.IsLink ? " (" + info.LinkTarget + ")" : std::string()) +
                 ": left out, so that each folder is copied once");
            continue;
        }
        Walk(inner, depth + 1);
    }
}

PathParts FolderCopy::Ancestor() const {
    PathParts ancestor = _plugin;
    for (const Planned& file : _files) {
        size_t common = 0;
        while (common < ancestor.Names.size() && common + 1 < file.Where.Names.size() &&
               ancestor.Names[common] == file.Where.Names[common]) {
            ++common;
        }
        ancestor.Names.resize(common);
    }
    return ancestor;
}

std::string FolderCopy::PluginFolderBelow(const std::string& root) const {
    std::string path = root;
    for (size_t i = Ancestor().Names.size(); i < _plugin.Names.size(); ++i)
        path += kSep + _plugin.Names[i];
    return path;
}

std::string FolderCopy::Destination(const std::string& root, const Planned& file) const {
    const size_t skip = Ancestor().Names.size();
    std::string path = root;
    for (size_t i = skip; i < file.Where.Names.size(); ++i) {
        if (!IsPlainName(file.Where.Names[i]))
            throw AtsIoError("The copy of " + file.From + " would leave the run's folder");
        path += kSep + file.Where.Names[i];
    }
    size_t length = WindowsLength(path);
    if (length > _limits.LongestPath) {
        throw HostPluginLoadError(
            "The copy of " + file.From + " would lie at " + path + ", a path of " +
            std::to_string(length) + " characters; Windows opens no path longer than " +
            std::to_string(_limits.LongestPath) +
            " characters, so the simulator and the plug-in could not open it either. Shorten "
            "the names of its folders or its own name");
    }
    return path;
}

void FolderCopy::Make(const std::string& root) const {
    std::set<std::string> made;
    uint64_t copied = 0;
    for (const Planned& file : _files) {
        const std::string to = Destination(root, file);
        for (size_t cut = to.find(kSep, root.size() + 1); cut != std::string::npos;
             cut = to.find(kSep, cut + 1)) {
            std::string folder = to.substr(0, cut);
            if (made.insert(folder).second && !PlatformFolder::IsFolder(folder) &&
                !PlatformFolder::MakeFolder(folder)) {
                throw AtsIoError("The folder cannot be created: " + folder);
            }
        }
        PlatformFolder::BoundedCopy copy =
            PlatformFolder::CopyAtMost(file.From, to, _limits.MaxBytes - copied);
        if (copy.OverBound) {
            throw HostPluginLoadError(
                "The files to copy from the plug-in's folder " + _plugin.Text() + " grew past " +
                Mb(_limits.MaxBytes) + " while they were copied (at " + file.From +
                "); atshost copies at most " + Mb(_limits.MaxBytes) +
                ": run it on a folder that holds only the vehicle's files, and not while "
                "another program writes into them");
        }
        if (!copy.Ok)
            throw AtsIoError("The file " + file.From + " cannot be copied to " + to + ": " +
                             copy.Problem);
        copied += copy.Bytes;
    }
}
