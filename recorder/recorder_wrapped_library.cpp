/*
 * Loads the wrapped plug-in, binds its entry points by name, then hashes its file; a failed load
 * returns before the last two steps, so the exports mask, size and digest stay zero.
 */
#include "recorder/recorder_wrapped_library.h"

#include <vector>

#include "platform/platform_file_stream.h"
#include "platform/platform_library.h"

RecorderWrappedLibrary::RecorderWrappedLibrary(const std::string& path) : _path(path) {
    _library = PlatformLibrary::OpenApart(path, _error);
    if (_library == nullptr) return;
    _exports =
        Bind([this](const char* name) { return PlatformLibrary::FindExport(_library, name); });
    Digest();
}

void RecorderWrappedLibrary::Digest() {
    std::string error;
    PlatformFileStream file = PlatformFileStream::OpenForReading(_path, error);
    TraceSha256 sha;
    std::vector<uint8_t> piece(64 * 1024);
    // A library's size is bounded by what the loader took; 1 GB bounds the loop in any case.
    for (uint64_t at = 0; at < (1ull << 30);) {
        // The offset advances by what was actually read: in full pieces, 150,000 bytes arrive as
        // 65,536, 65,536 and 18,928.
        const size_t got = file.ReadAt(at, piece.data(), piece.size());
        if (got == 0) break;
        sha.Add(piece.data(), got);
        at += got;
        _size = at;
    }
    _sha256 = sha.Finish();
}

RecorderWrappedLibrary::~RecorderWrappedLibrary() {
    PlatformLibrary::Close(_library);
}
