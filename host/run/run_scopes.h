// The two things a run changes in the process while a plug-in runs, each restored when the
// object goes: an environment variable (the plug-in's log file, the audio capture) and the
// working directory (the vehicle folder, where a plug-in's relative paths land). Used by the
// scenario runner and the replay of a trace; host thread, one run at a time.
#pragma once

#include <optional>
#include <string>

#include "platform/platform_environment.h"
#include "platform/platform_folder.h"

// Sets an environment variable for the life of the object and restores the old value.
class ScopedVariable {
  public:
    ScopedVariable(const std::string& name, const std::string& value)
        : _name(name), _old(PlatformEnvironment::GetVariable(name)) {
        PlatformEnvironment::SetVariable(name, value);
    }
    ~ScopedVariable() { PlatformEnvironment::SetVariable(_name, _old); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    std::string _name;
    std::optional<std::string> _old;
};

class ScopedDirectory {
  public:
    explicit ScopedDirectory(const std::string& path) : _old(PlatformFolder::CurrentDirectory()) {
        PlatformFolder::ChangeDirectory(path);
    }
    ~ScopedDirectory() { PlatformFolder::ChangeDirectory(_old); }
    ScopedDirectory(const ScopedDirectory&) = delete;
    ScopedDirectory& operator=(const ScopedDirectory&) = delete;

  private:
    std::string _old;
};
