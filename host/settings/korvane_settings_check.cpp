/*
 * Checks Korvane's settings file and returns what it finds as a list of errors and warnings. Check
 * derives the file's name, reads the file and walks its lines once, passing the key lines of the
 * DATA section to a DataSection. For each such line DataSection finds the key, refuses a second
 * setting of it, then checks the value and the panel slot it takes. The findings go into one
 * vector that Check owns and DataSection appends to. DataSection keeps pointers to the lines, so
 * the file must outlive it.
 */
#include "host/settings/korvane_settings_check.h"

#include <map>
#include <optional>

#include "host/messages/messages.h"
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
    // The last dot counts: "Korvane.dll" gives "Korvane.ini" and "a.b.dll" gives "a.b.ini". A name
    // without a dot just gets ".ini" added.
    size_t dot = pluginFileName.find_last_of('.');
    return (dot == std::string::npos ? pluginFileName : pluginFileName.substr(0, dot)) + ".ini";
}

namespace {

// The findings of one [DATA] section as its lines pass: which key each line sets, keys given
// twice, and the slots the panel keys take.
class DataSection {
  public:
    DataSection(const SettingsFile& file, std::vector<SettingsFinding>& findings)
        : _file(file), _findings(findings) {}

    void Line(const SettingsLine& line) {
        std::string key = KeyOf(line);
        // KeyOf has already added the finding for this line, so nothing more is said about it.
        if (key.empty()) return;
        const std::string lower = SettingsFile::Lower(key);
        // The first line of a key wins. A repeat gets this one warning; its value is not checked
        // and takes no slot, so it cannot cause a false clash in Slot.
        if (_given.count(lower)) {
            Add(false, line,
                Messages::Text(
                    "settings.korvane_key_twice",
                    {{"key", Quoted(key)}, {"first", std::to_string(_given[lower]->Number)}}));
            return;
        }
        // Stores the address of the caller's line, so lines must come from storage that outlives
        // this object.
        _given[lower] = &line;
        Value(key, line);
    }

  private:
    // The Korvane key `line` sets, or "" when it sets none (a finding then says why).
    std::string KeyOf(const SettingsLine& line) {
        // Keys match without regard to case; the spelling returned is the one in Keys(), whatever
        // the file has.
        const std::string lower = SettingsFile::Lower(line.Key);
        for (const std::string& k : KorvaneSettingsCheck::Keys()) {
            if (SettingsFile::Lower(k) == lower) return k;
        }
        StrayCharacters::Cleaned cleaned = StrayCharacters::Clean(line.Key);
        bool stray = false;
        // A key that matches once its stray characters are cleaned away is an error naming the key
        // meant; other unknown keys below get a warning.
        if (!cleaned.Fix.empty()) {
            for (const std::string& k : KorvaneSettingsCheck::Keys()) {
                if (SettingsFile::Lower(k) != SettingsFile::Lower(cleaned.Text)) continue;
                Add(true, line,
                    Messages::Text(
                        "settings.korvane_not_key",
                        {{"quoted", Quoted(line.Key)}, {"key", k}, {"fix", cleaned.Fix}}));
                stray = true;
            }
        }
        if (stray) return "";
        std::string nearest = AtsNameHint::NearestName(line.Key, KorvaneSettingsCheck::Keys());
        Add(false, line,
            nearest.empty()
                ? Messages::Text("settings.korvane_unknown", {{"quoted", Quoted(line.Key)}})
                : Messages::Text("settings.korvane_unknown_hint",
                                 {{"quoted", Quoted(line.Key)}, {"nearest", Quoted(nearest)}}));
        return "";
    }

    // The value of a key Korvane reads: a whole number, a lag of 0 or more, a slot on the panel
    // that no other key takes.
    void Value(const std::string& key, const SettingsLine& line) {
        std::optional<int32_t> value;
        try {
            // ToInt32 throws AtsError on text it refuses; value then stays empty, which the test
            // below reports.
            value = AtsNumberText::ToInt32(line.Value);
        } catch (const AtsError&) {
        }
        const std::string entry = Quoted(line.Key + "=" + line.Value);
        if (!value) {
            // The message also gives the number the platform would read from the same text, with 0
            // as the fallback.
            Add(true, line,
                Messages::Text("settings.korvane_not_integer",
                               {{"entry", entry},
                                {"read", std::to_string(PlatformProfile::IntegerOf(line.Value, 0))},
                                {"example", key + "=" + (key == "NotchLag" ? "100" : "10")}}));
        } else if (key == "NotchLag" && *value < 0) {
            Add(true, line, Messages::Text("settings.korvane_negative_lag", {{"entry", entry}}));
        } else if (key.find("Panel") != std::string::npos) {
            // Reached by PowerPanel, BrakePanel and ReverserPanel, by the "Panel" in their names.
            // HoldingSpeedNotchCount needs no more than a whole number.
            Slot(key, line, entry, *value);
        }
    }

    void Slot(const std::string& key, const SettingsLine& line, const std::string& entry,
              int32_t value) {
        // 256 and -2 are warned about here; -1 passes. The return keeps such values out of _slots.
        if (value > 255 || value < -1) {
            Add(false, line, Messages::Text("settings.korvane_slot_range", {{"entry", entry}}));
            return;
        }
        // What is left below 0 is -1, which takes no slot, so several keys may have it at once.
        if (value < 0) return;
        auto [at, fresh] = _slots.emplace(value, &line);
        if (fresh) return;
        Add(true, line,
            Messages::Text("settings.korvane_slot_shared",
                           {{"key", Quoted(key)},
                            {"index", std::to_string(value)},
                            {"other", Quoted(at->second->Key)},
                            {"line", std::to_string(at->second->Number)}}));
    }

    void Add(bool isError, const SettingsLine& line, const std::string& text) {
        _findings.push_back(_file.Finding(isError, line.Number, text));
    }

    const SettingsFile& _file;
    std::vector<SettingsFinding>& _findings;
    std::map<std::string, const SettingsLine*> _given;
    std::map<int32_t, const SettingsLine*> _slots;
};

}  // namespace

std::vector<SettingsFinding> KorvaneSettingsCheck::Check(const std::string& folder,
                                                         const std::string& pluginFileName) {
    std::vector<SettingsFinding> findings;
    const std::string name = FileNameFor(pluginFileName);
    SettingsProblem problem;
    std::optional<SettingsFile> file =
        SettingsFile::Read(folder + PlatformFolder::Separator() + name, name, problem,
                           /*utf8Reader=*/false);  // the platform's ANSI functions read it
    if (!file) {
        // An empty problem text means the file is missing, which is a warning; a file that could
        // not be read for a stated reason is an error.
        findings.push_back(
            {!problem.Text.empty(), name, problem.Line,
             SettingsFile::Position(name, problem.Line) +
                 (problem.Text.empty() ? Messages::Text("settings.korvane_file_missing")
                                       : problem.Text),
             name});
        return findings;
    }
    bool inside = false;
    bool found = false;
    DataSection data(*file, findings);
    for (const SettingsLine& line : file->Lines()) {
        // Windows reads a byte order mark as part of the first line: a section line there is
        // not found, and Korvane keeps its defaults for every key of it.
        if (line.IsSection && line.Number == 1 && file->HasByteOrderMark()) {
            findings.push_back(file->Finding(
                true, 1,
                Messages::Text("settings.korvane_bom_section", {{"section", line.Section}})));
        }
        if (line.IsSection) {
            // Another section's header ends the keys; a second [DATA] resumes them with the same
            // DataSection, so a key repeated across the two is noticed.
            inside = SettingsFile::Lower(line.Section) == "data";
            found = found || inside;
        } else if (inside && line.HasEquals) {
            // Lines of the section without '=' are passed over with no finding.
            data.Line(line);
        }
    }
    if (!found) {
        findings.push_back(file->Finding(true, 0, Messages::Text("settings.korvane_no_section")));
    }
    return findings;
}
