#include "runtime/ats_module.h"

#include <utility>

#include "platform/platform_module.h"
#include "runtime/ats_debug.h"

namespace {

bool g_reported = false;
std::optional<std::string>& PathOverride() {
    static std::optional<std::string> path;
    return path;
}

std::string RawPath() {
    return PathOverride() ? *PathOverride() : PlatformModule::OwnModulePath();
}

size_t LastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

std::string NameOf(const std::string& path) {
    size_t cut = LastSeparator(path);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Cut in place: the directory is asked for once per file read.
std::string DirectoryOf(std::string path) {
    size_t cut = LastSeparator(path);
    if (cut == std::string::npos) return std::string();
    // A root keeps its separator: "/" and "Z:\". "Z:" alone would name the current directory of
    // drive Z, so relative paths joined to it would not lie beside the library.
    if (cut == 0) {
        cut = 1;
    } else if (cut == 2 && path[1] == ':') {
        cut = 3;
    }
    path.resize(cut);
    return path;
}

// The report comes before the first answer, once per process.
std::string PathAfterReport() {
    std::string path = RawPath();
    if (!g_reported) {
        g_reported = true;
        AtsDebug::LogInfo("Assembly: " + NameOf(path));
        AtsDebug::LogInfo("Path: " + DirectoryOf(path));
    }
    return path;
}

}  // namespace

std::string AtsModule::ModulePathWithFileName() {
    return PathAfterReport();
}

std::string AtsModule::ModuleName() {
    return NameOf(PathAfterReport());
}

std::string AtsModule::ModuleDirectoryPath() {
    return DirectoryOf(PathAfterReport());
}

void AtsModule::OverridePathForTesting(std::optional<std::string> path) {
    PathOverride() = std::move(path);
}
