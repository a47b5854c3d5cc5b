#include "recorder/recorder_settings.h"

#include <algorithm>
#include <cstdio>

#include "platform/platform_file.h"
#include "platform/platform_text_decoder.h"

namespace {

std::string Trim(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return std::string();
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool IsUtf8(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const size_t more = c < 0x80             ? 0
                            : (c & 0xE0) == 0xC0 ? 1
                            : (c & 0xF0) == 0xE0 ? 2
                            : (c & 0xF8) == 0xF0 ? 3
                                                 : 4;
        if (more == 4 || more > bytes.size() - i - 1) return false;
        for (size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

// The text of the file: a byte order mark decides; otherwise UTF-8 when the bytes are, else
// Shift_JIS (what Notepad writes as "ANSI" on a Japanese Windows).
std::string Decode(const std::string& bytes) {
    size_t mark = 0;
    if (const PlatformTextDecoder::Encoding* e =
            PlatformTextDecoder::DetectByteOrderMark(bytes, mark)) {
        return PlatformTextDecoder::Decode(std::string_view(bytes).substr(mark), *e);
    }
    if (IsUtf8(bytes)) return bytes;
    return PlatformTextDecoder::Decode(bytes, *PlatformTextDecoder::FindEncoding("shift_jis"));
}

// The known key `typed` is likely a slip of (one or two letters off), or empty.
std::string Nearest(const std::string& typed) {
    const char* keys[] = {"Plugin", "Traces", "MaxMegabytes"};
    for (const char* key : keys) {
        const std::string a = Lower(typed), b = Lower(key);
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t up = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
                diagonal = up;
            }
        }
        if (row[b.size()] <= 2) return key;
    }
    return std::string();
}

// The first full-width form (U+FF01 to U+FF5E) or ideographic space (U+3000) in `text`, with its
// code point ("'＝' (U+FF1D)"), or empty. A Japanese input method types them for = [ ] and
// letters, and they look like the half-width ones.
std::string StrayWide(const std::string& text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        if (b0 != 0xE3 && b0 != 0xEF) continue;
        const unsigned code = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        if (code == 0x3000 || (code >= 0xFF01 && code <= 0xFF5E)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", code);
            return "'" + text.substr(i, 3) + "' (U+" + hex + ")";
        }
    }
    return std::string();
}

// The error for a full-width character where only half-width ones are read.
std::string WideError(const std::string& at, const std::string& line, const std::string& wide) {
    return at + "'" + line + "' holds the full-width character " + wide +
           ", which is read as no setting; write it with half-width characters, for example "
           "[Recorder] and Plugin = Miravel.dll";
}

std::string Unquoted(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::optional<RecorderSettings> RecorderSettings::Parse(const std::string& bytes,
                                                        const std::string& name,
                                                        std::vector<std::string>& errors,
                                                        std::vector<std::string>& warnings) {
    RecorderSettings settings;
    const std::string text = Decode(bytes);
    const size_t errorsBefore = errors.size();
    bool inSection = false, sawSection = false;
    int number = 0;
    for (size_t start = 0; start <= text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        const std::string at = name + ":" + std::to_string(number + 1) + ": ";
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::string section = Trim(line.substr(1, line.find(']') - 1));
            if (const std::string wide = StrayWide(section); !wide.empty()) {
                errors.push_back(WideError(at, line, wide));
            }
            inSection = Lower(section) == "recorder";
            sawSection = sawSection || inSection;
            continue;
        }
        if (!inSection) continue;
        const size_t equals = line.find('=');
        const std::string wide = StrayWide(line.substr(0, equals));
        if (!wide.empty()) {
            errors.push_back(WideError(at, line, wide));
            continue;
        }
        if (equals == std::string::npos) {
            warnings.push_back(at + "'" + line + "' is no setting (KEY = VALUE); it is ignored");
            continue;
        }
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Unquoted(Trim(line.substr(equals + 1)));
        const std::string lower = Lower(key);
        if (lower == "plugin") {
            settings._plugin = value;
            settings._pluginLine = number + 1;
            if (value.empty()) {
                errors.push_back(at +
                                 "Plugin is empty: name the plug-in's DLL, for example "
                                 "Plugin = Miravel.dll");
            }
        } else if (lower == "traces") {
            settings._traces = value.empty() ? std::string("traces") : value;
        } else if (lower == "maxmegabytes") {
            const bool digits = !value.empty() && value.size() <= 7 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            const unsigned long megabytes = digits ? std::stoul(value) : 0;
            if (!digits || megabytes < 1 || megabytes > LargestMaxMegabytes) {
                errors.push_back(at +
                                 "MaxMegabytes must be a whole number of megabytes from 1 to " +
                                 std::to_string(LargestMaxMegabytes) + ", found '" + value +
                                 "'; write for example MaxMegabytes = 1024");
            } else {
                settings._maxMegabytes = static_cast<uint32_t>(megabytes);
            }
        } else {
            const std::string nearest = Nearest(key);
            warnings.push_back(at + "unknown key '" + key + "'; it is ignored" +
                               (nearest.empty() ? std::string(". The keys are Plugin, Traces and "
                                                              "MaxMegabytes")
                                                : "; did you mean '" + nearest + "'?"));
        }
    }
    if (!sawSection) {
        errors.push_back(name +
                         ": no [Recorder] section: write [Recorder] on the first line and "
                         "Plugin = (the plug-in's DLL) below it");
    } else if (settings._pluginLine == 0) {
        errors.push_back(name +
                         ": the [Recorder] section has no Plugin line: name the plug-in "
                         "to record, for example Plugin = Miravel.dll");
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    return settings;
}

std::optional<RecorderSettings> RecorderSettings::Read(const std::string& folder,
                                                       std::vector<std::string>& errors,
                                                       std::vector<std::string>& warnings) {
    const std::string path = Resolve(folder, FileName);
    PlatformFile::ReadResult file = PlatformFile::ReadAllShared(path);
    if (!file.Ok) {
        errors.push_back(path + ": " +
                         (PlatformFile::FileExists(path) ? file.ErrorMessage
                                                         : std::string("there is no such file")) +
                         ". The Recorder needs it beside Recorder.dll: [Recorder] on the first "
                         "line, then Plugin = (the DLL it records), for example Plugin = "
                         "Miravel.dll");
        return std::nullopt;
    }
    if (file.Bytes.size() > LargestFileBytes) {
        errors.push_back(path + ": " + std::to_string(file.Bytes.size()) +
                         " bytes is too large for Recorder.ini (at most " +
                         std::to_string(LargestFileBytes) + ")");
        return std::nullopt;
    }
    return Parse(file.Bytes, path, errors, warnings);
}

std::string RecorderSettings::Resolve(const std::string& folder, const std::string& path) {
    const bool absolute = (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
                          (path.size() >= 2 && path[1] == ':');
    if (absolute || folder.empty()) return path;
#if defined(_WIN32)
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : std::string(1, separator)) + path;
}

std::string RecorderSettings::PluginPath(const std::string& folder) const {
    std::string path = Resolve(folder, _plugin);
#if !defined(_WIN32)
    // Natively the built library is a .so; the vehicle's settings name it as the DLL.
    const std::string dll = ".dll";
    if (!PlatformFile::FileExists(path) && path.size() > dll.size() &&
        Lower(path.substr(path.size() - dll.size())) == dll) {
        const std::string so = path.substr(0, path.size() - dll.size()) + ".so";
        if (PlatformFile::FileExists(so)) return so;
    }
#endif
    return path;
}

std::string RecorderSettings::TracesPath(const std::string& folder) const {
    return Resolve(folder, _traces);
}
