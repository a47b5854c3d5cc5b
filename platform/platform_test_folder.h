// PlatformTestFolder: a fresh, empty folder under the system's temporary folder for one test,
// removed with everything in it when the object goes. Test programs only; files in it are read
// and written with PlatformFolder.
//
// Paths are in the platform's form (backslashes on Windows). The folder names used are plain
// ASCII, so the same paths serve the ANSI functions of PlatformProfile.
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

    // Creates the folder `relative` below this one (its parent must exist); returns its path.
    std::string CreateFolder(const std::string& relative) const;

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
