#include "recorder/recorder_wrapped_library.h"

#include <vector>

#include "platform/platform_file_stream.h"
#include "platform/platform_library.h"
#include "trace/trace_record.h"

RecorderWrappedLibrary::RecorderWrappedLibrary(const std::string& path) : _path(path) {
    _library = PlatformLibrary::OpenApart(path, _error);
    if (_library == nullptr) return;
    void* found[16];
    for (int i = 0; i < 16; ++i) {
        found[i] = PlatformLibrary::FindExport(_library, TraceCallNames[i]);
        if (found[i] != nullptr) _exports |= 1u << i;
    }
    // Function pointers of different types share one representation on every target we build.
    auto take = [&found](int i, auto& function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found[i]);
    };
    take(0, Load);
    take(1, Dispose);
    take(2, GetPluginVersion);
    take(3, SetVehicleSpec);
    take(4, Initialize);
    take(5, Elapse);
    take(6, SetPower);
    take(7, SetBrake);
    take(8, SetReverser);
    take(9, KeyDown);
    take(10, KeyUp);
    take(11, HornBlow);
    take(12, DoorOpen);
    take(13, DoorClose);
    take(14, SetSignal);
    take(15, SetBeaconData);
    Digest();
}

void RecorderWrappedLibrary::Digest() {
    std::string error;
    PlatformFileStream file = PlatformFileStream::OpenForReading(_path, error);
    TraceSha256 sha;
    std::vector<uint8_t> piece(64 * 1024);
    // A library's size is bounded by what the loader took; 1 GB bounds the loop in any case.
    for (uint64_t at = 0; at < (1ull << 30);) {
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
