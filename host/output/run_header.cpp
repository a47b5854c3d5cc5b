#include "host/output/run_header.h"

#include "host/messages/messages.h"
#include "host/text/text_width.h"

std::string RunHeader::OriginText(const VehicleFileNote& note) {
    switch (note.Origin) {
        case VehicleFileOrigin::PluginFolder:
            return Messages::Text("header.from_plugin_folder");
        case VehicleFileOrigin::Scenario:
            return Messages::Text("header.from_scenario", {{"detail", note.Detail}});
        case VehicleFileOrigin::BuiltinSample:
            return Messages::Text("header.builtin_sample");
    }
    return std::string();
}

std::vector<std::string> RunHeader::Lines(const RunRecord& record, bool withPlugin) {
    std::vector<std::string> lines;
    if (record.PluginPath.empty()) return lines;
    if (withPlugin) lines.push_back(Messages::Text("header.plugin", {{"path", record.PluginPath}}));
    const size_t others = record.OtherFileCount;
    lines.push_back(
        Messages::Text(others == 0   ? "header.copy"
                       : others == 1 ? "header.copy_and_one"
                                     : "header.copy_and_many",
                       {{"folder", record.PluginFolder}, {"count", std::to_string(others)}}));
    if (record.Settings.empty()) lines.push_back(Messages::Text("header.no_settings"));
    // The origins line up in a column, also after names in wide characters.
    size_t width = 0;
    for (const VehicleFileNote& note : record.Settings) {
        width = std::max(width, TextWidth::Columns(note.Name));
    }
    for (const VehicleFileNote& note : record.Settings) {
        lines.push_back(Messages::Text(
            "header.settings",
            {{"name", note.Name},
             {"padding", std::string(width - TextWidth::Columns(note.Name) + 2, ' ')},
             {"origin", OriginText(note)}}));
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
