#include "host/run/log_follower.h"

#include <algorithm>
#include <optional>

#include "host/text/shift_jis_text.h"
#include "platform/platform_file.h"

namespace {

// The most one read of the file takes in at once; a call reads on until it has the size it saw.
constexpr uint64_t kMostPerRead = 64u << 20;

}  // namespace

LogFollower::LogFollower(std::string path, std::string vehicle)
    : _path(std::move(path)), _vehicle(std::move(vehicle)) {
    // Made here, so that it is open from the first call whether the plug-in writes or not;
    // appending nothing keeps a file that is there already as it is.
    PlatformFile::AppendText(_path, "");
    Open();
}

bool LogFollower::Open() {
    std::string error;
    _file = PlatformFileStream::OpenForReading(_path, error);
    _offset = 0;
    return _file.IsOpen();
}

void LogFollower::ReadInto(std::vector<std::string>& lines) {
    // Twice at most: the file held, then, when its name went, the one now at the path.
    for (int file = 0; file < 2; ++file) {
        if (!_file.IsOpen() && !Open()) return;  // not there (yet)
        std::optional<PlatformFileStream::Status> status = _file.CurrentStatus();
        if (!status) return;
        if (status->Size < _offset) {  // cut short: written anew from its start
            EndLine(lines);
            _offset = 0;
        }
        // Bounded by the size seen: each read takes at least a byte or ends the loop.
        while (status->Size > _offset && Take(status->Size, lines)) {
        }
        if (!status->Removed) return;
        EndLine(lines);
        _file.Close();
    }
}

bool LogFollower::Take(uint64_t size, std::vector<std::string>& lines) {
    const size_t wanted = static_cast<size_t>(std::min(size - _offset, kMostPerRead));
    const size_t before = _pending.size();
    _pending.resize(before + wanted);
    const size_t got = _file.ReadAt(_offset, _pending.data() + before, wanted);
    _pending.resize(before + got);
    _offset += got;
    size_t start = 0;
    for (size_t end; (end = _pending.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = _pending.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Keep(line, lines);
    }
    _pending.erase(0, start);
    return got > 0;
}

void LogFollower::EndLine(std::vector<std::string>& lines) {
    // The last line of a file that went or was begun anew ends with it, never joined to the
    // next file's first.
    if (_pending.empty()) return;
    Keep(_pending, lines);
    _pending.clear();
}

void LogFollower::Keep(const std::string& line, std::vector<std::string>& lines) const {
    // Kept as valid UTF-8 whatever the plug-in wrote, for the CSV and the chart, and readable:
    // the raw Shift_JIS of a settings line shows as its characters.
    lines.push_back(Neutral(ShiftJisText::Readable(line)));
}

std::string LogFollower::Neutral(std::string line) const {
    for (size_t at; (at = line.find(_vehicle)) != std::string::npos;) {
        size_t length = _vehicle.size();
        bool separator =
            at + length < line.size() && (line[at + length] == '/' || line[at + length] == '\\');
        line.replace(at, length + (separator ? 1 : 0), separator ? "<vehicle>/" : "<vehicle>");
    }
    return line;
}
