// TestVehicleFolder: a temporary folder laid out as a vehicle folder for a whole-system test: a
// copy of a built plug-in library beside the files it reads, and the file its log goes to. The copy
// is what the test loads, so the library finds its files beside itself and every test has its own.
//
// Created and used on the test thread; the folder and everything in it are removed by the
// destructor (after restoring permissions a test took away). Paths are UTF-8, in the platform's
// own form (under Wine: Windows paths), so they can be handed to the plug-in as they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class TestVehicleFolder {
  public:
    // A new, empty folder with a unique name under the system's temporary directory.
    TestVehicleFolder();
    ~TestVehicleFolder();
    TestVehicleFolder(const TestVehicleFolder&) = delete;
    TestVehicleFolder& operator=(const TestVehicleFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string PathOf(const std::string& name) const;

    // Copies the library at `source` (a build output path) into the folder as `name`; returns the
    // copy's path.
    std::string CopyLibrary(const std::string& source, const std::string& name);

    // Replaces whatever stands at `name` (file or folder) by a file holding `bytes`.
    void Write(const std::string& name, const std::string& bytes) const;
    // Replaces whatever stands at `name` by an empty folder.
    void MakeFolder(const std::string& name) const;
    // Removes whatever stands at `name`.
    void Remove(const std::string& name) const;
    // Replaces whatever stands at `name` by a file of `size` bytes: `head`, then `filler` repeated
    // (and cut) to fill the rest. Written in large blocks, so 100 MB takes well under a second.
    void WriteHuge(const std::string& name, const std::string& head, const std::string& filler,
                   std::uintmax_t size) const;
    // Takes every permission away from the file `name` (restored by the destructor).
    void MakeUnreadable(const std::string& name) const;
    bool Exists(const std::string& name) const;
    std::string Read(const std::string& name) const;

    // Points MIRAVEL_LOG at this folder's log file, for the next Load.
    void AttachLog() const;
    std::string LogPath() const { return PathOf("miravel.log"); }
    // The log's text from `offset` on (a previous LogSize()); empty when there is no log yet.
    std::string LogSince(std::uintmax_t offset) const;
    std::uintmax_t LogSize() const;

  private:
    std::filesystem::path _path;
};
