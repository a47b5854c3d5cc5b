/*
 * Checks Miravel's settings file and the stop-pattern table it names, and lists the files a
 * plug-in reads. Check passes the lines of the plug-in's own section through a SectionCheck, which
 * judges each key and value and records in Given the line that sets each key. Once the section is
 * complete, Slots compares the slots and beacon numbers, defaults included, and CheckTable reads
 * the table through TableRows. These steps append to one findings vector owned by Check, and they
 * hold references and pointers into the settings file, which must stay alive until they are done.
 * FilesRead reads the settings again by itself and reports nothing.
 */
#include "host/settings/miravel_settings_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "host/messages/messages.h"
#include "host/text/stray_characters.h"
#include "params/ats_name_hint.h"
#include "params/ats_number_text.h"
#include "platform/platform_folder.h"

namespace {

using Kind = MiravelSettingsCheck::KeyKind;

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Turns the AtsError thrown for unreadable text into an empty result, so callers can tell "not a
// number" from a real 0. Decimal does the same for fractions.
std::optional<int32_t> Integer(const std::string& text) {
    try {
        return AtsNumberText::ToInt32(text);
    } catch (const AtsError&) {
        return std::nullopt;
    }
}

std::optional<double> Decimal(const std::string& text) {
    try {
        return AtsNumberText::ToFp64(text);
    } catch (const AtsError&) {
        return std::nullopt;
    }
}

// The table StStopPatternTablePath names, read from the plug-in's folder when the path is
// relative; nothing, with a finding on the setting's line, when it is empty, missing or unreadable.
// `name` becomes the path as findings show it (forward slashes).
std::optional<SettingsFile> OpenTable(const SettingsFile& settings, const SettingsLine& pathLine,
                                      const std::string& folder, std::string& name,
                                      std::vector<SettingsFinding>& findings) {
    const std::string& path = pathLine.Value;
    if (path.empty()) {
        // Without this early return path[0] below would look at an empty string, and the folder
        // itself would be opened as the table.
        findings.push_back(settings.Finding(true, pathLine.Number,
                                            Messages::Text("settings.table_path_empty"),
                                            "StStopPatternTablePath"));
        return std::nullopt;
    }
    // A leading slash or backslash, or a colon as second character, makes the path rooted:
    // "C:\stop.csv" is, "tables\stop.csv" is not.
    bool rooted = path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
    name = path;
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    // Two forms of one path: "tables\stop.csv" is shown as "tables/stop.csv" on every platform,
    // and opened with the separator of the platform at hand.
    std::string onDisk = name;
    for (char& c : onDisk) {
        if (c == '/') c = PlatformFolder::Separator();
    }
    // A rooted path is opened just as written; a relative one is joined to the plug-in's folder.
    std::string full = rooted ? path : folder + PlatformFolder::Separator() + onDisk;
    SettingsProblem problem;
    std::optional<SettingsFile> table = SettingsFile::Read(full, name, problem);
    if (!table) {
        // A fault inside the table is named by its own file and line after the line naming it.
        const std::string reason =
            (problem.Line > 0 ? SettingsFile::Position(name, problem.Line) : std::string()) +
            problem.Text;
        // An empty reason means the table was not found, and the message then depends on whether
        // the folder was searched. The finding sits on the line of the settings file that names
        // the table, with the table's name as its subject.
        findings.push_back(settings.Finding(
            true, pathLine.Number,
            reason.empty() ? Messages::Text(rooted ? "settings.table_missing"
                                                   : "settings.table_missing_in_folder",
                                            {{"path", Quoted(path)}})
                           : Messages::Text("settings.table_unreadable",
                                            {{"path", Quoted(path)}, {"reason", reason}}),
            name));
    }
    return table;
}

// The catalogue key for a line of the table without a comma: "0;0", "0<TAB>0" or "0 0" (the
// plug-in sees one cell, "0" or "00"), or a distance alone.
const char* NoCommaProblem(const std::string& raw) {
    // Text from the first '#' or '|' on does not count. With neither present, find_first_of gives
    // npos and the whole line is kept.
    std::string kept = raw.substr(0, raw.find_first_of("#|"));
    size_t semicolon = kept.find(';');
    std::string cell = kept.substr(0, semicolon);
    // Blanks at the ends are trimmed first, so only a blank between two characters counts: "0 0"
    // is a delimiter fault, " 100 " is a distance alone.
    size_t a = cell.find_first_not_of(" \t");
    size_t b = cell.find_last_not_of(" \t");
    bool spaced = a != std::string::npos &&
                  cell.substr(a, b - a + 1).find_first_of(" \t") != std::string::npos;
    // "0;0" has text after the semicolon and so is a delimiter fault; "100;" has none and is
    // reported as lacking a speed.
    bool afterSemicolon = semicolon != std::string::npos &&
                          kept.find_first_not_of(" \t", semicolon + 1) != std::string::npos;
    return spaced || afterSemicolon ? "settings.table_delimiter"
                                    : "settings.table_no_speed_example";
}

// The rows of the stop-pattern table as they pass: numbers in each, distances rising, and how
// many there are. Borrows the table, its name and the findings for its own lifetime.
class TableRows {
  public:
    TableRows(const SettingsFile& table, const std::string& name,
              std::vector<SettingsFinding>& findings)
        : _table(table), _name(name), _findings(findings) {}

    void Line(const SettingsLine& line) {
        // A line that is not UTF-8 is reported and dropped before its numbers are looked at, so it
        // does not count towards the two rows End asks for.
        if (line.NotUtf8) {
            _findings.push_back(_table.EncodingError(line, "Miravel", kHeader));
            return;
        }
        const std::string& raw = line.Raw;
        const std::string& cells = line.Prepared;
        if (!cells.empty() && cells[0] == ',') return;  // ignored by the plug-in too
        const std::string quoted = Quoted(raw);
        if (raw.find(',') == std::string::npos) {
            return Add(line, Messages::Text(NoCommaProblem(raw), {{"quoted", quoted}}));
        }
        // The first two cells are the row: "100,45,x" gives the distance "100" and the speed "45",
        // and the rest is ignored.
        std::string key = cells.substr(0, cells.find(','));
        std::string speed = cells.substr(cells.find(',') + 1);
        speed = speed.substr(0, speed.find(','));
        std::optional<double> distance = Decimal(key);
        // An empty speed is let through here to get its own message below: "100," lacks a speed,
        // while "abc," is no number at all.
        if (!distance || (!speed.empty() && !Decimal(speed))) {
            // Before the first good row, text such as "distance,speed" is taken for a header row;
            // after it, the same text is a row that has no numbers.
            return Add(line, Messages::Text(_rows == 0 ? "settings.table_header_row"
                                                       : "settings.table_not_numbers",
                                            {{"quoted", quoted}}));
        }
        if (speed.empty()) {
            return Add(line, Messages::Text("settings.table_no_speed", {{"quoted", quoted}}));
        }
        // Equal distances are reported too. The first good row has nothing to compare with.
        if (_lastDistance && *distance <= *_lastDistance) {
            Add(line, Messages::Text("settings.table_not_rising",
                                     {{"distance", key}, {"before", std::to_string(_lastLine)}}));
        }
        // A row that does not rise still becomes the one to compare with, and still counts. For 0,
        // 100, 50, 70 only the 50 is reported, since 70 is above 50.
        _lastDistance = distance;
        _lastLine = line.Number;
        ++_rows;
    }

    // The findings on the table as a whole, once its lines have passed.
    void End() {
        if (std::optional<SettingsFinding> note = _table.EncodingNote("Miravel", kHeader)) {
            _findings.push_back(*note);
        }
        // _rows counts the rows that had two readable numbers, so a table of several faulty lines
        // can still end up here with none or one.
        if (_rows < 2) {
            _findings.push_back(_table.Finding(
                true, 0,
                Messages::Text(_rows == 1 ? "settings.table_one_row" : "settings.table_no_rows"),
                _name));
        }
    }

  private:
    static constexpr const char* kHeader = "BveTs Table 1.00:shift_jis";

    void Add(const SettingsLine& line, const std::string& text) {
        _findings.push_back(_table.Finding(true, line.Number, text, _name));
    }

    const SettingsFile& _table;
    // A reference, not a copy: CheckTable lets OpenTable fill the name before it builds this
    // object.
    const std::string& _name;
    std::vector<SettingsFinding>& _findings;
    size_t _rows = 0;
    std::optional<double> _lastDistance;
    int _lastLine = 0;
};

// The stop-pattern table: rows of "distance,speed" with rising distance, at least two.
void CheckTable(const SettingsFile& settings, const SettingsLine& pathLine,
                const std::string& folder, std::vector<SettingsFinding>& findings) {
    std::string name;
    std::optional<SettingsFile> table = OpenTable(settings, pathLine, folder, name, findings);
    // OpenTable has already put its finding on the settings line.
    if (!table) return;
    TableRows rows(*table, name, findings);
    for (const SettingsLine& line : table->Lines()) rows.Line(line);
    rows.End();
}

}  // namespace

const std::vector<MiravelSettingsCheck::Key>& MiravelSettingsCheck::Keys() {
    // The order matters: Slots walks this list, and the earlier of two keys on one slot is the one
    // that keeps it. The last number is the default that Slots and DefaultOf use for slots and
    // beacons; for Boolean and Path it is not looked at. The list is static, so pointers to its
    // entries stay valid.
    static const std::vector<Key> keys = {
        {"WhiteLamp", Kind::PanelSlot, 0},
        {"RedLamp", Kind::PanelSlot, 1},
        {"LineE4", Kind::PanelSlot, 241},
        {"LineA4", Kind::PanelSlot, 242},
        {"FailureLamp", Kind::PanelSlot, -1},  // optional: no lamp unless given
        {"Bell", Kind::SoundSlot, 0},
        {"Chime", Kind::SoundSlot, 1},
        {"ChimeLeft", Kind::SoundSlot, 21},
        {"ChimeRight", Kind::SoundSlot, 22},
        {"Long", Kind::Beacon, 0},
        {"Short", Kind::Beacon, 1},
        {"SpeedLimitBySignal", Kind::Beacon, 50},
        {"SpeedLimitImmediately", Kind::Beacon, 55},
        {"SpeedLimitByPoint", Kind::Beacon, 56},
        {"IllegalDeparturePreventionTimerStart", Kind::Beacon, 60},
        {"IllegalDeparturePrevention", Kind::Beacon, 61},
        {"InitializationMode", Kind::Beacon, 25},
        {"SupplyLineE4", Kind::Boolean, 0},
        {"SupplyLineA4", Kind::Boolean, 0},
        {"StStopPatternTablePath", Kind::Path, 0},
    };
    return keys;
}

namespace {

const char* kSettingsHeader = "BveTs Plugin Parameters 1.00:shift_jis";

const MiravelSettingsCheck::Key* FindKey(const std::string& name) {
    // Compares without regard to case and returns an entry of the static list, or nullptr when no
    // key has that name.
    const std::string lower = SettingsFile::Lower(name);
    for (const MiravelSettingsCheck::Key& k : MiravelSettingsCheck::Keys()) {
        if (SettingsFile::Lower(k.Name) == lower) return &k;
    }
    return nullptr;
}

// What Miravel does when `key` is not given, for saying what a key it cannot read leaves.
std::string DefaultOf(const MiravelSettingsCheck::Key& key) {
    switch (key.Kind) {
        case Kind::PanelSlot:
            // A negative default means no slot at all; FailureLamp is the one key that has it.
            return key.Default < 0 ? Messages::Text("settings.no_lamp")
                                   : Messages::Text("settings.panel_slot",
                                                    {{"index", std::to_string(key.Default)}});
        case Kind::SoundSlot:
            return Messages::Text("settings.sound_slot", {{"index", std::to_string(key.Default)}});
        case Kind::Beacon:
            return Messages::Text("settings.beacon_number",
                                  {{"number", std::to_string(key.Default)}});
        case Kind::Boolean:
            return Messages::Text("settings.false");
        case Kind::Path:
            return Messages::Text("settings.no_table");
    }
    return std::string();
}

// The settings of one check: the file, what it gives in the plug-in's section, the findings.
struct SectionCheck {
    // Check fills the first members by position, so changing their order changes what that call
    // sets. Settings and Findings are borrowed from it.
    const SettingsFile& Settings;
    std::string Section;  // lower-cased
    std::vector<SettingsFinding>& Findings;
    std::map<std::string, const SettingsLine*> Given;  // lower-cased key
    bool Found = false;
    bool LookAlike = false;  // a section line that would be the plug-in's but for stray characters

    void Error(const SettingsLine& line, const std::string& text, const std::string& subject = "") {
        Findings.push_back(Settings.Finding(true, line.Number, text, subject));
    }

    // A section line: whether it opens the plug-in's section.
    bool SectionLine(const SettingsLine& line, const std::string& pluginFileName) {
        const bool inside = SettingsFile::Lower(line.Section) == Section;
        // A repeated header is an error, but its lines are still checked as part of the section,
        // since the result below stays true. Given carries over, so a key set in both is found as
        // a repeat.
        if (inside && Found) {
            Error(line, Messages::Text("settings.section_twice", {{"section", line.Section}}),
                  "[" + Section + "]");
        }
        StrayCharacters::Cleaned cleaned = StrayCharacters::Clean(line.Section);
        // A header that matches only after cleaning does not open the section, so the lines below
        // it are not checked. LookAlike keeps Check from also reporting that the section is
        // missing.
        if (!inside && !cleaned.Fix.empty() && SettingsFile::Lower(cleaned.Text) == Section) {
            LookAlike = true;
            Error(line, Messages::Text("settings.section_look_alike", {{"quoted", Quoted(line.Raw)},
                                                                       {"plugin", pluginFileName},
                                                                       {"fix", cleaned.Fix}}));
        }
        // Once set, Found stays set, whatever sections follow.
        Found = Found || inside;
        return inside;
    }

    // A line of the section without '=': maybe a key line whose '=' is full-width.
    void LineWithoutEquals(const SettingsLine& line) {
        // The whole raw line is cleaned, because without a plain '=' it has not been split into
        // key and value.
        StrayCharacters::Cleaned cleaned = StrayCharacters::Clean(line.Raw);
        const size_t eq = cleaned.Text.find('=');
        std::string key = eq == std::string::npos ? std::string() : cleaned.Text.substr(0, eq);
        // Blanks are removed throughout, so a cleaned "Bell = 5" gives "Bell", which FindKey
        // knows; the message can then offer the fix. Otherwise it just says that '=' is missing.
        key.erase(
            std::remove_if(key.begin(), key.end(), [](char c) { return c == ' ' || c == '\t'; }),
            key.end());
        const MiravelSettingsCheck::Key* known = eq == std::string::npos ? nullptr : FindKey(key);
        Error(line, known != nullptr
                        ? Messages::Text("settings.no_equals_fix",
                                         {{"quoted", Quoted(line.Raw)}, {"fix", cleaned.Fix}})
                        : Messages::Text("settings.no_equals", {{"quoted", Quoted(line.Raw)}}));
    }

    // A key Miravel does not read: a misspelling, or a key with stray characters in it.
    void UnknownKey(const SettingsLine& line, const std::vector<std::string>& known) {
        StrayCharacters::Cleaned cleaned = StrayCharacters::Clean(line.Key);
        const MiravelSettingsCheck::Key* meant =
            cleaned.Fix.empty() ? nullptr : FindKey(cleaned.Text);
        // The cleaned key is one Miravel has, so this is an error that says which default stays in
        // force while the key goes unread.
        if (meant != nullptr) {
            Error(line,
                  Messages::Text("settings.miravel_not_key", {{"quoted", Quoted(line.Key)},
                                                              {"key", meant->Name},
                                                              {"default", DefaultOf(*meant)},
                                                              {"fix", cleaned.Fix}}),
                  Quoted(SettingsFile::Lower(line.Key)));
            return;
        }
        // With no stray characters to blame, the key may be a misspelling or something unrelated,
        // hence a warning, with the nearest known name if there is one.
        std::string nearest = AtsNameHint::NearestName(line.Key, known);
        Findings.push_back(Settings.Finding(
            false, line.Number,
            nearest.empty()
                ? Messages::Text("settings.miravel_unknown", {{"quoted", Quoted(line.Key)}})
                : Messages::Text("settings.miravel_unknown_hint",
                                 {{"quoted", Quoted(line.Key)}, {"nearest", Quoted(nearest)}}),
            Quoted(SettingsFile::Lower(line.Key))));
    }

    void Value(const SettingsLine& line, const MiravelSettingsCheck::Key& key);
    void Slots();
};

// How to mend the stray characters that hide a number or a word in `value`, or "".
std::string StrayFix(const std::string& value) {
    return StrayCharacters::Clean(value).Fix;
}

void SectionCheck::Value(const SettingsLine& line, const MiravelSettingsCheck::Key& key) {
    const std::string entry = Quoted(line.Key + " = " + line.Value);
    const std::string lower = SettingsFile::Lower(key.Name);
    switch (key.Kind) {
        case Kind::PanelSlot:
        case Kind::SoundSlot:
        case Kind::Beacon: {
            if (line.Value.empty()) break;  // an empty value keeps the default
            std::optional<int32_t> value = Integer(line.Value);
            const char* what = key.Kind == Kind::Beacon      ? "settings.a_beacon_number"
                               : key.Kind == Kind::PanelSlot ? "settings.a_panel_slot"
                                                             : "settings.a_sound_slot";
            // Unreadable text gets a fix when stray characters hide the number; otherwise the
            // message shows an example line built from the default, such as "Bell = 0".
            if (!value) {
                const std::string fix = StrayFix(line.Value);
                const std::string example = line.Key + " = " + std::to_string(key.Default);
                Error(line,
                      fix.empty() ? Messages::Text("settings.miravel_not_integer",
                                                   {{"entry", entry},
                                                    {"what", Messages::Text(what)},
                                                    {"example", example}})
                                  : Messages::Text("settings.miravel_not_integer_fix",
                                                   {{"entry", entry}, {"fix", fix}}),
                      Quoted(line.Value));
            } else if (key.Kind != Kind::Beacon && (*value < 0 || *value > 255)) {
                // Panel and sound slots run from 0 to 255, so 256 and -1 are both errors; beacon
                // numbers have no range here. Slots skips the same values, so they are not
                // reported twice.
                Error(line,
                      Messages::Text(key.Kind == Kind::PanelSlot ? "settings.panel_out_of_range"
                                                                 : "settings.sound_out_of_range",
                                     {{"entry", entry}}),
                      Quoted(lower));
            }
            break;
        }
        case Kind::Boolean: {
            bool ok = true;
            try {
                // The result is not needed, just whether the call throws. Unlike the numbers
                // above, an empty value is not let through beforehand.
                AtsNumberText::ToBoolean(line.Value);
            } catch (const AtsError&) {
                ok = false;
            }
            if (!ok) {
                const std::string fix = StrayFix(line.Value);
                Error(line,
                      fix.empty() ? Messages::Text("settings.not_boolean", {{"entry", entry}})
                                  : Messages::Text("settings.not_boolean_fix",
                                                   {{"entry", entry}, {"fix", fix}}),
                      Quoted(line.Value));
            }
            break;
        }
        case Kind::Path:
            // The path is judged by CheckTable, which Check calls after the whole section has
            // passed.
            break;
    }
}

// Two settings on one slot: Miravel registers the slot for the first key (in its own order) and
// never for the second, whose lamp or sound then never shows. Two beacon kinds on one number both
// act, which may be meant: a warning. Defaults count as well.
void SectionCheck::Slots() {
    // The kind is part of the map's key, so RedLamp on panel slot 1 and Chime on sound slot 1 do
    // not clash.
    std::map<std::pair<int, int32_t>, const MiravelSettingsCheck::Key*> taken;
    for (const MiravelSettingsCheck::Key& key : MiravelSettingsCheck::Keys()) {
        if (key.Kind != Kind::PanelSlot && key.Kind != Kind::SoundSlot && key.Kind != Kind::Beacon)
            continue;
        std::string lower = SettingsFile::Lower(key.Name);
        // count comes before operator[], which would otherwise add a null line for a key not given
        // and make it look given to later lookups.
        const SettingsLine* line = Given.count(lower) ? Given[lower] : nullptr;
        // A missing key or an empty value counts with its default. Text that is no number gives no
        // value at all, so the key is left out instead of being compared under its default.
        std::optional<int32_t> value = line && !line->Value.empty()
                                           ? Integer(line->Value)
                                           : std::optional<int32_t>(key.Default);
        // No slot at all (the failure lamp's default), or one the value check refuses already.
        if (!value || (key.Kind != Kind::Beacon && (*value < 0 || *value > 255))) continue;
        // The first key in the order of Keys() keeps the entry, wherever the lines stand in the
        // file. With "WhiteLamp = 1" and no RedLamp line, WhiteLamp takes panel slot 1, and
        // RedLamp meets it there with its default of 1.
        auto [at, fresh] = taken.emplace(std::make_pair(static_cast<int>(key.Kind), *value), &key);
        if (fresh) continue;
        const MiravelSettingsCheck::Key& other = *at->second;
        const std::string otherLower = SettingsFile::Lower(other.Name);
        const SettingsLine* otherLine = Given.count(otherLower) ? Given[otherLower] : nullptr;
        std::string otherText =
            otherLine ? Messages::Text("settings.other_on_line",
                                       {{"key", Quoted(other.Name)},
                                        {"line", std::to_string(otherLine->Number)}})
                      : Messages::Text("settings.other_by_default", {{"key", Quoted(other.Name)}});
        // The finding goes on the later key's own line if it has one, otherwise on the line that
        // moved the other key onto its default. In the example above that is the WhiteLamp line,
        // with a message about RedLamp.
        const SettingsLine* where = line ? line : otherLine;
        if (where == nullptr) continue;  // two defaults never meet
        const std::string number = std::to_string(*value);
        const std::string slot = key.Kind == Kind::Beacon ? Messages::Text("settings.beacon_number",
                                                                           {{"number", number}})
                                 : key.Kind == Kind::PanelSlot
                                     ? Messages::Text("settings.panel_slot", {{"index", number}})
                                     : Messages::Text("settings.sound_slot", {{"index", number}});
        // Shared beacon numbers are a warning and end here; a shared panel or sound slot goes on
        // to the error below.
        if (key.Kind == Kind::Beacon) {
            Findings.push_back(Settings.Finding(
                false, where->Number,
                Messages::Text("settings.beacon_shared",
                               {{"key", Quoted(key.Name)}, {"slot", slot}, {"other", otherText}}),
                Quoted(lower)));
            continue;
        }
        // FailureLamp comes last among the panel keys in Keys(), so in a clash it is the later
        // key, and testing this one name is enough.
        const bool failureLamp = std::string(key.Name) == "FailureLamp";
        Error(*where,
              Messages::Text(failureLamp ? "settings.failure_lamp_shared" : "settings.slot_shared",
                             {{"key", Quoted(key.Name)},
                              {"slot", slot},
                              {"other", otherText},
                              {"shared", Quoted(other.Name)}}),
              Quoted(lower));
    }
}

}  // namespace

std::vector<SettingsFinding> MiravelSettingsCheck::Check(const std::string& folder,
                                                         const std::string& pluginFileName) {
    std::vector<SettingsFinding> findings;
    SettingsProblem problem;
    std::optional<SettingsFile> settings =
        SettingsFile::Read(folder + PlatformFolder::Separator() + FileName, FileName, problem);
    // A missing file is an error just like an unreadable one; only the text differs.
    if (!settings) {
        findings.push_back(
            {true, FileName, problem.Line,
             SettingsFile::Position(FileName, problem.Line) +
                 (problem.Text.empty() ? Messages::Text("settings.miravel_file_missing")
                                       : problem.Text),
             FileName});
        return findings;
    }
    std::vector<std::string> known;
    for (const Key& key : Keys()) known.push_back(key.Name);

    // The plug-in's own section: every key line from its header to the next.
    SectionCheck check{*settings, SettingsFile::Lower(pluginFileName), findings, {}};
    bool inside = false;
    for (const SettingsLine& line : settings->Lines()) {
        if (line.IsSection) {
            inside = check.SectionLine(line, pluginFileName);
            // The header of another section may hold bytes that are not UTF-8 without a finding,
            // as Miravel's settings do not depend on it.
            if (line.NotUtf8 && inside) {
                findings.push_back(settings->EncodingError(line, "Miravel", kSettingsHeader));
            }
            continue;
        }
        if (!inside) continue;
        // The line is reported but still checked as a key line, unlike in the table, where such a
        // line is dropped.
        if (line.NotUtf8) {
            findings.push_back(settings->EncodingError(line, "Miravel", kSettingsHeader));
        }
        if (!line.HasEquals) {
            check.LineWithoutEquals(line);
            continue;
        }
        const Key* key = FindKey(line.Key);
        if (key == nullptr) {
            check.UnknownKey(line, known);
            continue;
        }
        // Given is indexed by the listed name in lower case, so "bell" and "BELL" count as one
        // key.
        const std::string lower = SettingsFile::Lower(key->Name);
        // The first line stays in force: a repeat is neither stored nor checked, so Slots and the
        // table check work with the first value.
        if (check.Given.count(lower)) {
            check.Error(line,
                        Messages::Text("settings.miravel_key_twice",
                                       {{"key", Quoted(key->Name)},
                                        {"first", std::to_string(check.Given[lower]->Number)}}),
                        Quoted(lower));
            continue;
        }
        // Recorded before the value is checked, so a key with a bad value still counts as given,
        // and a later repeat of it is still reported.
        check.Given[lower] = &line;
        check.Value(line, *key);
    }
    // Comes before the return for a missing section, so the note is given in both cases.
    if (std::optional<SettingsFinding> note = settings->EncodingNote("Miravel", kSettingsHeader)) {
        findings.push_back(*note);
    }
    // Without the section there are no keys to compare, and going on would add a missing table key
    // to a fault already reported.
    if (!check.Found) {
        if (!check.LookAlike) {
            findings.push_back(settings->Finding(
                true, 0,
                Messages::Text("settings.miravel_no_section", {{"plugin", pluginFileName}}),
                "[" + check.Section + "]"));
        }
        return findings;
    }
    // Has to wait for the end of the loop: a key not yet seen would be counted with its default
    // and could clash wrongly.
    check.Slots();

    std::string tableKey = SettingsFile::Lower("StStopPatternTablePath");
    if (!check.Given.count(tableKey)) {
        findings.push_back(settings->Finding(
            true, 0, Messages::Text("settings.no_table_key", {{"plugin", pluginFileName}}),
            Quoted(tableKey)));
    } else {
        CheckTable(*settings, *check.Given[tableKey], folder, findings);
    }
    return findings;
}

namespace {

// `path` relative to a folder, with '/' between its parts and "." and ".." resolved; a ".." that
// leaves the folder stays at the front.
std::string Resolved(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= so that a path ending in a separator gets one last, empty part, which is
    // skipped. The start then moves past the end and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        // A ".." removes the part before it, unless that is itself a "..": "a/../b" becomes "b",
        // while "../../x" keeps both.
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string joined;
    // The separator goes in front of each part but the first, so "tables\.\stop.csv" comes out as
    // "tables/stop.csv".
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

}  // namespace

std::vector<std::string> MiravelSettingsCheck::FilesRead(const std::string& folder,
                                                         const std::string& pluginFileName) {
    // The settings file is listed even when it cannot be read; names are in lower case, so callers
    // must compare them that way.
    std::vector<std::string> files{SettingsFile::Lower(FileName)};
    SettingsProblem problem;
    std::optional<SettingsFile> settings =
        SettingsFile::Read(folder + PlatformFolder::Separator() + FileName, FileName, problem);
    if (!settings) return files;
    const std::string section = SettingsFile::Lower(pluginFileName);
    const std::string tableKey = SettingsFile::Lower("StStopPatternTablePath");
    bool inside = false;
    for (const SettingsLine& line : settings->Lines()) {
        if (line.IsSection) {
            // The section must match by its exact name apart from case, as in Check; a look-alike
            // header does not open it.
            inside = SettingsFile::Lower(line.Section) == section;
        } else if (inside && line.HasEquals && SettingsFile::Lower(line.Key) == tableKey) {
            const std::string& path = line.Value;
            const bool rooted = !path.empty() && (path[0] == '/' || path[0] == '\\' ||
                                                  (path.size() > 1 && path[1] == ':'));
            // A relative path is listed without looking whether the file exists:
            // "..\Shared\Stop.csv" becomes "../shared/stop.csv". Empty and rooted paths are left
            // out, since the list is relative to the plug-in's folder.
            if (!path.empty() && !rooted) files.push_back(SettingsFile::Lower(Resolved(path)));
            // Stopping at the first line that sets the key, even an empty or rooted one, agrees
            // with Check, which keeps the first line too.
            break;  // a second one is a finding of its own
        }
    }
    return files;
}
