/*
 * Gives a test a temporary folder of its own and fills, changes and reads files in it by UTF-8
 * names relative to that folder. Writing methods first remove whatever has the name, so a test can
 * swap a file, a folder and an unreadable file freely. Clean-up ignores errors, while failed
 * writes and copies throw. The log methods work as a pair: LogSize() gives a mark, and LogSince()
 * returns what was added after it.
 */
#include "tests/test_vehicle_folder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/platform_environment.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const fs::path& path) {
    return path.u8string();
}

}  // namespace

TestVehicleFolder::TestVehicleFolder() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        // The time stamp separates processes and the counter separates folders within one; should
        // the name exist all the same, create_directory returns false and the next attempt uses
        // another.
        name << "miravel-vehicle-" << stamp << "-" << counter++ << "-" << attempt;
        fs::path candidate = fs::temp_directory_path() / name.str();
        if (fs::create_directory(candidate)) {
            _path = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary vehicle folder could be created");
}

TestVehicleFolder::~TestVehicleFolder() {
    std::error_code ignored;
    // Owner rights are given back first, or remove_all could fail on a folder without them. The
    // iterator enters a folder only on increment, after the loop body has opened it up.
    for (fs::recursive_directory_iterator it(_path, ignored), end; it != end; it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(_path, ignored);
}

std::string TestVehicleFolder::PathOf(const std::string& name) const {
    return Utf8(_path / fs::u8path(name));
}

std::string TestVehicleFolder::CopyLibrary(const std::string& source, const std::string& name) {
    fs::path target = _path / fs::u8path(name);
    fs::copy_file(fs::u8path(source), target, fs::copy_options::overwrite_existing);
    return Utf8(target);
}

void TestVehicleFolder::Write(const std::string& name, const std::string& bytes) const {
    // Clears a folder or a file without write permission that would stop the stream from opening.
    Remove(name);
    std::ofstream out(_path / fs::u8path(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The failure state persists, so a failed open is reported here as well.
    if (!out) throw std::runtime_error("cannot write " + PathOf(name));
}

void TestVehicleFolder::MakeFolder(const std::string& name) const {
    Remove(name);
    fs::create_directory(_path / fs::u8path(name));
}

void TestVehicleFolder::Remove(const std::string& name) const {
    std::error_code ignored;
    fs::permissions(_path / fs::u8path(name), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(_path / fs::u8path(name), ignored);
}

// Writes `head`, then repeats `filler` up to exactly `size` bytes, possibly cutting the last one
// short. `filler` must not be empty, or the block would never grow; a `head` longer than `size` is
// written whole.
void TestVehicleFolder::WriteHuge(const std::string& name, const std::string& head,
                                  const std::string& filler, std::uintmax_t size) const {
    Remove(name);
    std::string block;
    while (block.size() < (1u << 20)) block += filler;
    std::ofstream out(_path / fs::u8path(name), std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    std::uintmax_t written = head.size();
    while (written < size) {
        // With a 10-byte head, a size of 2,500,000 and a one-byte filler, two blocks of 1,048,576
        // are followed by 402,838 bytes.
        std::uintmax_t n = std::min<std::uintmax_t>(block.size(), size - written);
        out.write(block.data(), static_cast<std::streamsize>(n));
        written += n;
    }
    if (!out) throw std::runtime_error("cannot write " + PathOf(name));
}

// Remove() and the destructor add the owner's rights again, so the file can still be replaced or
// cleaned up.
void TestVehicleFolder::MakeUnreadable(const std::string& name) const {
    fs::permissions(_path / fs::u8path(name), fs::perms::none);
}

bool TestVehicleFolder::Exists(const std::string& name) const {
    std::error_code ignored;
    return fs::exists(_path / fs::u8path(name), ignored);
}

// A file that cannot be opened reads as an empty string. Binary mode keeps offsets equal to the
// byte counts of LogSize().
std::string TestVehicleFolder::Read(const std::string& name) const {
    std::ifstream in(_path / fs::u8path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TestVehicleFolder::AttachLog() const {
    PlatformEnvironment::SetVariable("MIRAVEL_LOG", LogPath());
}

std::uintmax_t TestVehicleFolder::LogSize() const {
    std::error_code error;
    std::uintmax_t size = fs::file_size(fs::u8path(LogPath()), error);
    // A log that does not exist yet counts as 0, so a mark taken then covers it from its first
    // byte.
    return error ? 0 : size;
}

std::string TestVehicleFolder::LogSince(std::uintmax_t offset) const {
    std::string text = Read("miravel.log");
    // substr throws for an offset past the end, so an offset at or beyond the size gives an empty
    // string instead.
    return offset < text.size() ? text.substr(offset) : std::string();
}
