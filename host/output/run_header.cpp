#include "host/output/run_header.h"

std::string RunHeader::OriginText(const VehicleFileNote& note) {
    switch (note.Origin) {
        case VehicleFileOrigin::PluginFolder:
            return "from the plug-in's folder";
        case VehicleFileOrigin::Scenario:
            return "from the scenario, " + note.Detail;
        case VehicleFileOrigin::BuiltinSample:
            return "built-in sample (the plug-in's folder has none)";
    }
    return std::string();
}

std::vector<std::string> RunHeader::Lines(const RunRecord& record) {
    std::vector<std::string> lines;
    if (record.PluginPath.empty()) return lines;
    lines.push_back("plug-in: " + record.PluginPath);
    std::string copied = "vehicle folder: a copy of " + record.PluginFolder;
    if (record.OtherFileCount > 0) {
        copied += " (and " + std::to_string(record.OtherFileCount) + " other file" +
                  (record.OtherFileCount == 1 ? "" : "s") + " of it)";
    }
    lines.push_back(copied);
    if (record.Settings.empty()) lines.push_back("settings: none");
    size_t width = 0;
    for (const VehicleFileNote& note : record.Settings) width = std::max(width, note.Name.size());
    for (const VehicleFileNote& note : record.Settings) {
        lines.push_back("settings: " + note.Name + std::string(width - note.Name.size() + 2, ' ') +
                        OriginText(note));
    }
    if (!record.MissingExports.empty()) {
        std::string names;
        for (const std::string& name : record.MissingExports) {
            names += (names.empty() ? "" : ", ") + name;
        }
        lines.push_back("not exported: " + names + " (the host skips these calls)");
    }
    return lines;
}
