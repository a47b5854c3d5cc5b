// PluginIdentity: which plug-in a library is, for `atshost check`, judged by what it is and never
// by the files that lie beside it: from its version resource where it has one (the original file
// name and description, which survive a rename such as "ats.dll"), otherwise from what its check
// run showed it doing: Miravel's framework and protection lines (the framework's "Called: Load()"
// with the protection's beacon, slot or controller lines), or Korvane's settings file named after
// it with its section [DATA] in the vehicle folder after the load, and no log line at all; a
// library without the resource that loaded the framework and holds the protection's own setting
// name is Miravel even when it failed before its protection wrote a line.
//
// Called by PluginCheck once per plug-in, after the check run; pure apart from reading the
// library's version resource.
#pragma once

#include <string>

#include "host/run/run_record.h"

class PluginIdentity {
  public:
    enum class Kind { Miravel, Korvane, Other };

    struct Verdict {
        Kind Is = Kind::Other;
        bool ByVersionResource = false;  // else by what the check run showed
    };

    static Verdict Of(const std::string& pluginPath, const RunRecord& record);

    PluginIdentity() = delete;
};
