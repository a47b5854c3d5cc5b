#include "host/run/recorder_in_copy.h"

#include "platform/platform_folder.h"
#include "recorder/recorder_settings.h"

namespace {

std::string FileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// `text` as the file's own encoding writes it: UTF-16 LE for a file that starts with its mark.
std::string InEncodingOf(const std::string& file, const std::string& text) {
    if (file.size() < 2 || file[0] != '\xff' || file[1] != '\xfe') return text;
    std::string wide;
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

}  // namespace

std::optional<RecorderInCopy> RecorderInCopy::Prepare(const VehicleFolder& folder) {
    const char sep = PlatformFolder::Separator();
    const std::string ini = folder.VehiclePath() + sep + RecorderSettings::FileName;
    std::optional<std::string> bytes = PlatformFolder::ReadFile(ini);
    if (!bytes) return std::nullopt;
    std::vector<std::string> errors, warnings;
    std::optional<RecorderSettings> settings =
        RecorderSettings::Parse(*bytes, RecorderSettings::FileName, errors, warnings);
    if (!settings) return std::nullopt;
    RecorderInCopy copy;
    copy._wrapped = FileNameOf(settings->Plugin());
    copy._traces = folder.Root() + sep + "recorder-traces";
    // A later [Recorder] section overrides: the traces go beside the copy.
    PlatformFolder::WriteFile(
        ini, *bytes + InEncodingOf(*bytes, "\r\n[Recorder]\r\nTraces = " + copy._traces + "\r\n"));
#if !defined(_WIN32)
    // The built library is a .so; the copy holds it under the DLL's name, as the run does.
    const std::string named = folder.VehiclePath() + sep + copy._wrapped;
    const size_t dot = copy._wrapped.find_last_of('.');
    const std::string so = folder.SourcePath() + sep + copy._wrapped.substr(0, dot) + ".so";
    if (!PlatformFolder::IsFile(named) && PlatformFolder::IsFile(so)) {
        PlatformFolder::Copy(so, named);
    }
#endif
    return copy;
}

std::vector<std::string> RecorderInCopy::CopyTracesOut(const std::string& destination,
                                                       std::string& problem) const {
    std::vector<std::string> written;
    std::optional<std::vector<PlatformFolder::Entry>> entries = PlatformFolder::List(_traces);
    if (!entries || entries->empty()) return written;
    if (!PlatformFolder::IsFolder(destination) && !PlatformFolder::MakeFolder(destination)) {
        problem = "cannot make the folder " + destination + " for the Recorder's traces";
        return written;
    }
    for (const PlatformFolder::Entry& e : *entries) {
        if (e.IsFolder) continue;
        std::string target = destination + PlatformFolder::Separator() + e.Name;
        for (int n = 2; PlatformFolder::IsFile(target) && n < 1000; ++n) {
            target = destination + PlatformFolder::Separator() + e.Name + "." + std::to_string(n);
        }
        if (PlatformFolder::Copy(_traces + PlatformFolder::Separator() + e.Name, target)) {
            written.push_back(target);
        } else {
            problem = "cannot copy the trace " + e.Name + " to " + destination;
        }
    }
    return written;
}
