// LogCapture: collects the Information lines Miravel writes while it exists (it attaches a sink to
// AtsDebug and detaches it again when destroyed). One at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/ats_debug.h"

class LogCapture {
  public:
    LogCapture() {
        AtsDebug::SetSink([this](AtsDebug::LogLevelType level, std::string_view text) {
            if (level == AtsDebug::LogLevelType::Information) Lines.emplace_back(text);
        });
    }
    ~LogCapture() { AtsDebug::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines that contain `part`, in order.
    std::vector<std::string> Containing(std::string_view part) const {
        std::vector<std::string> result;
        for (const std::string& line : Lines)
            if (line.find(part) != std::string::npos) result.push_back(line);
        return result;
    }

    std::vector<std::string> Lines;
};
