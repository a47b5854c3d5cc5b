// FolderCopy: the copy of an author's folders that a run works in: first planned (what is
// copied, checked against the bounds before anything is made), then made below a folder of the
// run's own.
//
// The author's folders are the plug-in's folder and the folders of the files its settings name
// outside it; the copy mirrors them from their common ancestor down, with the names the file
// system gives (a `\` in a POSIX name is part of the name), so that a setting's relative path
// leads in the copy where it leads in the original. Planned are whole folders (AddTree: the
// plug-in's folder's subfolders that settings name) and single files (AddFile).
//
// The rules that keep a copy inside its folder and finite:
//   - a link is followed only to a file or a folder, never to a device, a FIFO, a socket or a
//     location of the system (/proc, /sys, /dev; the Windows folder): such a link is refused
//     (HostPluginLoadError, naming the link and where it leads); a FIFO, device or socket that
//     is no link is left out with a warning;
//   - each folder is copied once, told by its identity (device and inode, or the volume and
//     file ID), so a link back up a tree ends at once (named in a warning); a file is planned
//     once per path;
//   - folders deeper than Limits::MaxDepth below the plug-in's folder are left out, with a
//     warning naming the first of them;
//   - more than MaxFiles files or MaxBytes bytes is refused while planning (by the sizes the
//     folder lists) and again while copying (each read stops at what the bound leaves), so a
//     file that grows meanwhile cannot pass it;
//   - every destination is checked to lie inside the copy's folder, and one longer than
//     LongestPath characters (UTF-16 units, as Windows counts) is refused, naming it and its
//     length: the simulator and the plug-ins could not open it there.
//
// Host thread; used by VehicleFolder only, while it is built.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/platform_node.h"

// A path cut into its root ("/", "C:\", "\\server\share\") and its names.
struct PathParts {
    std::string Root;
    std::vector<std::string> Names;

    static PathParts Of(const std::string& absolutePath);
    std::string Text() const;
    // Whether `inner` is this path or lies below it.
    bool Holds(const PathParts& inner) const;
};

class FolderCopy {
  public:
    struct Limits {
        uint64_t MaxFiles = 10000;
        uint64_t MaxBytes = 256ull * 1024 * 1024;
        int MaxDepth = 16;
        size_t LongestPath = 259;
    };

    // A file of the plan: where it is read from, where it lies among the author's folders
    // (real names), and its name relative to the plug-in's folder ('/' between parts; "../"
    // for one outside it).
    struct Planned {
        std::string From;
        PathParts Where;
        std::string Name;
    };

    // `pluginFolder`: the real path of the plug-in's folder.
    FolderCopy(const std::string& pluginFolder, const Limits& limits);

    const PathParts& PluginFolder() const { return _plugin; }

    // Plans the file at `where` (a path among the author's folders), reached through `what`.
    // Returns false when it is no file the copy takes (left out, with a warning where due).
    bool AddFile(const PathParts& where, const PlatformNode::Info& what);
    // Plans the folder `where` and everything in it.
    void AddTree(const PathParts& where, const PlatformNode::Info& what);

    // Throws HostPluginLoadError when the link or named path `path` leads somewhere the copy
    // never goes: a device, FIFO or socket, or a location of the system.
    void RefuseIfForbidden(const std::string& path, const PlatformNode::Info& what,
                           const std::string& namedBy) const;

    const std::vector<Planned>& Files() const { return _files; }
    const std::vector<std::string>& Warnings() const { return _warnings; }
    void Warn(const std::string& warning) { _warnings.push_back(warning); }

    // The common ancestor of everything planned: the folder that `root` stands for in Make.
    PathParts Ancestor() const;
    // Where the plug-in's folder lies in the copy made below `root`.
    std::string PluginFolderBelow(const std::string& root) const;

    // Copies every planned file below `root` (an empty folder of the run's own). Throws
    // HostPluginLoadError past a bound or for a path too long, AtsIoError when the system
    // refuses; what was made stays for the caller to remove with `root`.
    void Make(const std::string& root) const;

    // `path`'s length as Windows counts it (UTF-16 units).
    static size_t WindowsLength(const std::string& path);

  private:
    void Walk(const PathParts& where, int depth);
    void Count(uint64_t bytes);
    std::string Destination(const std::string& root, const Planned& file) const;
    std::string NameOf(const PathParts& where) const;

    PathParts _plugin;
    Limits _limits;
    std::vector<Planned> _files;
    std::set<PlatformNode::Identity> _seen;  // folders planned
    std::set<std::string> _planned;          // files planned, by their path in lower case
    std::vector<std::string> _warnings;
    uint64_t _bytes = 0;
    bool _depthWarned = false;
};
