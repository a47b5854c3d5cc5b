// PluginLogLine: tells the plug-in's warnings and errors apart from its other log lines.
//
// The log file holds whole lines without a level, exactly as the plug-in wrote them, so the level
// is read from the line's form:
//   - an error is what an export contained: the export's name, ": " and the reason
//     ("Load: AtsStorage: The file does not exist: ..."); the plug-in is in its failed state
//     from then on;
//   - a warning names a settings file and its line ("PluginParameters.txt:7: ...") or says that
//     the plug-in goes on without something ("Continue running: ...").
// Everything else is information. Called by the verdict and the check; pure.
#pragma once

#include <string>
#include <vector>

#include "host/run/run_record.h"

class PluginLogLine {
  public:
    enum class Level { Information, Warning, Error };

    static Level Classify(const std::string& line);

    // Every warning and error line of a run, in the order written.
    static std::vector<std::string> Of(const RunRecord& record, Level level);

    PluginLogLine() = delete;
};
