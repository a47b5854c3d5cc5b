// ReplayDifferences: what differs between a recording and the replay about to start: the
// library (name, size, SHA-256) and each settings file (changed, missing now, or new beside the
// plug-in), one line each, so that an author sees before any frame why a replay may diverge.
// Pure functions over files read once; host thread.
#pragma once

#include <string>
#include <vector>

#include "trace/trace_record.h"

class ReplayDifferences {
  public:
    // `plugin` is the library to replay; `folder` its folder. With `fromTrace`, the recorded
    // settings are the ones used, and only the library is compared.
    static std::vector<std::string> Find(const TraceHeader& header,
                                         const std::vector<TraceSettingsFile>& settings,
                                         const std::string& plugin, const std::string& folder,
                                         bool fromTrace);

    ReplayDifferences() = delete;
};
