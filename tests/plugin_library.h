// PluginLibrary: loads a plug-in library for a test through the platform's own loader (LoadLibraryW
// on Windows, dlopen elsewhere) and finds its entry points by their plain names.
//
// The library stays loaded for the object's life; entry-point pointers are valid until then.
// Test-only: a failure to load or to find a name is reported through Error() / null pointers.
#pragma once

#include <string>

class PluginLibrary {
  public:
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool IsLoaded() const { return _handle != nullptr; }
    const std::string& Error() const { return _error; }

    // The entry point `name` cast to the function type F, or null.
    template <class F>
    F Get(const char* name) const {
        return reinterpret_cast<F>(Symbol(name));
    }

    // A path as the platform's loader takes it: under Wine a Linux absolute path gets drive Z:.
    static std::string NativePath(const std::string& path);

  private:
    void* Symbol(const char* name) const;

    void* _handle = nullptr;
    std::string _error;
};
