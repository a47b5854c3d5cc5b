#include "host/settings/slot_names.h"

#include <algorithm>
#include <cctype>

#include "host/messages/catalogue.h"
#include "host/messages/messages.h"
#include "host/settings/miravel_settings_check.h"
#include "host/settings/settings_file.h"
#include "params/ats_number_text.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_host_interface.h"

namespace {

// "ChimeLeft" → "chime left", "LineE4" → "line E4": a word starts at each capital after a small
// letter; a word of letters only is written small.
std::string Words(const std::string& key) {
    std::vector<std::string> words;
    for (size_t i = 0; i < key.size(); ++i) {
        bool starts = i == 0 || (std::isupper(static_cast<unsigned char>(key[i])) &&
                                 std::islower(static_cast<unsigned char>(key[i - 1])));
        if (starts) words.emplace_back();
        words.back() += key[i];
    }
    std::string text;
    for (std::string& w : words) {
        bool letters = true;
        for (char c : w) letters = letters && std::isalpha(static_cast<unsigned char>(c));
        if (letters) {
            for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        text += (text.empty() ? "" : " ") + w;
    }
    return text;
}

// The name of the slot of Miravel's `key` in the current language ("slot.ChimeLeft" in the
// catalogue), or its words when the catalogue has none.
std::string Named(const std::string& key) {
    const std::string entry = "slot." + key;
    return Catalogue::Find(entry.c_str()) != nullptr ? Messages::Text(entry.c_str()) : Words(key);
}

// A slot number as the plug-in reads it (its integer rule), if the text is one.
std::optional<int32_t> Integer(const std::string& text) {
    try {
        return AtsNumberText::ToInt32(text);
    } catch (const AtsError&) {
        return std::nullopt;
    }
}

// The key = value lines of `section` (lower-cased keys) in the file, if it is there.
std::vector<std::pair<std::string, std::string>> Section(const std::string& path,
                                                         const std::string& name,
                                                         const std::string& section) {
    std::vector<std::pair<std::string, std::string>> values;
    SettingsProblem problem;
    std::optional<SettingsFile> file = SettingsFile::Read(path, name, problem);
    if (!file) return values;
    const std::string wanted = SettingsFile::Lower(section);
    bool inside = false;
    for (const SettingsLine& line : file->Lines()) {
        if (line.IsSection) {
            inside = SettingsFile::Lower(line.Section) == wanted;
        } else if (inside && line.HasEquals) {
            values.emplace_back(SettingsFile::Lower(line.Key), line.Value);
        }
    }
    return values;
}

std::optional<std::string> ValueOf(const std::vector<std::pair<std::string, std::string>>& values,
                                   const std::string& key) {
    std::optional<std::string> found;
    for (const auto& [k, v] : values) {
        if (k == SettingsFile::Lower(key)) found = v;
    }
    return found;
}

bool InRange(int32_t index) {
    return index >= 0 && index < AtsHostArrayLength;
}

}  // namespace

SlotNames SlotNames::Read(const std::string& vehicleFolder, const std::string& pluginFileName) {
    SlotNames names;
    const std::string sep(1, PlatformFolder::Separator());

    const std::string miravelFile = MiravelSettingsCheck::FileName;
    const bool miravelFound = PlatformFolder::IsFile(vehicleFolder + sep + miravelFile);
    auto miravelValues =
        miravelFound ? Section(vehicleFolder + sep + miravelFile, miravelFile, pluginFileName)
                     : std::vector<std::pair<std::string, std::string>>();
    for (const MiravelSettingsCheck::Key& key : MiravelSettingsCheck::Keys()) {
        if (key.Kind != MiravelSettingsCheck::KeyKind::Beacon) continue;
        // A key with an empty value keeps its default, as Miravel reads it.
        std::optional<std::string> given = ValueOf(miravelValues, key.Name);
        std::optional<int32_t> type =
            given && !given->empty() ? Integer(*given) : std::optional<int32_t>(key.Default);
        if (type) names.Beacons.push_back({*type, key.Name});
    }
    if (miravelFound) {
        const auto& values = miravelValues;
        for (const MiravelSettingsCheck::Key& key : MiravelSettingsCheck::Keys()) {
            bool panel = key.Kind == MiravelSettingsCheck::KeyKind::PanelSlot;
            if (!panel && key.Kind != MiravelSettingsCheck::KeyKind::SoundSlot) continue;
            std::optional<std::string> given = ValueOf(values, key.Name);
            std::optional<int32_t> index = given ? Integer(*given) : key.Default;
            // Miravel registers a slot for the first key that names it; a later key on the same
            // slot never shows there, so it names nothing.
            if (index && InRange(*index) && NameOf(names.Miravel, !panel, *index).empty()) {
                names.Miravel.push_back({!panel, *index, key.Name, Named(key.Name)});
            }
        }
    }

    // Korvane's file: the library's name with ".ini".
    std::string stem = pluginFileName.substr(0, pluginFileName.find_last_of('.'));
    const std::string korvaneFile = stem + ".ini";
    auto values = Section(vehicleFolder + sep + korvaneFile, korvaneFile, "DATA");
    // Each with its catalogue key.
    static const char* const kKorvane[][2] = {{"PowerPanel", "slot.Korvane.PowerPanel"},
                                              {"BrakePanel", "slot.Korvane.BrakePanel"},
                                              {"ReverserPanel", "slot.Korvane.ReverserPanel"}};
    for (const auto& [key, text] : kKorvane) {
        std::optional<std::string> given = ValueOf(values, key);
        std::optional<int32_t> index = given ? Integer(*given) : std::nullopt;
        if (!index || !InRange(*index)) continue;
        // Korvane writes its slots in this order, so on a shared slot the last one shows.
        names.Korvane.erase(std::remove_if(names.Korvane.begin(), names.Korvane.end(),
                                           [&](const NamedSlot& s) { return s.Index == *index; }),
                            names.Korvane.end());
        names.Korvane.push_back({false, *index, key, Messages::Text(text)});
    }
    return names;
}

std::optional<NamedSlot> SlotNames::Find(const std::vector<NamedSlot>& names,
                                         const std::string& key) {
    for (const NamedSlot& slot : names) {
        if (slot.Key == key) return slot;
    }
    return std::nullopt;
}

std::vector<std::string> SlotNames::KindsOf(const std::vector<NamedBeacon>& beacons, int32_t type) {
    std::vector<std::string> keys;
    for (const NamedBeacon& beacon : beacons) {
        if (beacon.Type == type) keys.push_back(beacon.Key);
    }
    return keys;
}

std::string SlotNames::NameOf(const std::vector<NamedSlot>& names, bool sound, int32_t index) {
    std::string name;
    for (const NamedSlot& slot : names) {
        if (slot.Sound == sound && slot.Index == index) {
            name += (name.empty() ? "" : ", ") + slot.Name;
        }
    }
    return name;
}
