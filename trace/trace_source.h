// TraceSource: where a TraceReader takes a trace's bytes from, read in pieces at offsets so that
// a long trace is never held whole: a file (TraceFileSource) or bytes in memory (tests, the
// fuzz target). The reader borrows the source for its whole life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform_file_stream.h"

class TraceSource {
  public:
    virtual ~TraceSource() = default;
    virtual uint64_t Size() const = 0;
    // Up to `size` bytes at `offset`; fewer at the end.
    virtual size_t ReadAt(uint64_t offset, void* buffer, size_t size) const = 0;
};

class TraceMemorySource : public TraceSource {
  public:
    explicit TraceMemorySource(std::string bytes) : _bytes(std::move(bytes)) {}
    uint64_t Size() const override { return _bytes.size(); }
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) const override;

  private:
    std::string _bytes;
};

// A trace file, opened for reading (shared: a trace still being written can be read); its size
// is taken once, when opened.
class TraceFileSource : public TraceSource {
  public:
    // Nothing is open when the file cannot be opened; `error` says why.
    TraceFileSource(const std::string& path, std::string& error);
    bool IsOpen() const { return _file.IsOpen(); }
    uint64_t Size() const override { return _size; }
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) const override;

  private:
    PlatformFileStream _file;
    uint64_t _size = 0;
};
