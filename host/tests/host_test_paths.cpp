#include "host/tests/host_test_paths.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/platform_folder.h"

namespace {

// The folders NewFolder made, removed when the program ends. A folder that cannot be removed then
// (a library still loaded from it on Windows) is left to the system's temporary folder.
class MadeFolders {
  public:
    void Add(const std::string& folder) {
        std::lock_guard<std::mutex> lock(_mutex);
        _folders.push_back(folder);
    }

    ~MadeFolders() {
        for (const std::string& folder : _folders) PlatformFolder::RemoveTree(folder);
    }

  private:
    std::mutex _mutex;
    std::vector<std::string> _folders;
};

MadeFolders& Made() {
    static MadeFolders made;
    return made;
}

}  // namespace

std::string HostTestPaths::Local(const std::string& buildPath) {
#if defined(_WIN32)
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
    Made().Add(*folder);
    return *folder;
}

std::string HostTestPaths::Join(const std::string& folder, const std::string& name) {
    return folder + PlatformFolder::Separator() + name;
}
