#include "host/settings/settings_file.h"

#include <algorithm>

#include "params/ats_text_decoder.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t') out += c;
    }
    return out;
}

}  // namespace

std::string SettingsFile::Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::optional<SettingsFile> SettingsFile::Read(const std::string& path, const std::string& name,
                                               std::string& problem) {
    if (!PlatformFolder::IsFile(path)) {
        if (PlatformFolder::IsFolder(path)) problem = name + " is a folder, not a file";
        return std::nullopt;
    }
    std::optional<std::string> bytes = PlatformFolder::ReadFile(path);
    if (!bytes) {
        problem = name + " cannot be read";
        return std::nullopt;
    }
    AtsTextDecoder::Result decoded;
    try {
        decoded = AtsTextDecoder::Decode(*bytes, name);
    } catch (const AtsError& e) {
        problem = e.what();
        return std::nullopt;
    }
    SettingsFile file;
    file._name = name;
    int number = decoded.HeaderLine ? 2 : 1;
    const std::string& text = decoded.Text;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        SettingsLine line;
        line.Number = number++;
        line.Raw = text.substr(start, end - start);
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
        std::string kept = line.Raw.substr(0, line.Raw.find_first_of("#|;"));
        size_t eq = kept.find('=');
        if (eq != std::string::npos) {
            line.HasEquals = true;
            line.Key = WithoutBlanks(kept.substr(0, eq));
            std::string value = kept.substr(eq + 1);
            size_t first = value.find_first_not_of(" \t\r\n\v\f");
            value = first == std::string::npos ? std::string() : value.substr(first);
            line.Prepared = line.Key + "=" + value;
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.pop_back();
            line.Value = value;
        } else {
            line.Prepared = WithoutBlanks(kept);
            if (!line.Prepared.empty() && line.Prepared[0] == '[') {
                line.IsSection = true;
                for (char c : line.Prepared) {
                    if (c != '[' && c != ']') line.Section += c;
                }
            }
        }
        if (!line.Prepared.empty()) file._lines.push_back(line);
    }
    return file;
}
