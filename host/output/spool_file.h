// SpoolFile: bytes written now and read back in order later, kept in a temporary file so that an
// output that needs the whole run before its first byte (the CSV's header) takes no memory that
// grows with the run. Writes are gathered into blocks; reading starts with Rewind.
//
// Owned by one output writer for one run; host thread. The file lies in a temporary folder of its
// own, removed with the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

class SpoolFile {
  public:
    SpoolFile();
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    void Put(const void* data, size_t size);
    void PutText(const std::string& text);
    void PutNumber(int32_t value) { Put(&value, sizeof value); }

    // Ends writing; what follows reads from the start.
    void Rewind();
    // False at the end of what was written (or when the file failed).
    bool Get(void* data, size_t size);
    bool GetText(std::string& text);
    bool GetNumber(int32_t& value) { return Get(&value, sizeof value); }

    // False when the temporary file could not be made or written.
    bool Ok() const { return _ok; }

  private:
    void Flush();

    std::string _folder;
    std::string _path;
    std::fstream _file;
    std::string _block;
    bool _ok = false;
};
