#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "platform/platform_environment.h"

std::optional<std::string> PlatformEnvironment::GetVariable(const std::string& name) {
    const char* value = getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void PlatformEnvironment::SetVariable(const std::string& name,
                                      const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

void PlatformEnvironment::WriteDebugLine(const std::string& line) {
    fprintf(stderr, "%s\n", line.c_str());
}
