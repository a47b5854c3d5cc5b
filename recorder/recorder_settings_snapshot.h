// RecorderSettingsSnapshot: the settings files of the wrapped plug-in's folder as they are when a
// trace starts, so that an author can replay with the player's exact settings: every file whose
// name ends in .txt, .ini, .csv or .cfg directly in the folder, then in its subfolders one level
// down, in name order, up to TraceFormat::MaxSettingsBytes in all and MaxSettingsFiles files.
// A file over the bound is named in the trace with its size and left out.
//
// Taken by the Recorder at Load, on the host's thread (it reads files).
#pragma once

#include <string>
#include <vector>

#include "trace/trace_record.h"

class RecorderSettingsSnapshot {
  public:
    // The files of `folder` (the wrapped library's folder).
    static std::vector<TraceSettingsFile> Take(const std::string& folder);

    // Whether `name` is a settings file by its extension (letter case ignored).
    static bool IsSettingsName(const std::string& name);

    RecorderSettingsSnapshot() = delete;
};
