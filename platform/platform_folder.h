// Folders and whole files for the command-line tools: a private temporary folder, copying,
// reading and writing files whole, and the working directory.
//
// Any thread, except ChangeDirectory, which changes the process's working directory. Paths are
// UTF-8 (wide-character calls on Windows); each call opens and closes what it touches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlatformFolder {
  public:
    // One entry of a folder: its name (no path), whether it is a folder, a file's size, and
    // whether the file is marked executable (POSIX; always false on Windows).
    struct Entry {
        std::string Name;
        bool IsFolder = false;
        uint64_t Size = 0;
        bool Executable = false;
    };

    // The separator of path components that the platform writes ('\\' on Windows, else '/').
    static char Separator();

    // Creates a new, empty folder only this user can reach, under the system's temporary folder,
    // its name beginning with `prefix`. Returns its path, or nothing when none could be made.
    static std::optional<std::string> CreateTemporary(const std::string& prefix);

    // Creates the folder `path` (its parent must exist). False on failure.
    static bool MakeFolder(const std::string& path);

    // Removes `path` with everything in it. Returns false if something could not be removed.
    static bool RemoveTree(const std::string& path);

    // Copies the file `from` to `to`, replacing `to`. Returns false on failure.
    static bool Copy(const std::string& from, const std::string& to);

    // The bytes of the file from `offset` to its end; nothing when it cannot be opened. Reading
    // shares the file, so a program that appends to it meanwhile is not disturbed.
    static std::optional<std::string> ReadFile(const std::string& path, uint64_t offset = 0);

    // Writes `bytes` as the whole content of `path` (created or replaced). False on failure.
    static bool WriteFile(const std::string& path, const std::string& bytes);

    // True when `path` names an existing regular file.
    static bool IsFile(const std::string& path);
    // The size of the file at `path` in bytes; nothing when there is no such file. One call to
    // the system, cheaper than opening the file.
    static std::optional<uint64_t> FileSize(const std::string& path);

    // True when `path` names an existing folder.
    static bool IsFolder(const std::string& path);

    // The entries of the folder `path` ("." and ".." left out), in no particular order; nothing
    // when it cannot be read. Links are followed; entries that are neither files nor folders are
    // left out.
    static std::optional<std::vector<Entry>> List(const std::string& path);

    // Whether a file can be written at `path`, found out without changing an existing file (a
    // file that was not there is created and removed again). On false, `reason` holds the
    // system's reason.
    static bool CanWrite(const std::string& path, std::string& reason);

    // The working directory of the process, and changing it (false on failure).
    static std::string CurrentDirectory();
    static bool ChangeDirectory(const std::string& path);

    // `path` made absolute against the working directory, unchanged when already absolute.
    static std::string Absolute(const std::string& path);

    PlatformFolder() = delete;
};
