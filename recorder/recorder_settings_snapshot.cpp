#include "recorder/recorder_settings_snapshot.h"

#include <algorithm>

#include "platform/platform_folder.h"
#include "trace/trace_reader.h"

namespace {

// Entries of a folder looked at, at most: a vehicle folder with thousands of files stays quick.
constexpr size_t kMaxEntries = 4096;

struct Found {
    std::string Name;  // relative, '/' between parts
    std::string Path;
    uint64_t Size;
};

void Collect(const std::string& folder, const std::string& prefix, std::vector<Found>& files,
             std::vector<std::string>* subfolders) {
    std::optional<std::vector<PlatformFolder::Entry>> entries = PlatformFolder::List(folder);
    if (!entries) return;
    if (entries->size() > kMaxEntries) entries->resize(kMaxEntries);
    std::sort(entries->begin(), entries->end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    for (const PlatformFolder::Entry& entry : *entries) {
        const std::string path = folder + PlatformFolder::Separator() + entry.Name;
        // A name a trace cannot carry safely (a control character, a ':') is left out.
        if (!TraceReader::IsSafeName(prefix + entry.Name)) continue;
        if (entry.IsFolder) {
            if (subfolders != nullptr) subfolders->push_back(entry.Name);
        } else if (RecorderSettingsSnapshot::IsSettingsName(entry.Name)) {
            files.push_back(Found{prefix + entry.Name, path, entry.Size});
        }
    }
}

}  // namespace

bool RecorderSettingsSnapshot::IsSettingsName(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension == "txt" || extension == "ini" || extension == "csv" || extension == "cfg";
}

std::vector<TraceSettingsFile> RecorderSettingsSnapshot::Take(const std::string& folder) {
    std::vector<Found> found;
    std::vector<std::string> subfolders;
    Collect(folder, "", found, &subfolders);
    for (const std::string& sub : subfolders) {
        Collect(folder + PlatformFolder::Separator() + sub, sub + "/", found, nullptr);
    }
    std::vector<TraceSettingsFile> files;
    uint64_t total = 0;
    for (const Found& f : found) {
        if (files.size() == TraceFormat::MaxSettingsFiles) break;
        TraceSettingsFile file{f.Name, std::string(), true, f.Size};
        if (f.Size <= TraceFormat::MaxSettingsBytes - total) {
            std::optional<std::string> bytes = PlatformFolder::ReadFile(f.Path);
            if (bytes && bytes->size() <= TraceFormat::MaxSettingsBytes - total) {
                total += bytes->size();
                file.Bytes = std::move(*bytes);
                file.Omitted = false;
                file.Size = file.Bytes.size();
            }
        }
        files.push_back(std::move(file));
    }
    return files;
}
