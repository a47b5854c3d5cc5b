/*
 * Sorts a plug-in's log lines by how each one begins and collects those of one level from a run's
 * record. Of sends every frame's log and then the final log through Classify, so the lines keep
 * the record's order.
 */
#include "host/run/plugin_log_line.h"

#include <cctype>

#include "runtime/ats_host_entry_points.h"

namespace {

// "NAME.EXT:LINE: " at the start of the line, NAME.EXT without blanks.
bool NamesFileAndLine(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string name = line.substr(0, colon);
    // Only the text before the first colon is the name: "C:\a.txt:7: x" gives "C", which has no
    // dot, so it is no warning.
    if (name.find(' ') != std::string::npos || name.find('.') == std::string::npos) return false;
    size_t digits = colon + 1;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
        ++digits;
    }
    return digits > colon + 1 && line.compare(digits, 2, ": ") == 0;
}

}  // namespace

PluginLogLine::Level PluginLogLine::Classify(const std::string& line) {
    for (const std::string name : AtsHostEntryPointNames) {
        // Something must follow the colon and blank: "Load: " has 6 characters, not more than 4 +
        // 2, so it is no error.
        if (line.size() > name.size() + 2 && line.compare(0, name.size(), name) == 0 &&
            line.compare(name.size(), 2, ": ") == 0) {
            return Level::Error;
        }
    }
    if (line.rfind("Continue running: ", 0) == 0 || NamesFileAndLine(line)) return Level::Warning;
    return Level::Information;
}

std::vector<std::string> PluginLogLine::Of(const RunRecord& record, Level level) {
    std::vector<std::string> lines;
    auto take = [&](const std::vector<std::string>& log) {
        for (const std::string& line : log) {
            if (Classify(line) == level) lines.push_back(line);
        }
    };
    for (const FrameRecord& frame : record.Frames) take(frame.Log);
    take(record.FinalLog);
    return lines;
}
