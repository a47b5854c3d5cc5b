// The built Miravel library, loaded through the platform's loader from a copy in a temporary
// folder: its module paths follow the file as loaded, and the module report is written once per
// process.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ats_calling_convention.h"
#include "platform/platform_environment.h"
#include "tests/plugin_library.h"

namespace fs = std::filesystem;

namespace {

std::string g_pluginPath;

using VoidFn = void(ATS_CALL*)();

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The directory as the library reports it: the loader's spelling of the path on Windows.
std::string Reported(const fs::path& dir) {
    return PluginLibrary::NativePath(dir.generic_string());
}

TEST(MiravelModuleTest, RenamedLibraryReportsItsNameOncePerProcess) {
    fs::path dir = fs::path(::testing::TempDir()) / "miravel_module_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string extension = fs::path(g_pluginPath).extension().string();
    fs::path copy = dir / ("Renamed" + extension);
    fs::copy_file(g_pluginPath, copy);
    fs::path log = dir / "log.txt";
    PlatformEnvironment::SetVariable("MIRAVEL_LOG", PluginLibrary::NativePath(log.string()));

    PluginLibrary library(copy.string());
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    auto load = library.Get<VoidFn>("Load");
    auto dispose = library.Get<VoidFn>("Dispose");
    ASSERT_NE(load, nullptr);
    ASSERT_NE(dispose, nullptr);
    load();
    dispose();
    load();
    dispose();
    PlatformEnvironment::SetVariable("MIRAVEL_LOG", std::nullopt);

    std::string text = ReadAll(log);
    std::string assembly = "Assembly: Renamed" + extension + "\n";
    size_t first = text.find(assembly);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(assembly, first + 1), std::string::npos) << "reported twice:\n" << text;
    EXPECT_EQ(text.find("Called: Load()\n"), 0u) << text;
    // "Path: " names the folder the copy was loaded from (separators as the OS reports them).
    size_t pathLine = text.find("Path: ");
    ASSERT_NE(pathLine, std::string::npos);
    std::string reportedDir = text.substr(pathLine + 6, text.find('\n', pathLine) - pathLine - 6);
    std::replace(reportedDir.begin(), reportedDir.end(), '\\', '/');
    std::string expectedDir = Reported(dir);
    EXPECT_EQ(fs::path(reportedDir).filename(), fs::path(expectedDir).filename()) << reportedDir;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: miravel_module_test PLUGIN\n");
        return 2;
    }
    g_pluginPath = argv[1];
    return RUN_ALL_TESTS();
}
