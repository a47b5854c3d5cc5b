#include "platform/platform_version_info.h"

std::optional<PlatformVersionInfo::Texts> PlatformVersionInfo::Of(const std::string&) {
    return std::nullopt;  // shared objects have no version resource
}
