// LogFollower: reads the lines a plug-in appended to its log file (MIRAVEL_LOG) since the last
// read, so that each line is kept with the call or frame it was written in; a line still without
// its line end waits for the next read. The temporary folder changes from run to run and from
// platform to platform; in the lines it is written "<vehicle>", so that the same run reads the
// same everywhere.
//
// Used by the scenario runner and the replay of a trace after every call; host thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LogFollower {
  public:
    LogFollower(std::string path, std::string vehicle)
        : _path(std::move(path)), _vehicle(std::move(vehicle)) {}

    void ReadInto(std::vector<std::string>& lines);

  private:
    std::string Neutral(std::string line) const;

    std::string _path;
    std::string _vehicle;
    uint64_t _offset = 0;
    std::string _pending;
};
