// PlatformNode: what a path names, found out without reading or writing it: its kind (a file, a
// folder, a device, a pipe, ...), its identity, whether the path is a link and where it leads;
// the real path of a folder or file; whether a path lies in one of the system's own locations.
//
// Used by the host's folder copy (which follows a link only to a plain file or folder, copies
// each folder once and stays out of the system's locations) and by its output files (which
// write through to a device or a pipe, and replace a plain file). Inspect never opens a FIFO
// and never touches a device: on POSIX it only asks for the file's status, on Windows it opens
// the path without any access right.
//
// Any thread; paths are UTF-8 (wide-character calls on Windows).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class PlatformNode {
  public:
    enum class Kind { Missing, File, Folder, CharacterDevice, Pipe, BlockDevice, Socket, Other };

    // What tells two paths to one object apart from two objects: the device and inode on POSIX,
    // the volume serial number and the file ID on Windows. Zero when it could not be found.
    struct Identity {
        uint64_t Device = 0;
        uint64_t Object = 0;
        bool Known() const { return Device != 0 || Object != 0; }
        bool operator==(const Identity& other) const {
            return Device == other.Device && Object == other.Object;
        }
        bool operator<(const Identity& other) const {
            return Device != other.Device ? Device < other.Device : Object < other.Object;
        }
    };

    struct Info {
        Kind Type = Kind::Missing;  // of what the path leads to, links followed
        bool IsLink = false;        // the path itself is a symbolic link (Windows: a reparse point)
        std::string LinkTarget;     // IsLink: where it leads (POSIX: as written in the link)
        Identity Id;                // of what the path leads to
        uint64_t Size = 0;          // Type File: its size in bytes
        bool Executable = false;    // Type File, POSIX: marked executable by its owner
    };

    static Info Inspect(const std::string& path);

    // `path` absolute, with every link, "." and ".." resolved; nothing when it does not exist.
    static std::optional<std::string> RealPath(const std::string& path);

    // Whether the real path `path` lies in one of the system's own locations, which no vehicle's
    // file is in: /proc, /sys and /dev on POSIX; the Windows folder and the device namespace
    // (\\.\, \\?\ device paths) on Windows.
    static bool IsSystemLocation(const std::string& path);

    PlatformNode() = delete;
};
