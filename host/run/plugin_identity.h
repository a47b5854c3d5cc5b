// PluginIdentity: which plug-in a library is, for `atshost check` and a run's summary, judged by
// what it is and never by the files that lie beside it: from its version resource where it has one
// (the original file name and description, which survive a rename such as "ats.dll"), otherwise
// from what its check run showed it doing: Miravel's framework and protection lines (the
// framework's "Called: Load()" with the protection's beacon, slot or controller lines), or
// Korvane's settings file named after it with its section [DATA] in the vehicle folder after the
// load, and no log line at all; a library without the resource that loaded the framework and holds
// the protection's own setting name is Miravel even when it failed before its protection wrote a
// line.
//
// Called by PluginCheck once per plug-in after the check run (Of), and by RunSummary at the start
// of a run and when the framework first shows (ByVersionResource, HoldsMiravelSetting, which need
// no frames); pure apart from reading the library (its version resource, or its bytes when it has
// none).
#pragma once

#include <cstdint>
#include <optional>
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

    // What the library's version resource says it is; nothing when it has none.
    static std::optional<Kind> ByVersionResource(const std::string& pluginPath);

    // The largest library whose bytes are looked into: 64 MiB (67,108,864 bytes); a larger one
    // holds no setting name, for it is no plug-in of ours.
    static constexpr uint64_t kLargestLibrary = 64ull << 20;

    // Whether the library's own bytes hold the protection's own setting name (a library over
    // kLargestLibrary holds nothing): with the framework's load line, a Miravel that failed at
    // Load.
    static bool HoldsMiravelSetting(const std::string& pluginPath);

    // What the library is before any frame ran: its version resource, else the setting names in
    // its bytes that only Miravel or only Korvane reads. For the header of a run.
    static Kind BeforeRun(const std::string& pluginPath);

    PluginIdentity() = delete;
};
