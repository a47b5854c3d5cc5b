// PluginSettingsFiles: which of the vehicle folder's settings files a plug-in reads, so that the
// header of a run or a check lists under the plug-in only those: Miravel's PluginParameters.txt
// and the table its own section names, Korvane's file named after it. Another plug-in's settings
// beside it (Miravel's beside Korvane) are counted among the other files; for a plug-in atshost
// does not know, every settings file stays listed.
//
// Called by ScenarioRunner before the run's header is written and by PluginCheck once it knows
// the plug-in; pure apart from reading Miravel's settings file.
#pragma once

#include "host/run/plugin_identity.h"
#include "host/run/run_record.h"

class PluginSettingsFiles {
  public:
    // Keeps in `record.Settings` the files a plug-in of `kind` reads (record.PluginFolder and
    // record.PluginFileName say where and for which section) and counts the rest in
    // `record.OtherFileCount`.
    static void KeepRead(RunRecord& record, PluginIdentity::Kind kind);

    PluginSettingsFiles() = delete;
};
