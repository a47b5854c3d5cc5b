// Dynamic libraries: loading a plug-in into the process and finding its exports by name.
//
// Called by the command-line host on its one thread. Paths are UTF-8 (wide-character calls on
// Windows). A handle stays valid until Close; addresses found through it only as long as that.
#pragma once

#include <string>

class PlatformLibrary {
  public:
    // Loads the library at `path`. Returns its handle, or nullptr with `error` set to the reason
    // the platform gives (the loader's message, and the error number on Windows).
    static void* Open(const std::string& path, std::string& error);

    // Loads a library that another library wraps, so that the names it exports never bind to
    // those of the wrapper (which exports the same names): natively the library resolves its own
    // names first (RTLD_DEEPBIND, where the sanitizers allow it); on Windows, as Open, with its
    // own folder searched first for its dependencies.
    static void* OpenApart(const std::string& path, std::string& error);

    // The address of the export `name`, or nullptr when the library has none of that name.
    static void* FindExport(void* library, const char* name);

    // Unloads the library; `library` may be nullptr.
    static void Close(void* library);

    PlatformLibrary() = delete;
};
