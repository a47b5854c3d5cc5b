#include "host/settings/korvane_settings_check.h"

#include <map>
#include <optional>

#include "host/text/stray_characters.h"
#include "params/ats_name_hint.h"
#include "params/ats_number_text.h"
#include "platform/platform_folder.h"
#include "platform/platform_profile.h"

namespace {

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

const std::vector<std::string>& KorvaneSettingsCheck::Keys() {
    static const std::vector<std::string> keys = {"PowerPanel", "BrakePanel", "ReverserPanel",
                                                  "HoldingSpeedNotchCount", "NotchLag"};
    return keys;
}

std::string KorvaneSettingsCheck::FileNameFor(const std::string& pluginFileName) {
    size_t dot = pluginFileName.find_last_of('.');
    return (dot == std::string::npos ? pluginFileName : pluginFileName.substr(0, dot)) + ".ini";
}

std::vector<SettingsFinding> KorvaneSettingsCheck::Check(const std::string& folder,
                                                         const std::string& pluginFileName) {
    std::vector<SettingsFinding> findings;
    const std::string name = FileNameFor(pluginFileName);
    std::string problem;
    std::optional<SettingsFile> file =
        SettingsFile::Read(folder + PlatformFolder::Separator() + name, name, problem,
                           /*utf8Reader=*/false);  // the platform's ANSI functions read it
    if (!file) {
        findings.push_back({!problem.empty(), name, 0,
                            problem.empty()
                                ? name + ": not in the plug-in's folder; Korvane creates it at its "
                                         "first load with the panel slots -1, which show nothing; "
                                         "write it with the slots of your panel (see the sample)"
                                : name + ": " + problem,
                            name});
        return findings;
    }
    bool inside = false;
    bool found = false;
    std::map<std::string, const SettingsLine*> given;
    std::map<int32_t, const SettingsLine*> slots;
    for (const SettingsLine& line : file->Lines()) {
        if (line.IsSection) {
            inside = SettingsFile::Lower(line.Section) == "data";
            found = found || inside;
            continue;
        }
        if (!inside || !line.HasEquals) continue;
        std::string lower = SettingsFile::Lower(line.Key);
        std::string key;
        for (const std::string& k : Keys()) {
            if (SettingsFile::Lower(k) == lower) key = k;
        }
        StrayCharacters::Cleaned cleaned = StrayCharacters::Clean(line.Key);
        if (key.empty() && !cleaned.Fix.empty()) {
            for (const std::string& k : Keys()) {
                if (SettingsFile::Lower(k) != SettingsFile::Lower(cleaned.Text)) continue;
                findings.push_back(file->Finding(
                    true, line.Number,
                    Quoted(line.Key) + " is not '" + k +
                        "' to Korvane, which does not read it and keeps its default: " +
                        cleaned.Fix));
                key = "-";
            }
            if (!key.empty()) continue;
        }
        if (key.empty()) {
            std::string nearest = AtsNameHint::NearestName(line.Key, Keys());
            findings.push_back(file->Finding(
                false, line.Number,
                Quoted(line.Key) + " is not read by Korvane, so it changes nothing" +
                    (nearest.empty() ? "; it reads PowerPanel, BrakePanel, ReverserPanel, "
                                       "HoldingSpeedNotchCount and NotchLag"
                                     : "; did you mean " + Quoted(nearest) + "?")));
            continue;
        }
        if (given.count(lower)) {
            findings.push_back(
                file->Finding(false, line.Number,
                              Quoted(key) + " is given again (first on line " +
                                  std::to_string(given[lower]->Number) +
                                  "); the platform reads only the first: remove one of the lines"));
            continue;
        }
        given[lower] = &line;
        std::optional<int32_t> value;
        try {
            value = AtsNumberText::ToInt32(line.Value);
        } catch (const AtsError&) {
        }
        const std::string entry = Quoted(line.Key + "=" + line.Value);
        if (!value) {
            findings.push_back(
                file->Finding(true, line.Number,
                              entry + " is not a whole number; the platform reads it as " +
                                  std::to_string(PlatformProfile::IntegerOf(line.Value, 0)) +
                                  ": write a number, for "
                                  "example '" +
                                  key + "=" + (key == "NotchLag" ? "100" : "10") + "'"));
            continue;
        }
        if (key == "NotchLag" && *value < 0) {
            findings.push_back(file->Finding(
                true, line.Number,
                entry + ": the lag cannot be negative; write 0 or more milliseconds"));
        } else if (key.find("Panel") != std::string::npos) {
            if (*value > 255 || *value < -1) {
                findings.push_back(file->Finding(
                    false, line.Number,
                    entry + ": slots outside 0 to 255 show nothing; write a slot from 0 to 255, "
                            "or -1 to show nothing on purpose"));
            } else if (*value >= 0) {
                auto [at, fresh] = slots.emplace(*value, &line);
                if (!fresh) {
                    findings.push_back(file->Finding(
                        true, line.Number,
                        Quoted(key) + " uses panel slot " + std::to_string(*value) + ", as " +
                            Quoted(at->second->Key) + " (line " +
                            std::to_string(at->second->Number) +
                            ") does: only one of them shows (the brake wins over the power, the "
                            "reverser over both); give each its own slot"));
                }
            }
        }
    }
    if (!found) {
        findings.push_back(file->Finding(
            true, 0, "has no section [DATA]; Korvane reads its five keys only there"));
    }
    return findings;
}
