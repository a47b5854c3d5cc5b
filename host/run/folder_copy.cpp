/*
 * Plans a copy of a plug-in's folder, together with files outside it, and then makes it with their
 * relative positions kept. Adding a file or walking a tree touches nothing on disk: it fills a
 * list, checked against the limits as it grows. Destinations hang below the deepest folder that
 * holds both the plug-in's folder and the planned files. One more file can move that folder up, so
 * planning must be complete before a destination is asked for or the copy is made. Copying counts
 * the bytes again, because files can grow in between.
 */
#include "host/run/folder_copy.h"

#include <algorithm>

#include "host/messages/messages.h"
#include "host/run/plugin_library.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

const char kSep = PlatformFolder::Separator();

std::string KindText(PlatformNode::Kind kind) {
    switch (kind) {
        case PlatformNode::Kind::CharacterDevice:
            return Messages::Text("folder.kind_character_device");
        case PlatformNode::Kind::Pipe:
            return Messages::Text("folder.kind_pipe");
        case PlatformNode::Kind::BlockDevice:
            return Messages::Text("folder.kind_block_device");
        case PlatformNode::Kind::Socket:
            return Messages::Text("folder.kind_socket");
        case PlatformNode::Kind::Missing:
            return Messages::Text("folder.kind_missing");
        default:
            return Messages::Text("folder.kind_other");
    }
}

// Whole megabytes, rounded down: 1572864 bytes give "1 MB".
std::string Mb(uint64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

// A name as the file system gave it can hold no separator and is never "." or "..", so the
// path it is joined to stays inside; checked all the same before anything is written.
bool IsPlainName(const std::string& name) {
    // The slash is tested beside the platform's own separator because Windows accepts both. A zero
    // byte would end the path early in system calls.
    return !name.empty() && name != "." && name != ".." && name.find(kSep) == std::string::npos &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

// Splits the text without asking the file system, so ".." stays a name like any other. Destination
// relies on that to refuse it.
PathParts PathParts::Of(const std::string& path) {
    PathParts parts;
    size_t start = 0;
#ifdef _WIN32
    // "C:\Sim\Ats" gives the root "C:\" and the names Sim and Ats.
    if (path.size() >= 2 && path[1] == ':') {
        start = path.size() > 2 && (path[2] == '\\' || path[2] == '/') ? 3 : 2;
        parts.Root = path.substr(0, 2) + "\\";
    } else if (path.rfind("\\\\", 0) == 0) {
        // \\server\share\: the root is the share.
        size_t server = path.find('\\', 2);
        // For "\\srv\share\a" the root is "\\srv\share\" and the name is a. With no separator
        // after the share, the whole text is the root and gets one added.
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
        // Empty parts are dropped, so "/a//b/" gives a and b.
        if (end > start) parts.Names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A root ends in its separator, so one is added between names only. "/a//b/" comes back as "/a/b".
std::string PathParts::Text() const {
    std::string text = Root;
    for (size_t i = 0; i < Names.size(); ++i)
        text += (i > 0 ? std::string(1, kSep) : "") + Names[i];
    return text;
}

// Compares whole names: /sim/ats holds /sim/ats/x and itself, but not /sim/ats2. The size test
// must come first, since the comparison reads as many names of `inner` as this path has.
bool PathParts::Holds(const PathParts& inner) const {
    return Root == inner.Root && inner.Names.size() >= Names.size() &&
           std::equal(Names.begin(), Names.end(), inner.Names.begin());
}

FolderCopy::FolderCopy(const std::string& pluginFolder, const Limits& limits)
    : _plugin(PathParts::Of(pluginFolder)), _limits(limits) {
    // Marks the plug-in's folder as visited, so that a link below that leads back to it is not
    // walked again.
    _seen.insert(PlatformNode::Inspect(pluginFolder).Id);
}

// The length in UTF-16 units of a UTF-8 path, on any platform: a two-byte letter counts 1, a
// four-byte character 2.
size_t FolderCopy::WindowsLength(const std::string& path) {
    size_t units = 0;
    for (unsigned char c : path) {
        if ((c & 0xC0) != 0x80) ++units;  // a character starts here
        if (c >= 0xF0) ++units;           // outside the basic plane: two UTF-16 units
    }
    return units;
}

// The path relative to the plug-in's folder, with "/" throughout. From /sim/ats/x the file
// /sim/common/a.ini becomes "../../common/a.ini"; a file directly inside is just its name.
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

// Looks at links and at paths that something named, given in `namedBy`; an ordinary entry found by
// walking passes at once. Throws for a device, pipe or socket, or for a system location.
void FolderCopy::RefuseIfForbidden(const std::string& path, const PlatformNode::Info& what,
                                   const std::string& namedBy) const {
    const bool named = !namedBy.empty();
    if (!what.IsLink && !named) return;
    std::string subject =
        what.IsLink ? Messages::Text("folder.subject_link", {{"path", path}}) : path;
    if (named)
        subject = Messages::Text("folder.subject_named", {{"subject", subject}, {"at", namedBy}});
    const bool special = what.Type != PlatformNode::Kind::File &&
                         what.Type != PlatformNode::Kind::Folder &&
                         what.Type != PlatformNode::Kind::Missing;
    if (special) {
        throw HostPluginLoadError(
            what.IsLink ? Messages::Text("folder.link_to_special", {{"subject", subject},
                                                                    {"target", what.LinkTarget},
                                                                    {"kind", KindText(what.Type)}})
                        : Messages::Text("folder.is_special",
                                         {{"subject", subject}, {"kind", KindText(what.Type)}}));
    }
    // Nothing is there to resolve; AddFile turns this case into a warning.
    if (what.Type == PlatformNode::Kind::Missing) return;
    // Where the link points as written (/proc/self/root, itself a link to /) and where it leads
    // in the end.
    std::optional<std::string> real = PlatformNode::RealPath(path);
    std::string written = what.LinkTarget;
    // A relative target says nothing about its place without the link's folder, so the resolved
    // path alone decides.
    if (what.IsLink && PathParts::Of(written).Root.empty()) written.clear();
    if (!written.empty() && PlatformNode::IsSystemLocation(written)) real = written;
    if (real && PlatformNode::IsSystemLocation(*real)) {
        throw HostPluginLoadError(
            Messages::Text("folder.system_location", {{"subject", subject}, {"target", *real}}));
    }
}

// Expects the file to be in the list already, so that it is counted. Reaching a limit exactly is
// allowed: with MaxFiles 3, the fourth file throws.
void FolderCopy::Count(uint64_t bytes) {
    _bytes += bytes;
    if (_files.size() > _limits.MaxFiles || _bytes > _limits.MaxBytes) {
        throw HostPluginLoadError(
            Messages::Text("folder.too_big", {{"path", _plugin.Text()},
                                              {"bytes", Mb(_limits.MaxBytes)},
                                              {"files", std::to_string(_limits.MaxFiles)}}));
    }
}

// True when the file is newly planned. A folder gives false without a warning, a duplicate
// likewise, and anything else that is not a file gives false with one.
bool FolderCopy::AddFile(const PathParts& where, const PlatformNode::Info& what) {
    const std::string path = where.Text();
    RefuseIfForbidden(path, what, std::string());
    if (what.Type != PlatformNode::Kind::File) {
        if (what.IsLink && what.Type == PlatformNode::Kind::Missing) {
            Warn(Messages::Text("folder.dangling_link",
                                {{"path", path}, {"target", what.LinkTarget}}));
        } else if (what.Type != PlatformNode::Kind::Folder) {
            Warn(Messages::Text("folder.not_a_file",
                                {{"path", path}, {"kind", KindText(what.Type)}}));
        }
        return false;
    }
    // Two settings may name one file, in other letter case where the file system ignores it.
    std::string key = path;
    // Folds A to Z and leaves other bytes alone, so "Ats.INI" and "ats.ini" share a key and the
    // first one added is kept.
    for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!_planned.insert(key).second) return false;
    _files.push_back({path, where, NameOf(where)});
    Count(what.Size);
    return true;
}

void FolderCopy::AddTree(const PathParts& where, const PlatformNode::Info& what) {
    RefuseIfForbidden(where.Text(), what, std::string());
    if (what.Type != PlatformNode::Kind::Folder) return;
    // A folder without a known id cannot be recognised again; for those the depth limit is what
    // ends a loop of links.
    if (what.Id.Known() && !_seen.insert(what.Id).second) return;
    // Depth is counted from the plug-in's folder: with three names there and five here, the walk
    // starts at 2.
    Walk(where, static_cast<int>(where.Names.size() - _plugin.Names.size()));
}

// Goes depth first and plans files as it meets them. It does not check the folder it is given
// against those visited; that is done before the call.
void FolderCopy::Walk(const PathParts& where, int depth) {
    const std::string path = where.Text();
    if (depth > _limits.MaxDepth) {
        if (!_depthWarned) {
            Warn(Messages::Text("folder.too_deep", {{"path", path},
                                                    {"depth", std::to_string(depth)},
                                                    {"levels", std::to_string(_limits.MaxDepth)}}));
        }
        // One warning covers the whole copy. Branches that are too deep are left out, while their
        // shallower neighbours are still walked.
        _depthWarned = true;
        return;
    }
    std::vector<std::string> names =
        PlatformFolder::Names(path).value_or(std::vector<std::string>());
    // Sorting fixes the order of the plan, and with it which of two routes to one folder is copied
    // and which is warned about.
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
        // Reached by a second route, such as a link to a parent, which would otherwise be walked
        // round and round.
        if (info.Id.Known() && !_seen.insert(info.Id).second) {
            Warn(info.IsLink ? Messages::Text("folder.link_copied_already",
                                              {{"path", inner.Text()}, {"target", info.LinkTarget}})
                             : Messages::Text("folder.copied_already", {{"path", inner.Text()}}));
            continue;
        }
        Walk(inner, depth + 1);
    }
}

// Starts at the plug-in's folder and shortens it for each file outside. With /sim/a/ats and
// /sim/b/x.ini the result is /sim; with no file outside it is the plug-in's folder itself.
PathParts FolderCopy::Ancestor() const {
    PathParts ancestor = _plugin;
    for (const Planned& file : _files) {
        size_t common = 0;
        // The + 1 keeps the file's own name out of the match, so the result is a folder that holds
        // the file.
        while (common < ancestor.Names.size() && common + 1 < file.Where.Names.size() &&
               ancestor.Names[common] == file.Where.Names[common]) {
            ++common;
        }
        ancestor.Names.resize(common);
    }
    return ancestor;
}

// For /sim/a/ats with the ancestor /sim and the root /tmp/c this gives /tmp/c/a/ats.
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
        // Checked name by name before joining, so a ".." kept in a planned path throws instead of
        // climbing out of the root.
        if (!IsPlainName(file.Where.Names[i]))
            throw AtsIoError(Messages::Text("folder.copy_leaves", {{"path", file.From}}));
        path += kSep + file.Where.Names[i];
    }
    size_t length = WindowsLength(path);
    if (length > _limits.LongestPath) {
        throw HostPluginLoadError(Messages::Text(
            "folder.path_too_long", {{"path", file.From},
                                     {"copy", path},
                                     {"length", std::to_string(length)},
                                     {"longest", std::to_string(_limits.LongestPath)}}));
    }
    return path;
}

// Copies in planned order and stops at the first failure by throwing; files copied up to then stay
// where they are.
void FolderCopy::Make(const std::string& root) const {
    std::set<std::string> made;
    uint64_t copied = 0;
    for (const Planned& file : _files) {
        const std::string to = Destination(root, file);
        // Begins past the separator after the root, so for /tmp/c/b/x.ini the folder /tmp/c/b is
        // made, and the root itself is not attempted.
        for (size_t cut = to.find(kSep, root.size() + 1); cut != std::string::npos;
             cut = to.find(kSep, cut + 1)) {
            std::string folder = to.substr(0, cut);
            if (made.insert(folder).second && !PlatformFolder::IsFolder(folder) &&
                !PlatformFolder::MakeFolder(folder)) {
                throw AtsIoError(Messages::Text("folder.cannot_create", {{"folder", folder}}));
            }
        }
        // Passes on what is left of the total. With a limit of 100 and 70 copied, this file may
        // take 30, whatever size it had when planned.
        PlatformFolder::BoundedCopy copy =
            PlatformFolder::CopyAtMost(file.From, to, _limits.MaxBytes - copied);
        // Tested ahead of Ok, so that a file that grew gets its own message rather than that of a
        // failed copy.
        if (copy.OverBound) {
            throw HostPluginLoadError(Messages::Text(
                "folder.grew",
                {{"path", _plugin.Text()}, {"bytes", Mb(_limits.MaxBytes)}, {"file", file.From}}));
        }
        if (!copy.Ok)
            throw AtsIoError(
                Messages::Text("folder.file_not_copied",
                               {{"path", file.From}, {"file", to}, {"reason", copy.Problem}}));
        copied += copy.Bytes;
    }
}
