// Folders and whole files for the command-line tools: a private temporary folder, copying,
// reading and writing files whole, and the working directory.
//
// Any thread, except ChangeDirectory, which changes the process's working directory. Paths are
// UTF-8 (wide-character calls on Windows); each call opens and closes what it touches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class PlatformFolder {
  public:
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

    // The working directory of the process, and changing it (false on failure).
    static std::string CurrentDirectory();
    static bool ChangeDirectory(const std::string& path);

    // `path` made absolute against the working directory, unchanged when already absolute.
    static std::string Absolute(const std::string& path);

    PlatformFolder() = delete;
};
