// AtsModule: where the plug-in library itself lies. Settings and data files are found relative to
// its directory, and the plug-in's own parameter section is named after its file name.
//
// Host thread. Values are computed on every call from the path the OS reports for the library's
// own file (not the host's executable). The first use in the process writes two Information lines,
// "Assembly: " + ModuleName and "Path: " + ModuleDirectoryPath, once per process.
#pragma once

#include <optional>
#include <string>

class AtsModule {
  public:
    // Full path of the library file as the host loaded it.
    static std::string ModulePathWithFileName();
    // Its last component: the file name with its extension.
    static std::string ModuleName();
    // The directory holding the library, without a trailing separator unless it is a root ("/",
    // "Z:\\"), whose separator is part of its name.
    static std::string ModuleDirectoryPath();

    // Makes the accessors answer as if the library lay at `path` (nothing: the real path again).
    // For tests that link the runtime into a test program rather than a plug-in library.
    static void OverridePathForTesting(std::optional<std::string> path);

    AtsModule() = delete;
};
