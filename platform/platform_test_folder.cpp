/*
 * Gives a test its own temporary folder: the constructor creates it and keeps its path, the
 * destructor removes the whole tree, and the path methods build names beneath it. Names pass
 * through one separator conversion, so tests can write '/' on every platform. The two static
 * helpers use no folder: one normalises a profile file's text for comparison, the other adapts a
 * path from the build.
 */
#include "platform/platform_test_folder.h"

#include <sstream>
#include <stdexcept>

#include "platform/platform_folder.h"

namespace {

std::string Native(std::string path) {
    for (char& c : path) {
        if (c == '/' || c == '\\') c = PlatformFolder::Separator();
    }
    return path;
}

std::string Trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

}  // namespace

PlatformTestFolder::PlatformTestFolder(const std::string& prefix) {
    // When creation fails the constructor throws, so the destructor does not run and there is no
    // tree to remove.
    std::optional<std::string> path = PlatformFolder::CreateTemporary(prefix + "-");
    if (!path) throw std::runtime_error("cannot create a temporary folder");
    _path = *path;
}

PlatformTestFolder::~PlatformTestFolder() {
    PlatformFolder::RemoveTree(_path);
}

std::string PlatformTestFolder::PathOf(const std::string& relative) const {
    return _path + PlatformFolder::Separator() + Native(relative);
}

std::string PlatformTestFolder::CreateFolder(const std::string& relative) const {
    std::string path = PathOf(relative);
    if (!PlatformFolder::MakeFolder(path)) throw std::runtime_error("cannot create " + path);
    return path;
}

std::optional<std::string> PlatformTestFolder::ReadProfileLines(const std::string& path) {
    std::optional<std::string> content = PlatformFolder::ReadFile(path);
    if (!content) return std::nullopt;
    std::string result;
    std::istringstream lines(*content);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t equals = line.find('=');
        // Only the first '=' splits the line, so " a = b = c " becomes "a=b = c" and the value
        // keeps its later signs as written.
        line = equals == std::string::npos
                   ? Trimmed(line)
                   : Trimmed(line.substr(0, equals)) + "=" + Trimmed(line.substr(equals + 1));
        if (!line.empty()) result += line + "\n";
    }
    return result;
}

std::string PlatformTestFolder::FromBuildPath(const std::string& path) {
#if defined(_WIN32)
    // Under Wine "/tmp/x" becomes "Z:\tmp\x"; a relative path only has its separators changed.
    if (!path.empty() && path[0] == '/') return "Z:" + Native(path);
#endif
    return Native(path);
}
