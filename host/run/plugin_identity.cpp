#include "host/run/plugin_identity.h"

#include "host/settings/settings_file.h"
#include "platform/platform_folder.h"
#include "platform/platform_version_info.h"
#include "protection/sf_ats_log_texts.h"

namespace {

bool Contains(const std::string& text, const char* word) {
    return SettingsFile::Lower(text).find(SettingsFile::Lower(word)) != std::string::npos;
}

bool StartsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

// Miravel's framework and its protection: the framework's load line, and a line that only the
// protection writes (its slot and beacon names, its controllers, its stop-pattern setting).
bool ShowsMiravel(const RunRecord& record) {
    bool framework = false;
    bool protection = false;
    auto look = [&](const std::string& line) {
        if (line == "Called: Load()") framework = true;
        for (const char* mark : {"PanelTypes.", "SoundTypes.", "of PanelTypes", "of SoundTypes",
                                 "StStopPatternTablePath", "BeaconTranslator: "}) {
            if (line.find(mark) != std::string::npos) protection = true;
        }
        for (const char* prefix :
             {SfAtsLogTexts::TypeSClass, SfAtsLogTexts::TypeSnClass, SfAtsLogTexts::TypeStClass,
              SfAtsLogTexts::IllegalDepartureClass}) {
            if (StartsWith(line, prefix)) protection = true;
        }
    };
    for (const FrameRecord& frame : record.Frames) {
        for (const std::string& line : frame.Log) look(line);
    }
    for (const std::string& line : record.FinalLog) look(line);
    return framework && protection;
}

// Korvane writes no log line, and its settings file (created at load when missing) holds [DATA].
bool ShowsKorvane(const RunRecord& record) {
    for (const FrameRecord& frame : record.Frames) {
        if (!frame.Log.empty()) return false;
    }
    if (!record.FinalLog.empty()) return false;
    for (const SettingsFinding& finding : record.KorvaneSettings) {
        if (finding.Line == 0) return false;  // no file, or no section [DATA]
    }
    return true;
}

// Whether the library's own bytes hold `text` (a setting name only that plug-in reads), for
// libraries without a version resource; a file over kLargestLibrary is no plug-in of ours, and
// is not read past that bound even when it grows while it is read.
bool LibraryHolds(const std::string& pluginPath, const char* text) {
    std::optional<std::string> bytes =
        PlatformFolder::ReadAtMost(pluginPath, PluginIdentity::kLargestLibrary);
    return bytes && bytes->find(text) != std::string::npos;
}

bool FrameworkLoaded(const RunRecord& record) {
    for (const FrameRecord& frame : record.Frames) {
        for (const std::string& line : frame.Log) {
            if (line == "Called: Load()") return true;
        }
    }
    return false;
}

}  // namespace

std::optional<PluginIdentity::Kind> PluginIdentity::ByVersionResource(
    const std::string& pluginPath) {
    std::optional<PlatformVersionInfo::Texts> texts = PlatformVersionInfo::Of(pluginPath);
    if (!texts) return std::nullopt;
    const std::string& original = texts->OriginalFilename;
    if (Contains(original, "Miravel") || StartsWith(texts->FileDescription, "Miravel")) {
        return Kind::Miravel;
    }
    if (Contains(original, "Korvane") || StartsWith(texts->FileDescription, "Korvane")) {
        return Kind::Korvane;
    }
    return Kind::Other;
}

PluginIdentity::Kind PluginIdentity::BeforeRun(const std::string& pluginPath) {
    if (std::optional<Kind> kind = ByVersionResource(pluginPath)) return *kind;
    if (HoldsMiravelSetting(pluginPath)) return Kind::Miravel;
    if (LibraryHolds(pluginPath, "HoldingSpeedNotchCount")) return Kind::Korvane;
    return Kind::Other;
}

bool PluginIdentity::HoldsMiravelSetting(const std::string& pluginPath) {
    return LibraryHolds(pluginPath, "StStopPatternTablePath");
}

PluginIdentity::Verdict PluginIdentity::Of(const std::string& pluginPath, const RunRecord& record) {
    if (std::optional<Kind> kind = ByVersionResource(pluginPath)) return {*kind, true};
    // A Miravel that fails at Load before its protection says anything still loaded the
    // framework, and the library holds the protection's own setting.
    if (ShowsMiravel(record) || (FrameworkLoaded(record) && HoldsMiravelSetting(pluginPath))) {
        return {Kind::Miravel, false};
    }
    if (ShowsKorvane(record) ||
        (!FrameworkLoaded(record) && LibraryHolds(pluginPath, "HoldingSpeedNotchCount"))) {
        return {Kind::Korvane, false};
    }
    return {Kind::Other, false};
}
