/*
 * Builds the header as localised lines in a fixed order: the plug-in, the copied folder, folder
 * warnings, the settings files with their origins, and the missing exports. Lines picks message
 * keys from what the record holds and calls OriginText for the end of each settings line. Paths,
 * file names and warnings pass through VisibleText before they enter a message.
 */
#include "host/output/run_header.h"

#include "host/messages/messages.h"
#include "host/text/text_width.h"
#include "host/text/visible_text.h"

// Searching backwards from position 0 tests for a prefix only: "../a.csv" counts as beside the
// folder, "x/../a.csv" does not.
std::string RunHeader::OriginText(const VehicleFileNote& note) {
    switch (note.Origin) {
        case VehicleFileOrigin::PluginFolder:
            // A file a setting names outside the folder ("../共通/pattern.csv").
            return Messages::Text(note.Name.rfind("../", 0) == 0 ? "header.from_beside_folder"
                                                                 : "header.from_plugin_folder");
        case VehicleFileOrigin::Scenario:
            return Messages::Text("header.from_scenario",
                                  {{"detail", VisibleText::Of(note.Detail)}});
        case VehicleFileOrigin::BuiltinSample:
            return Messages::Text("header.builtin_sample");
    }
    // Reached only by a value outside the cases above.
    return std::string();
}

std::vector<std::string> RunHeader::Lines(const RunRecord& record, bool withPlugin) {
    std::vector<std::string> lines;
    // Without a plug-in path there is no header at all, not even warnings or missing exports.
    if (record.PluginPath.empty()) return lines;
    // Names as the file system gave them, which may hold a line break or an escape sequence.
    if (withPlugin) {
        lines.push_back(
            Messages::Text("header.plugin", {{"path", VisibleText::Of(record.PluginPath)}}));
    }
    // The other files of the folder are counted, the plug-in and its settings named below.
    const size_t others = record.OtherFileCount;
    // Settings matter to the wording only when other files exist: 0 others gives header.copy
    // either way, 1 with settings header.copy_and_one, 2 without settings
    // header.copy_plugin_and_many.
    const bool settings = !record.Settings.empty();
    const char* copy =
        others == 0 ? "header.copy"
        : settings  ? (others == 1 ? "header.copy_and_one" : "header.copy_and_many")
                    : (others == 1 ? "header.copy_plugin_and_one" : "header.copy_plugin_and_many");
    lines.push_back(Messages::Text(copy, {{"folder", VisibleText::Of(record.PluginFolder)},
                                          {"count", std::to_string(others)}}));
    for (const std::string& warning : record.FolderWarnings) {
        lines.push_back(
            Messages::Text("header.folder_warning", {{"warning", VisibleText::Of(warning)}}));
    }
    if (record.Settings.empty()) lines.push_back(Messages::Text("header.no_settings"));
    // The origins line up in a column, also after names in wide characters.
    std::vector<std::string> names;
    // The widest name must be known before any line is padded, hence two loops.
    // "PluginParameters.txt" takes 20 columns and "停止パターン.csv" 16, so they get 2 and 6 blanks. The
    // width is the maximum of the same measurements, so the unsigned subtraction cannot wrap.
    size_t width = 0;
    for (const VehicleFileNote& note : record.Settings) {
        names.push_back(VisibleText::Of(note.Name));
        width = std::max(width, TextWidth::Columns(names.back()));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        lines.push_back(
            Messages::Text("header.settings",
                           {{"name", names[i]},
                            {"padding", std::string(width - TextWidth::Columns(names[i]) + 2, ' ')},
                            {"origin", OriginText(record.Settings[i])}}));
    }
    if (!record.MissingExports.empty()) {
        std::string names;
        for (const std::string& name : record.MissingExports) {
            names += (names.empty() ? "" : ", ") + name;
        }
        lines.push_back(Messages::Text("header.not_exported", {{"names", names}}));
    }
    return lines;
}
