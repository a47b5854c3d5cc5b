// Files, through the OS: paths are UTF-8 (wide-character calls on Windows).
//
// Any thread; every operation opens, works and closes within the call, holding no handle after it.
#pragma once

#include <string>

class PlatformFile {
  public:
    // Appends `text` to the file at `path`, creating it when missing. Returns false when the file
    // cannot be opened or written; writes are shared, so other programs may read the file
    // meanwhile.
    static bool AppendText(const std::string& path, const std::string& text);

    PlatformFile() = delete;
};
