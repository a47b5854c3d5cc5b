/*
 * Compares what a trace recorded with what is on disk now and returns one message per difference,
 * or an empty list. The plug-in's name and contents come first. Unless `fromTrace` is set, each
 * recorded settings file is then compared with the one in the folder, and last the folder is
 * listed for settings files the trace does not know.
 */
#include "host/replay/replay_differences.h"

#include <set>

#include "host/messages/messages.h"
#include "host/run/vehicle_folder.h"
#include "platform/platform_folder.h"

namespace {

std::string FileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Short(const TraceSha256::Digest& digest) {
    // Twelve hex digits, the first six bytes, are for display only; the comparison uses the whole
    // digest.
    return TraceSha256::Hex(digest).substr(0, 12);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    std::string path = folder;
    // Recorded names separate folders with '/', which becomes the platform's separator. The name
    // is appended directly, so `folder` must already end in a separator.
    for (char c : name) path += c == '/' ? PlatformFolder::Separator() : c;
    return path;
}

// The Recorder's own settings, which travel with a trace but are not the plug-in's.
bool IsRecordersOwn(const std::string& name) {
    std::string lower = name;
    // Lowers ASCII letters only, whatever the locale, so "Recorder.INI" matches too.
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "recorder.ini";
}

}  // namespace

std::vector<std::string> ReplayDifferences::Find(const TraceHeader& header,
                                                 const std::vector<TraceSettingsFile>& settings,
                                                 const std::string& plugin,
                                                 const std::string& folder, bool fromTrace) {
    std::vector<std::string> lines;
    // A plug-in that cannot be read counts as empty, and so shows up below as a different build
    // with size 0.
    const std::string bytes = PlatformFolder::ReadFile(plugin).value_or(std::string());
    const TraceSha256::Digest digest = TraceSha256::Of(bytes);
    // Natively a built .so runs under the DLL's name, as every run names it.
    if (VehicleFolder::PluginFileName(plugin) != header.PluginName) {
        lines.push_back(
            Messages::Text("replay.difference.library",
                           {{"recorded", header.PluginName}, {"now", FileNameOf(plugin)}}));
    }
    if (bytes.size() != header.PluginSize || digest != header.PluginSha256) {
        lines.push_back(Messages::Text("replay.difference.build",
                                       {{"name", FileNameOf(plugin)},
                                        {"recorded_size", std::to_string(header.PluginSize)},
                                        {"recorded_hash", Short(header.PluginSha256)},
                                        {"now_size", std::to_string(bytes.size())},
                                        {"now_hash", Short(digest)}}));
    }
    if (fromTrace) return lines;
    std::set<std::string> recorded;
    for (const TraceSettingsFile& file : settings) {
        // Noted before any branch below, so a file reported as omitted is not reported again as
        // new.
        recorded.insert(file.Name);
        if (IsRecordersOwn(file.Name)) continue;
        const std::optional<std::string> now =
            PlatformFolder::ReadFile(InFolder(folder + PlatformFolder::Separator(), file.Name));
        // Tested first: an omitted file gets this line whether or not it exists now, and its bytes
        // are not compared.
        if (file.Omitted) {
            lines.push_back(
                Messages::Text("replay.difference.omitted",
                               {{"name", file.Name}, {"size", std::to_string(file.Size)}}));
        } else if (!now) {
            lines.push_back(Messages::Text("replay.difference.missing", {{"name", file.Name}}));
        } else if (*now != file.Bytes) {
            lines.push_back(Messages::Text("replay.difference.differs", {{"name", file.Name}}));
        }
    }
    std::optional<std::vector<PlatformFolder::Entry>> entries = PlatformFolder::List(folder);
    // A folder that cannot be listed adds no lines.
    if (entries) {
        for (const PlatformFolder::Entry& e : *entries) {
            // The extension follows the last dot: "a.b.ini" gives "ini", and a name without a dot
            // gives none and is passed over.
            const size_t dot = e.Name.find_last_of('.');
            const std::string ext = dot == std::string::npos ? "" : e.Name.substr(dot + 1);
            const bool settingsName = ext == "txt" || ext == "ini" || ext == "csv" || ext == "cfg";
            if (!e.IsFolder && settingsName && recorded.count(e.Name) == 0 &&
                !IsRecordersOwn(e.Name)) {
                lines.push_back(Messages::Text("replay.difference.new", {{"name", e.Name}}));
            }
        }
    }
    return lines;
}
