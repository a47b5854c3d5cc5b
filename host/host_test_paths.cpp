/*
 * Path helpers: rewrites absolute Unix paths for a Windows build, creates temporary folders and
 * joins names.
 */
#include "host/host_test_paths.h"

#include <stdexcept>

#include "platform/platform_folder.h"

std::string HostTestPaths::Local(const std::string& buildPath) {
#if defined(_WIN32)
    // "/a/b" becomes "Z:\a\b"; an empty path or one without the leading slash passes unchanged.
    if (!buildPath.empty() && buildPath[0] == '/') {
        std::string path = "Z:" + buildPath;
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        return path;
    }
#endif
    return buildPath;
}

std::string HostTestPaths::NewFolder() {
    auto folder = PlatformFolder::CreateTemporary("atshost-test-");
    if (!folder) throw std::runtime_error("no temporary folder");
    return *folder;
}

std::string HostTestPaths::Join(const std::string& folder, const std::string& name) {
    return folder + PlatformFolder::Separator() + name;
}
