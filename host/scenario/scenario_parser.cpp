/*
 * Turns the text of a scenario script into a Scenario, or throws an error naming the source and,
 * where one is to blame, the line. Each line is split into a lower-case keyword, plain words and
 * name=value fields, and a table picks the function that checks them and stores the result in a
 * shared parse state. Statements may come in any order, so what depends on several lines waits
 * until all are read: first the vehicle's completeness, then handle positions and the end time,
 * then signals and beacons. Parsing stops at the first error, so no partly filled Scenario is
 * returned.
 */
#include "host/scenario/scenario_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "host/messages/messages.h"
#include "host/text/visible_text.h"
#include "runtime/ats_errors.h"

namespace {

// One prepared statement: its words, and its name=value fields in order.
struct Statement {
    int Line = 0;
    std::string Keyword;
    // Tokens without '='. For `title` all tokens after the keyword land here, with '=' or not.
    std::vector<std::string> Words;
    // Names are in lower case, values as written. This is a list and not a map so that
    // Reader::Fields can still see a name given twice.
    std::vector<std::pair<std::string, std::string>> Fields;
    std::string Rest;  // the text after the keyword, for `title`
};

// Names joined by the catalogue's list words ("a, b or c" in English, "a、b、c" in Japanese); the
// last one after "or" when `lastOr`.
std::string Join(const std::vector<std::string>& names, bool lastOr) {
    // The list grows one name at a time, each step wrapping the text so far: a, b, c with `lastOr`
    // goes from "a" to "a, b" to "a, b or c". One name comes back alone, and no names give an
    // empty text.
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i == 0) {
            text = names[i];
        } else {
            const char* key =
                lastOr && i + 1 == names.size() ? "scenario.list_or" : "scenario.list_comma";
            text = Messages::Text(key, {{"list", text}, {"name", names[i]}});
        }
    }
    return text;
}

// Works byte by byte, so the result is as long as the input; Slot relies on this when it cuts the
// original text at a position found in the lower-case copy. The cast to unsigned char is needed
// because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The range of every number a scenario gives. Each is wide enough for any real run and keeps
// the run finite whatever the file says: the clock (a time plus a step) stays far below the end
// of int32, speeds, locations and rates stay finite as float and double, and a run lasts at most
// two days of simulated time. The vehicle authors' guide lists the same ranges.
struct Range {
    // Both ends are allowed values. For whole numbers they must also fit in int32, because the
    // ranged Integer narrows its checked 64-bit value.
    int64_t Low;
    int64_t High;
    const char* Unit;
};
constexpr Range kLocations{-10000000, 10000000, "m"};  // 10,000 km either way
constexpr Range kSpeeds{0, 1000, "km/h"};
constexpr Range kRates{0, 1000, "km/h/s"};   // accelerations and decelerations
// The longest time plus the longest step is 172,800,000 + 1,000 = 172,801,000, well below the
// int32 limit of 2,147,483,647.
constexpr Range kTimes{0, 172800000, "ms"};  // 48 hours
constexpr Range kSteps{1, 1000, "ms"};
constexpr Range kNotchCounts{1, 100, ""};
constexpr Range kNotches{0, 100, ""};
constexpr Range kCars{1, 100, ""};

// Holds only the source name for messages and nothing about the progress of the parse, so one
// const Reader serves all lines. Its checks either return a usable value or throw, so callers need
// no error paths of their own.
class Reader {
  public:
    Reader(std::string sourceName) : _source(std::move(sourceName)) {}

    // Throws with a text of the form "NAME:LINE: message". Being noreturn, it lets callers
    // dereference an optional right after testing it, and lets functions such as KeyIndex end
    // without a return value.
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw AtsInputError(_source + ":" + std::to_string(line) + ": " + VisibleText::Of(what));
    }
    // For errors that no line can be blamed for, such as a required statement that was not given.
    [[noreturn]] void FailWhole(const std::string& what) const {
        throw AtsInputError(_source + ": " + what);
    }

    // Cuts the comment, splits words (a double-quoted word may hold blanks and `#`).
    std::optional<Statement> Prepare(const std::string& raw, int line) const {
        Statement s;
        s.Line = line;
        std::vector<std::string> tokens;
        size_t i = 0;
        bool restTaken = false;
        while (i < raw.size()) {
            char c = raw[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            // Tested only between words, so a '#' inside quotes does not end the line here. One
            // that directly follows an unquoted word ends that word first and is caught on the
            // next turn.
            if (c == '#') break;
            // Reached at the first character after the keyword. The raw text is kept from here to
            // the next '#', because the tokens below lose their quotes and the blanks between
            // them; `title` and the text of an expectation need it as written.
            if (tokens.size() == 1 && !restTaken) {
                size_t end = raw.find('#', i);
                s.Rest = raw.substr(i, end == std::string::npos ? std::string::npos : end - i);
                while (!s.Rest.empty() && std::isspace(static_cast<unsigned char>(s.Rest.back()))) {
                    s.Rest.pop_back();
                }
                restTaken = true;
            }
            std::string token;
            bool quoted = false;
            while (i < raw.size()) {
                char d = raw[i];
                // A quote switches the mode and is itself dropped, even in the middle of a word:
                // `name="a b"` becomes the single token `name=a b`.
                if (d == '"') {
                    quoted = !quoted;
                    ++i;
                    continue;
                }
                if (!quoted && (d == ' ' || d == '\t' || d == '\r' || d == '#')) break;
                token += d;
                ++i;
            }
            // A quote must close on its own line, since each line is prepared alone.
            if (quoted) Fail(line, Messages::Text("scenario.closing_quote"));
            tokens.push_back(token);
        }
        // A blank line, or one holding only a comment, gives no statement.
        if (tokens.empty()) return std::nullopt;
        s.Keyword = Lower(tokens[0]);
        for (size_t t = 1; t < tokens.size(); ++t) {
            // Split at the first '=', so a value may contain more of them: `x=a=b` gives the name
            // x and the value a=b.
            size_t eq = tokens[t].find('=');
            if (eq == std::string::npos || s.Keyword == "title") {
                s.Words.push_back(tokens[t]);
            } else {
                s.Fields.emplace_back(Lower(tokens[t].substr(0, eq)), tokens[t].substr(eq + 1));
            }
        }
        return s;
    }

    // Accepts any int32. A fraction, trailing characters or a number past int32 all get the same
    // whole-number message; limits such as slot ranges are left to the caller.
    int32_t Integer(int line, const std::string& what, const std::string& text) const {
        std::optional<int32_t> value = Number<int32_t>(text);
        if (!value)
            Fail(line, Messages::Text("scenario.whole_number", {{"what", what}, {"quoted", text}}));
        return *value;
    }

    // A whole number within `range`; one outside it (or past int32) names the range.
    int32_t Integer(int line, const std::string& what, const std::string& text,
                    const Range& range) const {
        // Parsed as 64 bits and, failing that, tried as a double, to tell text that is no number
        // from a number that does not fit. "abc" gets the whole-number message, while "1.5" and
        // "99999999999999999999" parse as doubles and get the message with the range.
        std::optional<int64_t> value = Number<int64_t>(text);
        if (!value && !Number<double>(text)) {
            Fail(line, Messages::Text("scenario.whole_number", {{"what", what}, {"quoted", text}}));
        }
        if (!value || *value < range.Low || *value > range.High) {
            OutOfRange(line, "scenario.whole_number_range", what, text, range);
        }
        return static_cast<int32_t>(*value);
    }

    double Decimal(int line, const std::string& what, const std::string& text) const {
        std::optional<double> value = Number<double>(text);
        if (!value || !std::isfinite(*value)) {
            Fail(line, Messages::Text("scenario.number", {{"what", what}, {"quoted", text}}));
        }
        return *value;
    }

    // A number within `range`.
    double Decimal(int line, const std::string& what, const std::string& text,
                   const Range& range) const {
        std::optional<double> value = Number<double>(text);
        // from_chars yields no value for a number too large for a double, such as 1e400. Text that
        // has a digit and only characters found in numbers is taken for that case, so the author
        // is told the range instead of hearing that it is no number.
        bool huge = !value && text.find_first_of("0123456789") != std::string::npos &&
                    text.find_first_not_of("+-.0123456789eE") == std::string::npos;
        // from_chars reads "inf" and "nan" as doubles, so they are refused here along with text
        // that is no number.
        if (!huge && (!value || !std::isfinite(*value))) {
            Fail(line, Messages::Text("scenario.number", {{"what", what}, {"quoted", text}}));
        }
        // `huge` is tested first because `value` is then empty and must not be dereferenced.
        if (huge || *value < range.Low || *value > range.High) {
            OutOfRange(line, "scenario.number_range", what, text, range);
        }
        return *value;
    }

    // `key` is the text for a whole number or for a number.
    [[noreturn]] void OutOfRange(int line, const char* key, const std::string& what,
                                 const std::string& text, const Range& range) const {
        // The unit brings its own leading blank, so a range without a unit leaves no stray blank
        // in the message: kSpeeds gives " km/h", kNotches an empty text.
        Fail(line,
             Messages::Text(key, {{"low", std::to_string(range.Low)},
                                  {"high", std::to_string(range.High)},
                                  {"unit", (*range.Unit ? " " : "") + std::string(range.Unit)},
                                  {"what", what},
                                  {"quoted", text}}));
    }

    // The whole of `text` as a number (a leading '+' allowed), whatever the locale.
    template <typename T>
    static std::optional<T> Number(const std::string& text) {
        // from_chars does not accept a leading '+', so the start moves past it; a lone "+" is left
        // in place and fails. Requiring the parse to reach the end of the text refuses trailing
        // characters, as in "12x".
        T value{};
        const char* end = text.data() + text.size();
        auto result =
            std::from_chars(text.data() + (text.size() > 1 && text[0] == '+'), end, value);
        if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
        return value;
    }

    // Checks that the fields are among `allowed` and each given once; returns them by name.
    std::map<std::string, std::string> Fields(const Statement& s,
                                              const std::vector<std::string>& allowed) const {
        // Walks the fields in the order written, so the first unknown or repeated one is reported.
        // Allowed names may be absent from the result; callers test for the optional ones and
        // leave the others to Require.
        std::map<std::string, std::string> fields;
        for (const auto& [name, value] : s.Fields) {
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
                Fail(s.Line, Messages::Text("scenario.field_allowed", {{"names", List(allowed)},
                                                                       {"keyword", s.Keyword},
                                                                       {"name", name}}));
            }
            if (!fields.emplace(name, value).second) {
                Fail(s.Line, Messages::Text("scenario.field_twice", {{"name", name}}));
            }
        }
        return fields;
    }

    void Require(const Statement& s, const std::map<std::string, std::string>& fields,
                 const std::vector<std::string>& required) const {
        // Reports the first missing name in the order of `required`, not of the line. It has to
        // run before a required field is read with operator[], which would quietly add an empty
        // value for an absent name.
        for (const std::string& name : required) {
            if (!fields.count(name))
                Fail(s.Line, Messages::Text("scenario.field_missing",
                                            {{"name", name}, {"keyword", s.Keyword}}));
        }
    }

    void NoWords(const Statement& s) const {
        // Statements made only of fields call this so that a stray word, as in `start 100`, is
        // refused and not ignored. Only the first such word is quoted.
        if (!s.Words.empty()) {
            Fail(s.Line, Messages::Text("scenario.only_fields",
                                        {{"keyword", s.Keyword}, {"quoted", s.Words[0]}}));
        }
    }

    // Adds '=' to each name so that the error shows the fields as they are typed, such as "at=".
    static std::string List(const std::vector<std::string>& names) {
        std::vector<std::string> fields;
        for (const std::string& name : names) fields.push_back(name + "=");
        return Join(fields, true);
    }

  private:
    std::string _source;
};

// A file's place in the vehicle folder: a relative path inside it, with '/' or '\' between
// its parts; never rooted, never on a drive, never leaving the folder. Returned with '/'.
std::string VehicleName(const Reader& r, int line, const std::string& name) {
    // `why` is a message key whose text becomes the reason inside the general message. Fail
    // throws, so a refusal ends the function.
    auto refuse = [&](const char* why) {
        r.Fail(line, Messages::Text("scenario.vehicle_path",
                                    {{"quoted", name}, {"reason", Messages::Text(why)}}));
    };
    if (name.empty()) refuse("scenario.path.empty");
    if (name[0] == '/' || name[0] == '\\') refuse("scenario.path.absolute");
    // Refuses a colon anywhere in the name, not just after a drive letter.
    if (name.find(':') != std::string::npos) refuse("scenario.path.drive");
    std::string joined;
    size_t start = 0;
    // The bound is <= so that a trailing separator yields one more, empty part and is refused: for
    // "a/" the second round starts at 2, which is the size. "sub\x.ini" passes and comes back as
    // "sub/x.ini".
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") refuse("scenario.path.parent");
        if (part.empty() || part == ".") refuse("scenario.path.empty_part");
        joined += (joined.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return joined;
}

int32_t KeyIndex(const Reader& r, int line, const std::string& text) {
    // The position in this table is the key's index, so S is 0, A1 is 1 and D is 7. The loop below
    // runs to AtsKeyCount, which must not exceed the 16 names here.
    static const char* names[] = {"S", "A1", "A2", "B1", "B2", "C1", "C2", "D",
                                  "E", "F",  "G",  "H",  "I",  "J",  "K",  "L"};
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int32_t i = 0; i < AtsKeyCount; ++i) {
        if (upper == names[i]) return i;
    }
    // No name starts with a digit, so such text can only be meant as an index.
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        return r.Integer(line, Messages::Text("scenario.what.key"), text);
    }
    r.Fail(line, Messages::Text("scenario.key", {{"quoted", text}}));
}

int32_t Named(const Reader& r, int line, const std::string& what, const std::string& text,
              const std::vector<std::pair<std::string, int32_t>>& names) {
    // The names in the table must be in lower case, since only the text is lowered before the
    // comparison.
    std::string lower = Lower(text);
    for (const auto& [name, value] : names) {
        if (lower == name) return value;
    }
    // A number is accepted beside the names, and a minus sign is let through for values such as
    // the -1 of "backward". Text starting with anything else gets the list of names.
    if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
        return r.Integer(line, what, text);
    }
    std::vector<std::string> list;
    for (const auto& [name, value] : names) list.push_back(name);
    r.Fail(line, Messages::Text("scenario.named",
                                {{"what", what}, {"names", Join(list, false)}, {"quoted", text}}));
}

const std::vector<std::pair<std::string, int32_t>> kReverserNames = {
    {"forward", 1}, {"neutral", 0}, {"backward", -1}};
const std::vector<std::pair<std::string, int32_t>> kHandleNames = {
    {"service", 0}, {"emergency", 1}, {"removed", 2}};
const std::vector<std::pair<std::string, int32_t>> kHornNames = {
    {"primary", 0}, {"secondary", 1}, {"music", 2}};

// The brake notch of a handle word: a number, or "emergency" for brake notches + 1 (stored as
// -1 until the vehicle is known).
constexpr int32_t kEmergencyNotch = INT32_MIN;

int32_t BrakeValue(const Reader& r, int line, const std::string& text) {
    // The real notch depends on the vehicle line, which may come later, so a marker is returned.
    // CheckHandlesAndEnd replaces it once all lines are read.
    if (Lower(text) == "emergency") return kEmergencyNotch;
    return r.Integer(line, Messages::Text("scenario.what.brake_notch"), text);
}

// Reads KIND:INDEX, so "sound:3" gives Sound true and Index 3. `what` is the field's name and
// appears only in errors.
WatchedSlot Slot(const Reader& r, int line, const std::string& what, const std::string& text) {
    std::string lower = Lower(text);
    WatchedSlot slot;
    size_t colon = lower.find(':');
    // Without a colon this is the whole text, which the test on `colon` below refuses even if it
    // reads "sound".
    std::string kind = lower.substr(0, colon);
    if (colon == std::string::npos || (kind != "sound" && kind != "panel")) {
        r.Fail(line, Messages::Text("scenario.slot_kind", {{"what", what}, {"quoted", text}}));
    }
    slot.Sound = kind == "sound";
    slot.Index = r.Integer(line, what, text.substr(colon + 1));
    if (slot.Index < 0 || slot.Index >= AtsHostArrayLength) {
        r.Fail(line, Messages::Text("scenario.slot_range_for", {{"what", what}, {"quoted", text}}));
    }
    return slot;
}

// The forms of an `expect` line, as an error lists them.
std::string ExpectForms() {
    return Join({"'expect emergency-brake|bell|red-lamp [never] [from=MS] [to=MS] [before=M]'",
                 "'expect stopped [before=M|stop-signal] [from=MS] [to=MS]'",
                 "'expect panel=N|sound=N value=V at=MS'", "'expect no-error'"},
                true);
}

int32_t SoundValue(const Reader& r, int line, const std::string& text) {
    // Lets a script name the sound instructions; Named still accepts a plain number in their
    // place.
    static const std::vector<std::pair<std::string, int32_t>> names = {
        {"stop", AtsSoundControlInstruction::Stop},
        {"loop", AtsSoundControlInstruction::PlayLooping},
        {"play", AtsSoundControlInstruction::Play},
        {"continue", AtsSoundControlInstruction::Continue}};
    return Named(r, line, Messages::Text("scenario.what.sound_value"), text, names);
}

// Reads one of three shapes, told apart by the words: no words means a slot check made of fields
// only, `no-error` stands alone, and the others name a state followed by `never` or by bounds.
Expectation ParseExpectation(const Reader& r, const Statement& s) {
    Expectation e;
    e.Line = s.Line;
    // Built from the raw text, so a message about the expectation shows the line as the author
    // wrote it, without its comment.
    e.Text = "expect " + s.Rest;
    if (s.Words.empty()) {
        auto f = r.Fields(s, {"panel", "sound", "value", "at"});
        // Equal counts mean that both or neither were given, and a slot check needs exactly one.
        if (f.count("panel") == f.count("sound")) {
            r.Fail(s.Line, Messages::Text("scenario.expect_forms", {{"forms", ExpectForms()}}));
        }
        r.Require(s, f, {"value", "at"});
        e.Kind = ExpectationKind::Slot;
        e.Slot.Sound = f.count("sound") > 0;
        std::string index = e.Slot.Sound ? f["sound"] : f["panel"];
        e.Slot.Index = r.Integer(s.Line, e.Slot.Sound ? "sound" : "panel", index);
        if (e.Slot.Index < 0 || e.Slot.Index >= AtsHostArrayLength) {
            r.Fail(s.Line, Messages::Text("scenario.slot_range", {{"quoted", index}}));
        }
        // Only sound values have names; a panel value must be a whole number.
        e.Value = e.Slot.Sound ? SoundValue(r, s.Line, f["value"])
                               : r.Integer(s.Line, "value", f["value"]);
        e.At = r.Integer(s.Line, "at", f["at"], kTimes);
        return e;
    }
    std::string what = Lower(s.Words[0]);
    if (what == "no-error") {
        if (s.Words.size() != 1 || !s.Fields.empty()) {
            r.Fail(s.Line, Messages::Text("scenario.expect_forms", {{"forms", ExpectForms()}}));
        }
        e.Kind = ExpectationKind::NoError;
        return e;
    }
    if (what == "emergency-brake") {
        e.Kind = ExpectationKind::EmergencyBrake;
    } else if (what == "bell") {
        e.Kind = ExpectationKind::Bell;
    } else if (what == "red-lamp") {
        e.Kind = ExpectationKind::RedLamp;
    } else if (what == "stopped") {
        e.Kind = ExpectationKind::Stopped;
    } else {
        r.Fail(s.Line, Messages::Text("scenario.expect_forms_found",
                                      {{"forms", ExpectForms()}, {"quoted", s.Words[0]}}));
    }
    // At most one word may follow the state, and it must be `never`, which `stopped` does not
    // take.
    if (s.Words.size() > 2 || (s.Words.size() == 2 && (Lower(s.Words[1]) != "never" ||
                                                       e.Kind == ExpectationKind::Stopped))) {
        r.Fail(s.Line, Messages::Text("scenario.expect_forms", {{"forms", ExpectForms()}}));
    }
    e.Never = s.Words.size() == 2;
    auto f = r.Fields(s, {"from", "to", "before"});
    // `never` speaks of the whole run, so a bound beside it would contradict it.
    if (e.Never && !f.empty()) r.Fail(s.Line, Messages::Text("scenario.never_bounds"));
    if (f.count("from")) {
        e.HasFrom = true;
        e.From = r.Integer(s.Line, "from", f["from"], kTimes);
    }
    if (f.count("to")) {
        e.HasTo = true;
        e.To = r.Integer(s.Line, "to", f["to"], kTimes);
    }
    // Equal bounds are allowed and mean a single instant: from=5000 to=5000 passes, from=5000
    // to=4000 fails.
    if (e.HasFrom && e.HasTo && e.To < e.From) {
        r.Fail(s.Line,
               Messages::Text("scenario.to_before_from", {{"from", f["from"]}, {"to", f["to"]}}));
    }
    if (f.count("before")) {
        e.HasBefore = true;
        // Whether there is such a signal is known only when all lines are read, so
        // PlaceSignalsAndBeacons checks it.
        if (Lower(f["before"]) == "stop-signal") {
            e.BeforeStopSignal = true;
        } else {
            e.Before = r.Decimal(s.Line, "before", f["before"], kLocations);
        }
    }
    return e;
}

// What the statements build up while the lines are read, and what the checks across lines need.
struct PendingBeacon {
    ScenarioBeacon Beacon;
    // These flags record whether the line gave signal= and distance=. The stored value cannot
    // tell, because a given 0 looks the same as the initial 0, and only a missing value may be
    // filled in from a signal.
    bool HasSignal = false;
    bool HasDistance = false;
};

// Passed to each statement function and to the final checks. The Reader and the Scenario are held
// by reference and must outlive it, which Parse ensures by keeping them in one scope.
struct ParseState {
    const Reader& R;
    Scenario& S;
    // Keywords of the once-only statements given so far. Repeatable ones are not entered, so this
    // set cannot show whether one of those is missing.
    std::set<std::string> Seen;
    std::map<std::string, int> LineOf;  // the first line of each statement given
    // Kept apart from the Scenario until their missing values can be worked out from the signals.
    std::vector<PendingBeacon> Beacons;
};

void ParseTitle(ParseState& p, const Statement& s) {
    // No control character in the header or the chart: C0, DEL and C1 (U+0080 to U+009F, two
    // bytes in UTF-8) become blanks.
    const std::string& rest = s.Rest;
    std::string& title = p.S.Title;
    title.clear();
    for (size_t i = 0; i < rest.size(); ++i) {
        const auto c = static_cast<unsigned char>(rest[i]);
        // The length is tested before the next byte is read, so a title ending in 0xC2 does not
        // reach past its end. A pair such as 0xC2 0x85 becomes one blank, and the step below skips
        // its second byte.
        const bool c1 = c == 0xC2 && i + 1 < rest.size() &&
                        static_cast<unsigned char>(rest[i + 1]) <= 0x9F &&
                        static_cast<unsigned char>(rest[i + 1]) >= 0x80;
        if (c < 0x20 || c == 0x7F || c1) {
            title += ' ';
            i += c1 ? 1 : 0;
        } else {
            title += rest[i];
        }
    }
}

void ParseVehicle(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    r.NoWords(s);
    auto f = r.Fields(s, {"brake-notches", "power-notches", "ats-notch", "b67-notch", "cars"});
    // The checks of rates and handles measure against these values, so none of the five has a
    // default to fall back on.
    r.Require(s, f, {"brake-notches", "power-notches", "ats-notch", "b67-notch", "cars"});
    AtsVehicleSpec& v = p.S.Vehicle;
    v.BrakeNotches = r.Integer(s.Line, "brake-notches", f["brake-notches"], kNotchCounts);
    v.PowerNotches = r.Integer(s.Line, "power-notches", f["power-notches"], kNotchCounts);
    v.AtsNotch = r.Integer(s.Line, "ats-notch", f["ats-notch"], kNotches);
    v.B67Notch = r.Integer(s.Line, "b67-notch", f["b67-notch"], kNotches);
    v.Cars = r.Integer(s.Line, "cars", f["cars"], kCars);
    if (v.BrakeNotches < 1 || v.PowerNotches < 1) {
        r.Fail(s.Line, Messages::Text("scenario.notch_counts"));
    }
}

// power-acceleration and brake-deceleration: one rate per notch.
void ParseNotchRates(ParseState& p, const Statement& s) {
    // A token with '=' would sit in Fields and drop out of the rates unnoticed, so it is refused.
    if (!s.Fields.empty())
        p.R.Fail(s.Line, Messages::Text("scenario.numbers_after", {{"keyword", s.Keyword}}));
    if (s.Words.empty())
        p.R.Fail(s.Line, Messages::Text("scenario.one_per_notch", {{"keyword", s.Keyword}}));
    auto& values =
        s.Keyword == "power-acceleration" ? p.S.PowerAcceleration : p.S.BrakeDeceleration;
    // Appended in notch order, the first being notch 1. CheckVehicle compares the count with the
    // vehicle's notches later, because the vehicle line may come after this one.
    for (const std::string& w : s.Words)
        values.push_back(p.R.Decimal(s.Line, s.Keyword, w, kRates));
}

// emergency-deceleration and coasting-deceleration: one rate.
void ParseOneRate(ParseState& p, const Statement& s) {
    // Exactly one word and no field, so `coasting-deceleration 0.3 0.4` fails.
    if (s.Words.size() != 1 || !s.Fields.empty()) {
        p.R.Fail(s.Line, Messages::Text("scenario.one_number", {{"keyword", s.Keyword}}));
    }
    (s.Keyword == "emergency-deceleration" ? p.S.EmergencyDeceleration : p.S.CoastingDeceleration) =
        p.R.Decimal(s.Line, s.Keyword, s.Words[0], kRates);
}

void ParseStart(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    r.NoWords(s);
    // All fields are optional; one left out keeps the default set in Scenario, such as the step of
    // 20 ms.
    auto f = r.Fields(s, {"location", "speed", "time", "handle", "step"});
    if (f.count("location"))
        p.S.StartLocation = r.Decimal(s.Line, "location", f["location"], kLocations);
    if (f.count("speed")) p.S.StartSpeed = r.Decimal(s.Line, "speed", f["speed"], kSpeeds);
    if (f.count("time")) p.S.StartTime = r.Integer(s.Line, "time", f["time"], kTimes);
    if (f.count("handle")) {
        p.S.InitialHandlePosition =
            Named(r, s.Line, Messages::Text("scenario.what.handle"), f["handle"], kHandleNames);
    }
    if (f.count("step")) p.S.Step = r.Integer(s.Line, "step", f["step"], kSteps);
}

void ParseHandles(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    r.NoWords(s);
    auto f = r.Fields(s, {"brake", "power", "reverser"});
    // This may store the emergency marker, so StartBrake is not a usable notch until
    // CheckHandlesAndEnd has run. The limits of both notches are checked there too.
    if (f.count("brake")) p.S.StartBrake = BrakeValue(r, s.Line, f["brake"]);
    if (f.count("power"))
        p.S.StartPower = r.Integer(s.Line, Messages::Text("scenario.what.power_notch"), f["power"]);
    if (f.count("reverser")) {
        p.S.StartReverser = Named(r, s.Line, Messages::Text("scenario.what.reverser"),
                                  f["reverser"], kReverserNames);
    }
}

void ParseEnd(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    auto f = r.Fields(s, {"time", "after", "limit"});
    // `end stopped` takes after= and limit=, the other form time= alone. Without limit= the
    // default EndTime of 600000 ms stays in force as the limit.
    if (s.Words.size() == 1 && Lower(s.Words[0]) == "stopped") {
        if (f.count("time")) r.Fail(s.Line, Messages::Text("scenario.end_stopped_fields"));
        p.S.EndWhenStopped = true;
        if (f.count("after")) p.S.EndAfterStop = r.Integer(s.Line, "after", f["after"], kTimes);
        if (f.count("limit")) p.S.EndTime = r.Integer(s.Line, "limit", f["limit"], kTimes);
    } else if (s.Words.empty() && f.count("time") && f.size() == 1) {
        p.S.EndTime = r.Integer(s.Line, "time", f["time"], kTimes);
    } else {
        r.Fail(s.Line, Messages::Text("scenario.end_forms"));
    }
    // CheckHandlesAndEnd looks here for the line to name when the end does not come after the
    // start.
    p.LineOf["end-time"] = s.Line;
}

void ParseFile(ParseState& p, const Statement& s) {
    if (s.Words.size() != 1 && !(s.Words.size() == 3 && Lower(s.Words[1]) == "as")) {
        p.R.Fail(s.Line, Messages::Text("scenario.file_forms"));
    }
    ScenarioFile file;
    file.Path = s.Words[0];
    size_t cut = file.Path.find_last_of("/\\");
    // Without `as` the name is the last part of the path, cut at either separator: "cfg\a.txt"
    // gives "a.txt". A path ending in a separator gives an empty name, which VehicleName refuses.
    file.Name = s.Words.size() == 3
                    ? s.Words[2]
                    : (cut == std::string::npos ? file.Path : file.Path.substr(cut + 1));
    file.Name = VehicleName(p.R, s.Line, file.Name);
    file.Line = s.Line;
    for (const ScenarioFile& other : p.S.Files) {
        // Compared without regard to case, because on a case-insensitive file system Table.txt and
        // table.txt are one file and the second would replace the first.
        if (Lower(other.Name) == Lower(file.Name)) {
            p.R.Fail(s.Line,
                     Messages::Text("scenario.file_twice",
                                    {{"name", file.Name}, {"first", std::to_string(other.Line)}}));
        }
    }
    p.S.Files.push_back(file);
}

void ParseSignal(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    r.NoWords(s);
    auto f = r.Fields(s, {"at", "aspect"});
    r.Require(s, f, {"at", "aspect"});
    // Stored in file order here; sorting waits until all signals are read.
    p.S.Signals.push_back({r.Decimal(s.Line, "at", f["at"], kLocations),
                           r.Integer(s.Line, "aspect", f["aspect"]), s.Line});
}

void ParseBeacon(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    r.NoWords(s);
    auto f = r.Fields(s, {"at", "type", "signal", "distance", "optional"});
    r.Require(s, f, {"at", "type"});
    PendingBeacon b;
    b.Beacon.Line = s.Line;
    b.Beacon.Location = r.Decimal(s.Line, "at", f["at"], kLocations);
    b.Beacon.Data.Type = r.Integer(s.Line, "type", f["type"]);
    b.HasSignal = f.count("signal") > 0;
    b.HasDistance = f.count("distance") > 0;
    if (b.HasSignal) b.Beacon.Data.Signal = r.Integer(s.Line, "signal", f["signal"]);
    if (b.HasDistance) {
        b.Beacon.Data.Distance =
            static_cast<float>(r.Decimal(s.Line, "distance", f["distance"], kLocations));
    }
    if (f.count("optional")) b.Beacon.Data.Optional = r.Integer(s.Line, "optional", f["optional"]);
    p.Beacons.push_back(b);
}

// The driver's action of an `at` line: its kind and value from the words "ACTION VALUE".
void ParseAction(const Reader& r, const Statement& s, DriverAction& a) {
    // Both words are read without a test, so the caller must have checked that there are two.
    std::string action = Lower(s.Words[0]);
    const std::string& value = s.Words[1];
    if (action == "power") {
        a.Kind = DriverActionKind::Power;
        a.Value = r.Integer(s.Line, Messages::Text("scenario.what.power_notch"), value);
    } else if (action == "brake") {
        a.Kind = DriverActionKind::Brake;
        a.Value = BrakeValue(r, s.Line, value);
    } else if (action == "reverser") {
        a.Kind = DriverActionKind::Reverser;
        a.Value = Named(r, s.Line, Messages::Text("scenario.what.reverser"), value, kReverserNames);
    } else if (action == "press" || action == "release") {
        a.Kind = action == "press" ? DriverActionKind::KeyDown : DriverActionKind::KeyUp;
        a.Value = KeyIndex(r, s.Line, value);
    } else if (action == "horn") {
        a.Kind = DriverActionKind::Horn;
        a.Value = Named(r, s.Line, Messages::Text("scenario.what.horn"), value, kHornNames);
    } else if (action == "door" && (Lower(value) == "open" || Lower(value) == "close")) {
        // Any value other than these two does not get here but ends in the error that lists the
        // actions. Door actions leave Value at 0.
        a.Kind = Lower(value) == "open" ? DriverActionKind::DoorOpen : DriverActionKind::DoorClose;
    } else {
        std::string forms = Join(
            {"power", "brake", "reverser", "press", "release", "horn", "door open|close"}, false);
        r.Fail(s.Line, Messages::Text("scenario.action",
                                      {{"forms", forms}, {"quoted", s.Words[0] + " " + value}}));
    }
}

void ParseAt(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    auto f = r.Fields(s, {"time", "location"});
    // An action hangs on a time or on a location, so both together are refused as well as neither.
    if (f.size() != 1) r.Fail(s.Line, Messages::Text("scenario.at_forms"));
    DriverAction a;
    a.Line = s.Line;
    a.AtLocation = f.count("location") > 0;
    a.At = a.AtLocation ? r.Decimal(s.Line, "location", f["location"], kLocations)
                        : r.Integer(s.Line, "time", f["time"], kTimes);
    if (s.Words.size() != 2) {
        std::string forms = Join({"power N", "brake N", "reverser R", "press KEY", "release KEY",
                                  "horn H", "door open|close"},
                                 false);
        r.Fail(s.Line, Messages::Text("scenario.action_value", {{"forms", forms}}));
    }
    ParseAction(r, s, a);
    p.S.Actions.push_back(a);
}

void ParseHold(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    r.NoWords(s);
    auto f = r.Fields(s, {"panel", "value"});
    r.Require(s, f, {"panel", "value"});
    HeldPanelSlot slot{r.Integer(s.Line, "panel", f["panel"]),
                       r.Integer(s.Line, "value", f["value"]), s.Line};
    // Integer accepts any int32 here, so the slot range has to be checked separately.
    if (slot.Index < 0 || slot.Index >= AtsHostArrayLength) {
        r.Fail(s.Line, Messages::Text("scenario.panel_range", {{"quoted", f["panel"]}}));
    }
    p.S.HeldPanel.push_back(slot);
}

void ParseWatch(ParseState& p, const Statement& s) {
    const Reader& r = p.R;
    r.NoWords(s);
    auto f = r.Fields(s, {"bell", "red-lamp"});
    if (f.count("bell")) {
        p.S.Bell = Slot(r, s.Line, "bell", f["bell"]);
        // Needed beside the slot itself, because `bell=sound:0` stores the same slot as the
        // default and could not be told from a script without the field.
        p.S.BellWatched = true;
    }
    if (f.count("red-lamp")) {
        p.S.RedLamp = Slot(r, s.Line, "red-lamp", f["red-lamp"]);
        p.S.RedLampWatched = true;
    }
}

void ParseExpect(ParseState& p, const Statement& s) {
    p.S.Expectations.push_back(ParseExpectation(p.R, s));
}

// Every statement keyword, in the order the error for an unknown one lists them, and whether a
// scenario may give it more than once.
struct StatementKind {
    const char* Keyword;
    bool Repeatable;
    void (*Parse)(ParseState&, const Statement&);
};
// Keywords must be in lower case, because Prepare lowers what it reads. The statements
// CheckVehicle demands must stay non-repeatable, since only those are recorded in Seen.
const StatementKind kStatementKinds[] = {
    {"title", false, ParseTitle},
    {"vehicle", false, ParseVehicle},
    {"power-acceleration", false, ParseNotchRates},
    {"brake-deceleration", false, ParseNotchRates},
    {"emergency-deceleration", false, ParseOneRate},
    {"coasting-deceleration", false, ParseOneRate},
    {"start", false, ParseStart},
    {"handles", false, ParseHandles},
    {"end", false, ParseEnd},
    {"file", true, ParseFile},
    {"signal", true, ParseSignal},
    {"beacon", true, ParseBeacon},
    {"at", true, ParseAt},
    {"hold", true, ParseHold},
    {"watch", false, ParseWatch},
    {"expect", true, ParseExpect},
};

const StatementKind* KindOf(const std::string& keyword) {
    for (const StatementKind& kind : kStatementKinds) {
        if (keyword == kind.Keyword) return &kind;
    }
    return nullptr;
}

void ParseStatement(ParseState& p, const Statement& s) {
    const StatementKind* kind = KindOf(s.Keyword);
    if (kind == nullptr) {
        std::vector<std::string> all;
        for (const StatementKind& k : kStatementKinds) all.push_back(k.Keyword);
        p.R.Fail(s.Line, Messages::Text("scenario.statement",
                                        {{"forms", Join(all, false)}, {"quoted", s.Keyword}}));
    }
    // The insert runs only for once-only statements, so its failure means the keyword was given
    // before. LineOf is written after this test and therefore still holds the first line.
    if (!kind->Repeatable && !p.Seen.insert(s.Keyword).second) {
        p.R.Fail(s.Line, Messages::Text("scenario.statement_once",
                                        {{"keyword", s.Keyword},
                                         {"first", std::to_string(p.LineOf[s.Keyword])}}));
    }
    // emplace leaves an existing entry alone, so a repeatable statement keeps the line where it
    // first appeared.
    p.LineOf.emplace(s.Keyword, s.Line);
    kind->Parse(p, s);
}

// The text's lines, split at LF, CR LF or a lone CR.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Blank lines are kept as empty entries so that positions match the line numbers in
        // errors: "a", CR LF, LF, "b" gives "a", "" and "b".
        if (c == '\n' || c == '\r') {
            lines.push_back(current);
            current.clear();
            // Without this skip each CR LF would count as two line ends and the line numbers in
            // errors would drift.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    // Text after the last line end still counts as a line, while a final line end adds no empty
    // one.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// The vehicle's lines are all there and give one rate per notch.
void CheckVehicle(ParseState& p) {
    const Reader& r = p.R;
    const Scenario& scenario = p.S;
    // An absent line has no number, so the error names only the source. `coasting-deceleration` is
    // not demanded and leaves a rate of 0 when it is left out.
    auto missing = [&](const char* key, const char* keyword) {
        if (!p.Seen.count(keyword)) r.FailWhole(Messages::Text(key, {{"keyword", keyword}}));
    };
    missing("scenario.missing_line", "vehicle");
    const AtsVehicleSpec& v = scenario.Vehicle;
    missing("scenario.missing_line", "power-acceleration");
    missing("scenario.missing_line", "brake-deceleration");
    missing("scenario.missing_line_an", "emergency-deceleration");
    // Both rate lines are known to be there by now, so LineOf holds their numbers. With
    // power-notches=5, four rates are refused as well as six.
    if (static_cast<int32_t>(scenario.PowerAcceleration.size()) != v.PowerNotches) {
        r.Fail(p.LineOf["power-acceleration"],
               Messages::Text("scenario.power_rates",
                              {{"count", std::to_string(v.PowerNotches)},
                               {"found", std::to_string(scenario.PowerAcceleration.size())}}));
    }
    if (static_cast<int32_t>(scenario.BrakeDeceleration.size()) != v.BrakeNotches) {
        r.Fail(p.LineOf["brake-deceleration"],
               Messages::Text("scenario.brake_rates",
                              {{"count", std::to_string(v.BrakeNotches)},
                               {"found", std::to_string(scenario.BrakeDeceleration.size())}}));
    }
}

// Every handle position lies within the vehicle's notches ('emergency' becomes its notch), and
// the end comes after the start.
void CheckHandlesAndEnd(ParseState& p) {
    const Reader& r = p.R;
    Scenario& scenario = p.S;
    const AtsVehicleSpec& v = scenario.Vehicle;
    // Takes the notch by reference to replace the marker in the scenario itself. That has to come
    // before the range test, which would refuse the marker as negative. With 8 brake notches
    // "emergency" becomes 9, and 0 to 9 are accepted.
    auto checkBrake = [&](int32_t& notch, int line) {
        if (notch == kEmergencyNotch) notch = v.BrakeNotches + 1;
        if (notch < 0 || notch > v.BrakeNotches + 1) {
            r.Fail(line, Messages::Text("scenario.brake_notch_range",
                                        {{"high", std::to_string(v.BrakeNotches + 1)},
                                         {"found", std::to_string(notch)}}));
        }
    };
    auto checkPower = [&](int32_t notch, int line) {
        if (notch < 0 || notch > v.PowerNotches) {
            r.Fail(line, Messages::Text("scenario.power_notch_range",
                                        {{"high", std::to_string(v.PowerNotches)},
                                         {"found", std::to_string(notch)}}));
        }
    };
    checkBrake(scenario.StartBrake, p.LineOf["handles"]);
    checkPower(scenario.StartPower, p.LineOf["handles"]);
    for (DriverAction& a : scenario.Actions) {
        if (a.Kind == DriverActionKind::Brake) checkBrake(a.Value, a.Line);
        if (a.Kind == DriverActionKind::Power) checkPower(a.Value, a.Line);
    }
    // Equal times fail too. Without an `end` line EndTime is 600000, so the test can fail only if
    // `start` gave a time at least that late, and then that line is named.
    if (scenario.EndTime <= scenario.StartTime) {
        r.Fail(p.LineOf.count("end-time") ? p.LineOf["end-time"] : p.LineOf["start"],
               Messages::Text("scenario.end_after_start",
                              {{"start", std::to_string(scenario.StartTime)}}));
    }
}

// Signals and beacons in rising location; a beacon without signal= or distance= takes them from
// the next signal at or ahead of it.
void PlaceSignalsAndBeacons(ParseState& p) {
    const Reader& r = p.R;
    Scenario& scenario = p.S;
    // The search for a beacon's signal below takes the first match, which is the nearest one ahead
    // only if locations rise. The stable sort keeps file order among signals at the same place.
    std::stable_sort(
        scenario.Signals.begin(), scenario.Signals.end(),
        [](const ScenarioSignal& a, const ScenarioSignal& b) { return a.Location < b.Location; });
    // Asked only now because the answer depends on the start location as well as on the signals,
    // and either may come after the `expect` line.
    const bool stopSignal = scenario.StopSignalAhead().has_value();
    for (const Expectation& e : scenario.Expectations) {
        if (e.BeforeStopSignal && !stopSignal) {
            r.Fail(e.Line, Messages::Text("scenario.stop_signal"));
        }
    }
    for (PendingBeacon& b : p.Beacons) {
        // A beacon that gives both values needs no signal ahead of it.
        if (!b.HasSignal || !b.HasDistance) {
            auto next = std::find_if(
                scenario.Signals.begin(), scenario.Signals.end(),
                [&](const ScenarioSignal& s) { return s.Location >= b.Beacon.Location; });
            if (next == scenario.Signals.end()) {
                r.Fail(b.Beacon.Line, Messages::Text("scenario.beacon_signal"));
            }
            // Only what the line left out is filled in. With a signal at 500 m showing 0, a beacon
            // at 450 m that gives neither gets Signal 0 and Distance 50; one at 500 m gets
            // Distance 0.
            if (!b.HasSignal) b.Beacon.Data.Signal = next->Aspect;
            if (!b.HasDistance)
                b.Beacon.Data.Distance = static_cast<float>(next->Location - b.Beacon.Location);
        }
        scenario.Beacons.push_back(b.Beacon);
    }
    std::stable_sort(
        scenario.Beacons.begin(), scenario.Beacons.end(),
        [](const ScenarioBeacon& a, const ScenarioBeacon& b) { return a.Location < b.Location; });
}

}  // namespace

// Works on text already in memory. `sourceName` serves for messages and is kept in the result; it
// is not opened as a file.
Scenario ScenarioParser::Parse(const std::string& text, const std::string& sourceName) {
    Reader r(sourceName);
    Scenario scenario;
    scenario.SourceName = sourceName;
    ParseState state{r, scenario, {}, {}, {}};
    const std::vector<std::string> lines = Lines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        // Errors count lines from 1, while n counts from 0.
        std::optional<Statement> prepared = r.Prepare(lines[n], static_cast<int>(n + 1));
        if (prepared) ParseStatement(state, *prepared);
    }
    // The order matters: the handle checks use the notch counts, and only CheckVehicle makes sure
    // that the vehicle line was given.
    CheckVehicle(state);
    CheckHandlesAndEnd(state);
    PlaceSignalsAndBeacons(state);
    return scenario;
}

// Judges by the first line that holds a statement: true if its keyword is known, even if the rest
// of that line would be refused by Parse. Empty text, or text of comments alone, gives false.
bool ScenarioParser::StartsAsScenario(const std::string& text) {
    const Reader r("");
    for (const std::string& line : Lines(text)) {
        std::optional<Statement> prepared;
        try {
            // The empty source name and the fixed line number do not matter, as an error such as
            // an unclosed quote is caught here and turned into false.
            prepared = r.Prepare(line, 1);
        } catch (const AtsError&) {
            return false;
        }
        if (prepared) return KindOf(prepared->Keyword) != nullptr;
    }
    return false;
}
