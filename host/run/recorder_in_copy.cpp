#include "host/run/recorder_in_copy.h"

#include <algorithm>

#include "host/messages/messages.h"
#include "host/run/plugin_library.h"
#include "platform/platform_file_stream.h"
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

// A name's letters in lower case (the ASCII ones: file names compare so on Windows).
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// The file name without its extension, in lower case: "Recorder.dll" and "Recorder.so" alike.
std::string Stem(const std::string& path) {
    const std::string name = Lower(FileNameOf(path));
    return name.substr(0, name.find_last_of('.'));
}

// The refusal the Recorder would make in the simulator, as a load error of the run.
[[noreturn]] void Refuse(const VehicleFolder& folder, const std::string& reason) {
    throw HostPluginLoadError(Messages::Text(
        "run.recorder_refused", {{"plugin", FileNameOf(folder.PluginPath())}, {"reason", reason}}));
}

}  // namespace

std::optional<RecorderInCopy> RecorderInCopy::Prepare(const VehicleFolder& folder) {
    const char sep = PlatformFolder::Separator();
    const std::string ini = folder.VehiclePath() + sep + RecorderSettings::FileName;
    const std::string source = folder.SourcePath() + sep + RecorderSettings::FileName;
    const bool namedRecorder = Stem(folder.PluginPath()) == "recorder";
    // Read as the Recorder reads it, which refuses a larger file.
    bool over = false;
    std::optional<std::string> bytes =
        PlatformFolder::ReadAtMost(ini, RecorderSettings::LargestFileBytes, &over);
    if (over && namedRecorder) {
        Refuse(folder, source + ": " + std::to_string(PlatformFolder::FileSize(ini).value_or(0)) +
                           " bytes is too large for Recorder.ini (at most " +
                           std::to_string(RecorderSettings::LargestFileBytes) + ")");
    }
    if (!bytes) return std::nullopt;
    std::vector<std::string> errors, warnings;
    std::optional<RecorderSettings> settings =
        RecorderSettings::Parse(*bytes, source, errors, warnings);
    if (!settings) {
        // A Recorder.ini beside another plug-in is not that plug-in's concern.
        if (namedRecorder && !errors.empty()) Refuse(folder, errors.front());
        return std::nullopt;
    }
    // A Recorder named as its own plug-in (or a copy of it) would call itself without end; the
    // Recorder refuses that, and so does the run.
    const std::string wrapped = settings->PluginPath(folder.VehiclePath());
    if (namedRecorder && SameBytes(wrapped, folder.PluginPath())) {
        Refuse(folder, source + ":" + std::to_string(settings->PluginLine()) + ": Plugin = " +
                           settings->Plugin() + ": " + Messages::Text("run.recorder_itself"));
    }
    // The plug-in the Recorder.ini names, run by itself: no Recorder in this run.
    if (Lower(FileNameOf(settings->Plugin())) == Lower(FileNameOf(folder.PluginPath()))) {
        return std::nullopt;
    }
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
    // The Recorder refuses without the plug-in it names (the simulator then shows its load error);
    // one outside the Recorder's folder is there in the simulator but not in the copy.
    if (!PlatformFolder::IsFile(settings->PluginPath(folder.VehiclePath()))) {
        const bool outside = PlatformFolder::IsFile(settings->PluginPath(folder.SourcePath()));
        Refuse(folder,
               source + ":" + std::to_string(settings->PluginLine()) +
                   ": Plugin = " + settings->Plugin() + ": " +
                   Messages::Text(outside ? "run.recorder_outside" : "run.recorder_no_plugin",
                                  {{"folder", folder.SourcePath()}}));
    }
    return copy;
}

bool RecorderInCopy::SameBytes(const std::string& a, const std::string& b) {
    const std::optional<uint64_t> size = PlatformFolder::FileSize(a);
    if (!size || *size > VehicleFolder::kMaxBytes || PlatformFolder::FileSize(b) != size) {
        return false;
    }
    std::string error;
    const PlatformFileStream first = PlatformFileStream::OpenForReading(a, error);
    const PlatformFileStream second = PlatformFileStream::OpenForReading(b, error);
    if (!first.IsOpen() || !second.IsOpen()) return false;
    std::string x(64 * 1024, '\0'), y(64 * 1024, '\0');
    // Bounded by the size looked at: every piece is a whole one or the comparison ends.
    for (uint64_t at = 0; at < *size; at += x.size()) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(x.size(), *size - at));
        if (first.ReadAt(at, x.data(), want) != want || second.ReadAt(at, y.data(), want) != want ||
            x.compare(0, want, y, 0, want) != 0) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> RecorderInCopy::CopyTracesOut(const std::string& destination,
                                                       std::string& problem) const {
    std::vector<std::string> written;
    std::optional<std::vector<PlatformFolder::Entry>> entries = PlatformFolder::List(_traces);
    if (!entries || entries->empty()) return written;
    if (!PlatformFolder::IsFolder(destination) && !PlatformFolder::MakeFolder(destination)) {
        problem = Messages::Text("recorder.no_trace_folder", {{"folder", destination}});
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
            problem = Messages::Text("recorder.trace_not_copied",
                                     {{"file", e.Name}, {"folder", destination}});
        }
    }
    return written;
}
