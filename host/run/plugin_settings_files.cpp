/*
 * Narrows a run's list of settings files to those its plug-in reads and adds the number dropped to
 * the count already in the record. For a kind other than the two handled here, the record stays
 * untouched.
 */
#include "host/run/plugin_settings_files.h"

#include <algorithm>

#include "host/settings/korvane_settings_check.h"
#include "host/settings/miravel_settings_check.h"

void PluginSettingsFiles::KeepRead(RunRecord& record, PluginIdentity::Kind kind) {
    std::vector<std::string> read;
    if (kind == PluginIdentity::Kind::Miravel) {
        read = MiravelSettingsCheck::FilesRead(record.PluginFolder, record.PluginFileName);
    } else if (kind == PluginIdentity::Kind::Korvane) {
        read = {SettingsFile::Lower(KorvaneSettingsCheck::FileNameFor(record.PluginFileName))};
    } else {
        return;
    }
    std::vector<VehicleFileNote> kept;
    // std::find compares exactly, so `read` has to hold lower-case names to match the lowered
    // note; the kept notes retain their spelling and order.
    for (const VehicleFileNote& note : record.Settings) {
        // A file the scenario or the samples wrote is the run's own: always listed.
        if (note.Origin != VehicleFileOrigin::PluginFolder ||
            std::find(read.begin(), read.end(), SettingsFile::Lower(note.Name)) != read.end()) {
            kept.push_back(note);
        } else {
            ++record.OtherFileCount;
        }
    }
    record.Settings = std::move(kept);
}
