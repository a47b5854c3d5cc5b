/*
 * Gives the process one temporary folder, made when Path is first called and reused afterwards.
 * Write goes through Path, so callers need no setup. Failing to open or fully write a file aborts.
 */
#include "fuzz/fuzz_scratch_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

// First used before the exit handler is registered, so this static is destroyed only after the
// handler has run.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

std::string MakeFolder() {
    std::random_device device;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() /
            ("miravel-fuzz-" + std::to_string(stamp) + "-" + std::to_string(device()));
        if (std::filesystem::create_directory(candidate)) {
            Folder() = candidate;
            break;
        }
        // create_directory returns false when the name already exists; after 101 such tries it
        // gives up.
        if (attempt == 100) std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    return Folder().u8string();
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
