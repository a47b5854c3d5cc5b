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

    // Removes `path` with everything in it; a link in it is removed, never followed. Returns
    // false if something could not be removed. On Windows, a file that another process still
    // holds (a library just unloaded, a virus scanner's look at a new file) is tried again for
    // up to about two seconds. With `reason`, a failure is described there (the first path that
    // stayed and the system's reason).
    static bool RemoveTree(const std::string& path, std::string* reason = nullptr);

    // Copies the file `from` to `to`, replacing `to`. Returns false on failure.
    static bool Copy(const std::string& from, const std::string& to);

    // The outcome of CopyAtMost.
    struct BoundedCopy {
        bool Ok = false;
        bool OverBound = false;  // the source holds more than the bound (or grew past it)
        uint64_t Bytes = 0;      // bytes written to the copy
        std::string Problem;     // !Ok and !OverBound: the system's reason
    };

    // Copies the regular file `from` into a new file `to`, reading at most `maxBytes` of it: a
    // file that holds more, or grows past the bound while it is read, stops the copy there with
    // OverBound (the part copied stays, for the caller to remove with its folder). `to` must not
    // exist (nor be a link). `from` is opened without waiting and must be a regular file once
    // open, so that a FIFO or device put in its place after a look is refused, not read.
    static BoundedCopy CopyAtMost(const std::string& from, const std::string& to,
                                  uint64_t maxBytes);

    // The bytes of the regular file `path`, if it holds at most `maxBytes`; nothing when it
    // holds more (then `overBound` is set), cannot be opened or is no regular file once open
    // (opened without waiting, as CopyAtMost opens its source).
    static std::optional<std::string> ReadAtMost(const std::string& path, uint64_t maxBytes,
                                                 bool* overBound = nullptr);

    // Moves the file `from` to `to` in one step, replacing a file at `to`: readers of `to` see the
    // old file or the new one, never a part. Both in one folder. On false, `reason` says why.
    static bool Rename(const std::string& from, const std::string& to, std::string& reason);

    // The name of every entry of the folder `path` ("." and ".." left out), of any kind, in no
    // particular order; nothing when it cannot be read.
    static std::optional<std::vector<std::string>> Names(const std::string& path);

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

    // Whether a regular file can be written at `path`, found out without changing anything that
    // is there: a file that was not there is created and removed again; anything else is never
    // removed, and a FIFO or device is refused without being opened. On false, `reason` holds
    // the system's reason.
    static bool CanWrite(const std::string& path, std::string& reason);

    // The working directory of the process, and changing it (false on failure).
    static std::string CurrentDirectory();
    static bool ChangeDirectory(const std::string& path);

    // `path` made absolute against the working directory, unchanged when already absolute.
    static std::string Absolute(const std::string& path);

    PlatformFolder() = delete;
};
