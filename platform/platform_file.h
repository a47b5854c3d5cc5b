// Files, through the OS: paths are UTF-8 (wide-character calls on Windows).
//
// Paths follow the Windows rules on every build, so that settings files written on Windows name
// the same files everywhere: `\` and `/` both separate directories, and blanks and dots at the end
// of the last component are ignored when a file is tested or opened ("pattern.csv  " opens
// "pattern.csv"). The POSIX implementation applies these rules itself; Windows applies them
// natively.
//
// Any thread; every operation opens, works and closes within the call, holding no handle after it.
#pragma once

#include <string>

class PlatformFile {
  public:
    // Appends `text` to the file at `path`, creating it when missing. Returns false when the file
    // cannot be opened or written; writes are shared, so other programs may read the file
    // meanwhile.
    static bool AppendText(const std::string& path, const std::string& text);

    // True when a file (not a directory) exists at `path`. Any failure to look counts as absent.
    static bool FileExists(const std::string& path);

    // The outcome of ReadAllShared: the file's bytes, or the OS's reason for refusing it.
    struct ReadResult {
        bool Ok = false;
        std::string Bytes;
        std::string ErrorMessage;  // the system's message, with the path; empty when Ok
    };

    // Reads the whole file at `path`. The file is opened with sharing that lets other programs
    // read and write it meanwhile, and closed before the call returns.
    static ReadResult ReadAllShared(const std::string& path);

    PlatformFile() = delete;
};
