/*
 * Both sources clamp a read to their size, so one starting at or past the end yields 0 and one
 * crossing it comes back short.
 */
#include "trace/trace_source.h"

#include <cstring>

size_t TraceMemorySource::ReadAt(uint64_t offset, void* buffer, size_t size) const {
    if (offset >= _bytes.size()) return 0;
    const size_t count = std::min<uint64_t>(size, _bytes.size() - offset);
    std::memcpy(buffer, _bytes.data() + offset, count);
    return count;
}

TraceFileSource::TraceFileSource(const std::string& path, std::string& error)
    : _file(PlatformFileStream::OpenForReading(path, error)), _size(_file.Size()) {}

size_t TraceFileSource::ReadAt(uint64_t offset, void* buffer, size_t size) const {
    if (offset >= _size) return 0;
    // Bytes appended after opening stay out of reach, in step with Size().
    return _file.ReadAt(offset, buffer, std::min<uint64_t>(size, _size - offset));
}
