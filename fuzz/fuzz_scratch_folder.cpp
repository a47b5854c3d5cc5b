#include "fuzz/fuzz_scratch_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string MakeFolder() {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("miravel-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    static const std::string removeAtExit = folder.string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(removeAtExit, ignored);
    });
    return folder.string();
}

}  // namespace

const std::string& FuzzScratchFolder::Path() {
    static const std::string folder = MakeFolder();
    return folder;
}

std::string FuzzScratchFolder::Write(const std::string& name, const void* data, size_t size) {
    std::string path = Path() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}
