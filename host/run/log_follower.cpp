#include "host/run/log_follower.h"

#include <optional>

#include "host/text/shift_jis_text.h"
#include "platform/platform_folder.h"

void LogFollower::ReadInto(std::vector<std::string>& lines) {
    // Most calls write nothing: asking the size first spares opening the file for them.
    std::optional<uint64_t> size = PlatformFolder::FileSize(_path);
    if (!size || *size <= _offset) return;
    std::optional<std::string> bytes = PlatformFolder::ReadFile(_path, _offset);
    if (!bytes || bytes->empty()) return;
    _offset += bytes->size();
    _pending += *bytes;
    size_t start = 0;
    for (size_t end; (end = _pending.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = _pending.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Kept as valid UTF-8 whatever the plug-in wrote, for the CSV and the chart, and
        // readable: the raw Shift_JIS of a settings line shows as its characters.
        lines.push_back(Neutral(ShiftJisText::Readable(line)));
    }
    _pending.erase(0, start);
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
