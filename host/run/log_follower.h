// LogFollower: reads the lines a plug-in appended to its log file (MIRAVEL_LOG) since the last
// read, so that each line is kept with the call or frame it was written in, however much the
// plug-in wrote in it (the file is read 64 MiB at a time, up to the size it had when the read
// began); a line still without its line end waits for the next read. The temporary folder changes
// from run to run and from platform to platform; in the lines it is written "<vehicle>", so that
// the same run reads the same everywhere.
//
// The file is made empty when missing and held open, so that a read after a call that wrote
// nothing costs one question on the open file (its size and whether it still has its name), no
// path lookup. A file the plug-in deletes is read to its end and let go; the file that then
// stands at the path (made later, or renamed over the old one) is followed from its start, and
// so is a file cut shorter than what was read of it. The unfinished last line of a file that
// went or was cut ends there as a line of its own. On Windows a file held open keeps its name
// until it is let go (at the next read, or at once where names go the POSIX way), and no file can
// be renamed over it meanwhile; the plug-ins append to their logs, which is unaffected.
//
// Used by the scenario runner and the replay of a trace after every call; host thread. Close (or
// the destructor) lets the file go, before its folder is removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform_file_stream.h"

class LogFollower {
  public:
    LogFollower(std::string path, std::string vehicle);

    void ReadInto(std::vector<std::string>& lines);

    void Close() { _file.Close(); }

  private:
    bool Open();
    // Reads at most 64 MiB more of the file, up to `size`; false when nothing could be read.
    bool Take(uint64_t size, std::vector<std::string>& lines);
    void EndLine(std::vector<std::string>& lines);
    void Keep(const std::string& line, std::vector<std::string>& lines) const;
    std::string Neutral(std::string line) const;

    std::string _path;
    std::string _vehicle;
    PlatformFileStream _file;
    uint64_t _offset = 0;
    std::string _pending;
};
