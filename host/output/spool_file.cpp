/*
 * Gathers bytes in a memory block, writes full blocks to a temporary file and reads them back in
 * the same order. All Put calls come first, then Rewind, then the Get calls. The first failure
 * clears _ok, after which writes are dropped and reads return false.
 */
#include "host/output/spool_file.h"

#include <filesystem>
#include <optional>

#include "platform/platform_folder.h"

namespace {

// A threshold, not a cap: a large Put may pass it and is then written whole.
constexpr size_t kBlock = 1 << 20;

}  // namespace

SpoolFile::SpoolFile() {
    std::optional<std::string> folder = PlatformFolder::CreateTemporary("atshost-spool-");
    if (!folder) return;
    _folder = *folder;
    _path = _folder + PlatformFolder::Separator() + "spool";
    // The folder's name may hold any character (a user name in the temporary folder's path).
    _file.open(std::filesystem::u8path(_path),
               std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    _ok = _file.is_open();
    _block.reserve(kBlock);
}

SpoolFile::~SpoolFile() {
    // Closed first, since Windows does not remove an open file.
    _file.close();
    if (!_folder.empty()) PlatformFolder::RemoveTree(_folder);
}

void SpoolFile::Put(const void* data, size_t size) {
    _block.append(static_cast<const char*>(data), size);
    if (_block.size() >= kBlock) Flush();
}

void SpoolFile::PutText(const std::string& text) {
    // The length goes first: "abc" takes 4 + 3 bytes.
    PutNumber(static_cast<int32_t>(text.size()));
    Put(text.data(), text.size());
}

void SpoolFile::Flush() {
    if (_ok && !_block.empty()) {
        _file.write(_block.data(), static_cast<std::streamsize>(_block.size()));
        _ok = static_cast<bool>(_file);
    }
    // Cleared even after a failure, so memory stays bounded.
    _block.clear();
}

void SpoolFile::Rewind() {
    Flush();
    if (!_ok) return;
    _file.flush();
    _file.seekg(0);
    _ok = static_cast<bool>(_file);
}

bool SpoolFile::Get(void* data, size_t size) {
    if (!_ok) return false;
    _file.read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    // A short read returns false but leaves _ok set.
    return static_cast<size_t>(_file.gcount()) == size;
}

bool SpoolFile::GetText(std::string& text) {
    int32_t size = 0;
    if (!GetNumber(size) || size < 0) return false;
    text.resize(static_cast<size_t>(size));
    return size == 0 || Get(text.data(), text.size());
}
