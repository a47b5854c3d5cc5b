// PlatformVersionInfo: the texts of a library's version resource, as Windows keeps them in a DLL
// (the original file name and the product's name and description survive a rename of the file,
// "ats.dll"). POSIX shared objects carry no such resource: nothing there.
//
// Used by atshost's check to tell which plug-in a file is. Any thread; reads the file only.
#pragma once

#include <optional>
#include <string>

class PlatformVersionInfo {
  public:
    struct Texts {
        std::string OriginalFilename;
        std::string ProductName;
        std::string FileDescription;
    };

    // The texts of the first language of `path`'s version resource (UTF-8), or nothing when the
    // file has none.
    static std::optional<Texts> Of(const std::string& path);

    PlatformVersionInfo() = delete;
};
