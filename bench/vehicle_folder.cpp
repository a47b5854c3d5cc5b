/*
 * Makes a uniquely named directory under the system's temporary path, copies the samples in first
 * and the plug-in last, and deletes the whole tree on destruction.
 */
#include "bench/vehicle_folder.h"

#include <atomic>
#include <chrono>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path NewTemporaryDirectory() {
    static std::atomic<unsigned> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path candidate =
            base / ("miravel-vehicle-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        // False means the name is already taken, so the next counter value is tried; other
        // failures throw and end the loop.
        if (fs::create_directory(candidate)) return candidate;
    }
}

}  // namespace

VehicleFolder::VehicleFolder(const std::string& pluginPath, const std::string& fileName,
                             const std::string& samplesDirectory)
    : _directory(NewTemporaryDirectory()), _plugin(_directory / fileName) {
    std::error_code ignored;
    if (fs::is_directory(samplesDirectory, ignored)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(samplesDirectory)) {
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), _directory / entry.path().filename());
        }
    }
    // Replaces a sample that has the plug-in's file name, where a plain copy would throw.
    fs::copy_file(pluginPath, _plugin, fs::copy_options::overwrite_existing);
}

VehicleFolder::~VehicleFolder() {
    std::error_code ignored;
    // With the error code, a failed removal does not throw from the destructor.
    fs::remove_all(_directory, ignored);
}
