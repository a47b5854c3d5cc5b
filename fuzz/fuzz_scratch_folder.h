// FuzzScratchFolder: the one temporary folder of a fuzz target process, where a target writes the
// bytes of each input as a file before handing the file's path to the code under test (the readers
// take paths, not buffers). Created at first use under the system's temporary directory, with a
// name of its own so that parallel fuzzing jobs never share one; removed at process exit.
//
// Fuzzer thread only. Paths are valid until the process ends.
#pragma once

#include <string>

class FuzzScratchFolder {
  public:
    // The folder, without a trailing separator.
    static const std::string& Path();
    // Writes `size` bytes at `data` to the file `name` in the folder (replacing it); returns its
    // path.
    static std::string Write(const std::string& name, const void* data, size_t size);
    static std::string Write(const std::string& name, const std::string& bytes) {
        return Write(name, bytes.data(), bytes.size());
    }

    FuzzScratchFolder() = delete;
};
