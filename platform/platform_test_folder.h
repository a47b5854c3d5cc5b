// PlatformTestFolder: a fresh, empty folder under the system's temporary folder for one test,
// removed with everything in it when the object goes. Test programs only.
//
// Paths are byte strings in the form the platform's own functions take them (on Windows with
// backslashes, in the ANSI code page; the folder names used are plain ASCII).
#pragma once

#include <optional>
#include <string>

class PlatformTestFolder {
  public:
    explicit PlatformTestFolder(const std::string& prefix = "ats-test");
    ~PlatformTestFolder();
    PlatformTestFolder(const PlatformTestFolder&) = delete;
    PlatformTestFolder& operator=(const PlatformTestFolder&) = delete;

    const std::string& Path() const { return _path; }
    // `relative` (with '/' between its parts) below the folder, in the platform's form.
    std::string PathOf(const std::string& relative) const;

    // Creates a folder `relative` below this one, with its parents, and returns its path.
    std::string CreateFolder(const std::string& relative) const;

    // The whole content of the file at `path`, or nothing when it cannot be read.
    static std::optional<std::string> Read(const std::string& path);
    // Replaces the file at `path` with `content`, byte for byte; false when it cannot be written.
    static bool Write(const std::string& path, const std::string& content);
    static bool Copy(const std::string& from, const std::string& to);
    // What a profile file at `path` holds, whatever layout its writer chose: its non-blank lines
    // in order, each without the blanks at its ends and around its first '=', and ended by "\n".
    // Nothing when the file cannot be read.
    static std::optional<std::string> ReadProfileLines(const std::string& path);

    // A path handed over by the build (an absolute path of the build machine) in the form this
    // program can open: under Wine a POSIX absolute path is reached through drive Z:.
    static std::string FromBuildPath(const std::string& path);

  private:
    std::string _path;
};
