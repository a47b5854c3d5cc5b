/*
 * Builds the XML text of a finished suite's report by joining strings; it writes no file and keeps
 * nothing between calls. Write counts the failures, opens the two outer elements with the same
 * totals, adds one TestCase block per result and closes with the suite's own lines. Values from
 * the suite and its results reach the text through Attribute or Element, which both call Escaped,
 * so new output should take the same way.
 */
#include "host/suite/junit_report.h"

#include "host/text/number_text.h"
#include "host/text/visible_text.h"

namespace {

// The leading blank lets calls be chained straight after an element's name. `name` goes in as it
// is, so it must be a literal that is a valid XML name; only `value` is escaped.
std::string Attribute(const char* name, std::string_view value) {
    return std::string(" ") + name + "=\"" + JUnitReport::Escaped(value, true) + "\"";
}

std::string Count(const char* name, size_t value) {
    return Attribute(name, std::to_string(value));
}

// The file name of `path`, and the folder before it ("." for none), either separator.
std::string FileName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
std::string Folder(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    // "scenarios/a.txt" gives "scenarios"; "a.txt" and "/a.txt" both give ".", so a classname is
    // not left empty for them.
    return cut == std::string::npos || cut == 0 ? "." : path.substr(0, cut);
}

std::string Element(const char* name, const std::string& text, const char* indent) {
    return std::string(indent) + "<" + name + ">" + JUnitReport::Escaped(text, false) + "</" +
           name + ">\n";
}

std::string TestCase(const SuiteResult& r) {
    std::string out = "    <testcase" + Attribute("name", FileName(r.Path)) +
                      Attribute("classname", Folder(r.Path)) +
                      Attribute("time", NumberText::Fixed(r.Seconds, 3)) +
                      Attribute("file", r.Path) + ">\n";
    if (!r.Passed()) {
        std::string all;
        for (const std::string& reason : r.Reasons) all += reason + "\n";
        // The conditional makes a temporary std::string, which lives until the end of the whole
        // statement, so the view passed to Attribute stays valid.
        out += "      <failure" + Attribute("message", r.Reasons.empty() ? "" : r.Reasons[0]) +
               Attribute("type", r.Kind()) + ">" + JUnitReport::Escaped(all, false) +
               "</failure>\n";
    }
    // Written even when empty, unlike system-err.
    out += Element("system-out", r.Output, "      ");
    if (!r.Errors.empty()) out += Element("system-err", r.Errors, "      ");
    return out + "    </testcase>\n";
}

// A character reference for what an attribute's value would lose (XML folds line breaks and
// tabs in attributes to blanks), the entity of a markup character, else nothing.
const char* Reference(char c, bool attribute) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            // Escaped in text too, because "]]>" may not stand in character data.
            return "&gt;";
        case '"':
            return attribute ? "&quot;" : nullptr;
        case '\n':
            return attribute ? "&#10;" : nullptr;
        case '\t':
            return attribute ? "&#9;" : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

std::string JUnitReport::Escaped(std::string_view text, bool attribute) {
    // Line breaks as LF (a CR is a control character, shown as its code), then what XML 1.0
    // cannot hold shown as the terminal shows it.
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    // This must come before the escaping below: the codes it puts in, such as <U+001B>, bring
    // angle brackets of their own, which would otherwise end up as markup.
    const std::string visible = VisibleText::Lines(lines);
    std::string out;
    out.reserve(visible.size() + visible.size() / 8);
    for (size_t i = 0; i < visible.size(); ++i) {
        // U+FFFE and U+FFFF (EF BF BE, EF BF BF) are no XML characters.
        if (visible.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < visible.size() &&
            (visible[i + 2] == '\xBE' || visible[i + 2] == '\xBF')) {
            out += visible[i + 2] == '\xBE' ? "&lt;U+FFFE&gt;" : "&lt;U+FFFF&gt;";
            // Two bytes here and one from the loop's ++i pass the three-byte sequence.
            i += 2;
            continue;
        }
        if (const char* reference = Reference(visible[i], attribute)) {
            out += reference;
        } else {
            out += visible[i];
        }
    }
    return out;
}

std::string JUnitReport::Write(const Suite& suite) {
    size_t failures = 0;
    for (const SuiteResult& r : suite.Results) failures += r.Passed() ? 0 : 1;
    // One string serves both outer elements, since the report holds a single testsuite. Each
    // result that did not pass counts as a failure, crashes included; its type attribute tells the
    // kinds apart, so errors stays 0.
    const std::string counts = Count("tests", suite.Results.size()) + Count("failures", failures) +
                               Count("errors", 0) + Count("skipped", 0) +
                               Attribute("time", NumberText::Fixed(suite.Seconds, 3)) +
                               Attribute("timestamp", suite.Timestamp);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuites" + Attribute("name", "atshost test " + FileName(suite.Plugin)) + counts +
           ">\n";
    out += "  <testsuite" + Attribute("name", FileName(suite.Plugin)) + counts +
           Attribute("file", suite.Plugin) + ">\n";
    out += "    <properties>\n      <property" + Attribute("name", "plugin") +
           Attribute("value", suite.Plugin) + "/>\n    </properties>\n";
    for (const SuiteResult& r : suite.Results) out += TestCase(r);
    out += Element("system-out", suite.Lines, "    ");
    return out + "  </testsuite>\n</testsuites>\n";
}
