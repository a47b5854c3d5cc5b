// PluginCheck: `atshost check PLUGIN`: tries the plug-in in a copy of its folder as a host would
// (Load, SetVehicleSpec with a typical vehicle, Initialize, a few frames standing still) and
// reports the warnings and errors it writes to its log; then, for Miravel and Korvane, checks
// their settings files (MiravelSettingsCheck, KorvaneSettingsCheck). A fault that both the
// plug-in and the file check see is reported once: the file check's message, which names the
// line and what to do, with the plug-in's line under it.
//
// Which plug-in it is comes from what it is (PluginIdentity), never from the files beside it;
// other plug-ins get the load and the frames only. The header lists as the plug-in's settings
// only the files it reads (Korvane's file named after it, Miravel's PluginParameters.txt and its
// table); another plug-in's settings beside it count among the other files.
//
// Host thread; one check at a time per process (it runs the plug-in as ScenarioRunner does).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/run/run_record.h"
#include "host/scenario/scenario.h"
#include "host/settings/settings_file.h"

class PluginCheck {
  public:
    struct Report {
        std::vector<std::string> Lines;  // what `check` prints
        size_t Errors = 0;
        size_t Warnings = 0;
    };

    // Runs the check's scenario with the plug-in and gives the whole record: ScenarioRunner's
    // run in this process, or a run in a child process (the command line's choice).
    using Runner = std::function<RunRecord(const std::string& pluginPath, const Scenario&)>;

    // Throws HostPluginLoadError when the plug-in cannot be loaded (AtsIoError when its copy
    // cannot be made), and what `run` throws.
    static Report Check(const std::string& pluginPath, const Runner& run);
    // In this process.
    static Report Check(const std::string& pluginPath);

    // For `run`'s summary: the errors among `findings` (what `check` finds in the settings the
    // run used), each "FILE:LINE: cause; fix" on a line of its own after one line that says to
    // run `check` on `pluginFileName`; nothing when there are none.
    static std::vector<std::string> SettingsErrors(const std::vector<SettingsFinding>& findings,
                                                   const std::string& pluginFileName);

    PluginCheck() = delete;
};
