// AtsTestFolder: a fresh folder under the system's temporary directory for one test, removed
// with everything in it when the object goes. Tests write the files they read into it, byte for
// byte, and may point AtsModule at it, so that no test depends on files of the machine.
//
// Test programs only; one thread. Paths are UTF-8.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

class AtsTestFolder {
  public:
    AtsTestFolder() {
        std::random_device seed;
        std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            _path = base / ("miravel-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(_path)) break;
        }
    }
    ~AtsTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    AtsTestFolder(const AtsTestFolder&) = delete;
    AtsTestFolder& operator=(const AtsTestFolder&) = delete;

    // The folder itself, without a trailing separator.
    std::string Path() const { return _path.u8string(); }

    // `name` inside the folder, joined with the OS's separator.
    std::string PathOf(const std::string& name) const {
        return (_path / std::filesystem::u8path(name)).u8string();
    }

    // Writes `bytes` exactly as given into the file `name` (sub-folders are created).
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = _path / std::filesystem::u8path(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.u8string();
    }

  private:
    std::filesystem::path _path;
};
