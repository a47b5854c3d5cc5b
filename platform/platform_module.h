// Where the running code lies on disk: the file of the library (or program) that holds this code,
// and the process's executable file and its directory.
//
// Called on any thread. Paths are UTF-8, as the OS reports them (on Windows converted from the
// wide-character form, so any file name is representable). Nothing is cached: each call asks the
// OS.
#pragma once

#include <string>

class PlatformModule {
  public:
    // Full path of the module (DLL, shared object or executable) that contains this code, as the
    // loader loaded it: a library renamed before loading reports its new name.
    static std::string OwnModulePath();

    // Full path of the module that `module` identifies, however long; empty when none is found.
    // On Windows `module` is the module's handle; elsewhere any address inside the module.
    static std::string PathOf(const void* module);

    // Full path of the host process's executable file; empty when the system does not say.
    static std::string HostExecutablePath();

    // Directory of the host process's executable, without a trailing separator.
    static std::string HostExecutableDirectory();

    PlatformModule() = delete;
};
