/*
 * Stamps each line with the local time and appends it to one path fixed at construction.
 */
#include "recorder/recorder_log.h"

#include "platform/platform_environment.h"
#include "platform/platform_file.h"
#include "recorder/recorder_settings.h"

RecorderLog::RecorderLog(std::string folder) : _path(RecorderSettings::Resolve(folder, FileName)) {}

std::string RecorderLog::LocalTime(bool compact) {
    return PlatformEnvironment::LocalTime(compact ? "%Y%m%d-%H%M%S" : "%Y-%m-%d %H:%M:%S");
}

void RecorderLog::Note(const std::string& line) const {
    PlatformFile::AppendText(_path, LocalTime(false) + " " + line + "\n");
}

// The file is written first; the debugger line carries no time.
void RecorderLog::Fault(const std::string& line) const {
    Note(line);
    PlatformEnvironment::WriteDebugLine(line);
}
