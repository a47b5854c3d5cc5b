#include "host/commands/scenario_source.h"

#include <optional>
#include <vector>

#include "host/commands/builtin_samples.h"
#include "host/messages/messages.h"
#include "host/text/header_line_text.h"
#include "params/ats_text_decoder.h"
#include "platform/platform_folder.h"
#include "platform/platform_text_decoder.h"
#include "runtime/ats_errors.h"

namespace {

bool IsAbsolute(const std::string& path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
           (path.size() > 1 && path[1] == ':');
}

std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Joins a relative path to a built-in folder key and resolves "." and "..".
std::optional<std::string> SampleKey(const std::string& folder, const std::string& path) {
    std::vector<std::string> parts;
    std::string all = folder + path;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find_first_of("/\\", start);
        if (end == std::string::npos) end = all.size();
        std::string part = all.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string key;
    for (const std::string& part : parts) key += (key.empty() ? "" : "/") + part;
    return key;
}

// The scenario's text, as authors' editors save it: UTF-8 with or without a byte order mark,
// UTF-16 or UTF-32 with one, any character set a header line names (as in the plug-in's
// settings files), and Shift_JIS without any mark when the bytes are not valid UTF-8. A dropped
// header line leaves an empty line in its place, so that line numbers are the file's.
std::string DecodeScenario(const std::string& bytes, const std::string& path) {
    static const std::string replacement = "\xEF\xBF\xBD";
    AtsTextDecoder::Result decoded;
    try {
        decoded = AtsTextDecoder::Decode(bytes, path);
    } catch (const AtsInputError&) {
        // A header line whose character set is unknown, empty or stands after a comma: said
        // with the file and line, in the author's language.
        throw AtsInputError(
            Messages::Text("scenario_file.charset",
                           {{"path", path}, {"problem", HeaderLineText::UnknownCharset(bytes)}}));
    }
    if (!decoded.HeaderLine && !decoded.ByteOrderMark &&
        decoded.Text.find(replacement) != std::string::npos &&
        bytes.find(replacement) == std::string::npos) {
        const PlatformTextDecoder::Encoding* shiftJis =
            PlatformTextDecoder::FindEncoding("shift_jis");
        if (shiftJis != nullptr) return PlatformTextDecoder::Decode(bytes, *shiftJis);
    }
    return decoded.HeaderLine ? "\n" + decoded.Text : decoded.Text;
}

}  // namespace

ScenarioSource ScenarioSource::FromFile(const std::string& path) {
    std::optional<std::string> text =
        PlatformFolder::IsFile(path) ? PlatformFolder::ReadFile(path) : std::nullopt;
    if (!text)
        throw AtsFileNotFoundError(Messages::Text("scenario_file.unreadable", {{"path", path}}));
    ScenarioSource source;
    source._location = FolderOf(path);
    source._displayName = path;
    source._text = DecodeScenario(*text, path);
    return source;
}

ScenarioSource ScenarioSource::Builtin(const std::string& key) {
    auto found = BuiltinSamples::Files().find(key);
    if (found == BuiltinSamples::Files().end()) {
        throw AtsKeyNotFoundError(Messages::Text("scenario_file.no_builtin", {{"name", key}}));
    }
    ScenarioSource source;
    source._builtin = true;
    source._location = FolderOf(key);
    source._text = found->second;
    source._displayName = Messages::Text("scenario.builtin", {{"name", key}});
    return source;
}

std::string ScenarioSource::ReadNamedFile(const ScenarioFile& file) const {
    std::string where = _displayName + ":" + std::to_string(file.Line) + ": ";
    if (_builtin) {
        std::optional<std::string> key = SampleKey(_location, file.Path);
        auto found = key ? BuiltinSamples::Files().find(*key) : BuiltinSamples::Files().end();
        if (found == BuiltinSamples::Files().end()) {
            throw AtsInputError(Messages::Text("scenario_file.no_builtin_sample",
                                               {{"at", where}, {"path", file.Path}}));
        }
        return found->second;
    }
    std::string path = IsAbsolute(file.Path) ? file.Path : _location + file.Path;
    std::optional<std::string> bytes =
        PlatformFolder::IsFile(path) ? PlatformFolder::ReadFile(path) : std::nullopt;
    if (!bytes)
        throw AtsInputError(
            Messages::Text("scenario_file.unreadable_named", {{"at", where}, {"path", path}}));
    return *bytes;
}

std::vector<VehicleFile> ScenarioSource::VehicleFiles(const Scenario& scenario) const {
    std::vector<VehicleFile> files;
    for (const ScenarioFile& file : scenario.Files) {
        files.push_back(
            {file.Name, ReadNamedFile(file),
             _builtin ? VehicleFileOrigin::BuiltinSample : VehicleFileOrigin::Scenario,
             Messages::Text("header.scenario_line",
                            {{"line", std::to_string(file.Line)}, {"path", file.Path}})});
    }
    return files;
}
