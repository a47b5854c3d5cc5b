// AtsParser: cuts text into prepared lines and builds INI and table documents from them.
//
// Line preparation is one fixed rule set for every document kind: a comment starting at the first
// `#`, `|` or `;` is cut off; in a line holding `=`, every TAB and blank before the first `=` is
// removed and white space at the start of the value is dropped (the value keeps inner and trailing
// blanks); in any other line every TAB and blank is removed. Empty prepared lines are skipped.
//
// Stateless; any thread. Letter case is folded for A to Z only; other characters compare exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "params/ats_byte_words.h"
#include "params/ats_numbered_text.h"

class AtsIni;
class AtsTable;

class AtsParser {
  public:
    // Maps a path to the file's text; every caller passes AtsStorage::ReadNumberedText, so that
    // messages name lines as the file numbers them. A function returning a plain string numbers
    // from 1.
    using ReadFunction = std::function<AtsNumberedText(const std::string&)>;

    // Calls `parseLine` once per non-empty prepared line of `body`, in file order. Line breaks
    // are CR LF, LF and lone CR alike. The view passed is valid only during the call. A handler
    // that also takes a uint32_t is given the line's number in the file, counted from
    // `firstLineNumber` (the number of the body's first line: 2 when a header line was dropped).
    template <class LineHandler>
    static void Parse(std::string_view body, LineHandler&& parseLine,
                      uint32_t firstLineNumber = 1) {
        std::string prepared;
        ForEachLine(
            body,
            [&](std::string_view line, uint32_t lineNumber) {
                Trim(line, prepared);
                if (prepared.empty()) return;
                if constexpr (std::is_invocable_v<LineHandler&, std::string_view, uint32_t>) {
                    parseLine(std::string_view(prepared), lineNumber);
                } else {
                    parseLine(std::string_view(prepared));
                }
            },
            firstLineNumber);
    }

    // The INI document in the file at `path`, read by `readFunction`; its Path is `path`.
    static AtsIni ParseIni(const std::string& path, const ReadFunction& readFunction);
    // The INI document in `body`; `path` names it in messages, `firstLineNumber` is the number
    // of the body's first line in the file.
    static AtsIni ParseIni(std::string_view body, const std::string& path = std::string(),
                           uint32_t firstLineNumber = 1);

    // The table document in the file at `path`, read by `readFunction`.
    static AtsTable ParseTable(const std::string& path, const ReadFunction& readFunction);
    // The table document in `body`; `path` names it in messages, `firstLineNumber` is the number
    // of the body's first line in the file.
    static AtsTable ParseTable(std::string_view body, const std::string& path = std::string(),
                               uint32_t firstLineNumber = 1);

    // The section a prepared header line (one starting with `[`) opens: the line without any
    // `[` or `]`, lower-cased.
    static std::string SectionNameOf(std::string_view headerLine);

    // `text` with A to Z lower-cased; every other character unchanged.
    static std::string ToLower(std::string_view text);

    AtsParser() = delete;

  private:
    // Calls `handleLine` with every line of `body` as it stands (without its line break) and its
    // number, counted from `firstLineNumber`.
    template <class LineHandler>
    static void ForEachLine(std::string_view body, LineHandler&& handleLine,
                            uint32_t firstLineNumber) {
        const char* const data = body.data();
        const size_t size = body.size();
        uint32_t lineNumber = firstLineNumber;
        for (size_t start = 0; start < size; ++lineNumber) {
            size_t end = LineEnd(data, start, size);
            handleLine(body.substr(start, end - start), lineNumber);
            if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n') ++end;
            start = end + 1;
        }
    }

    // The prepared form of a key line straight from the line as it stands, as views into
    // `line`: `keyPart` from the key's first character up to the first `=` (the blanks and TABs
    // inside it still to be dropped, its letter case as written) and the value. False, with
    // nothing set, for a line whose prepared form is empty, holds no `=` or starts with `[`:
    // those go through Trim.
    static bool KeyLine(std::string_view line, std::string_view& keyPart, std::string_view& value);

    // The position of the first CR or LF at or after `start` in `data` (`size` bytes), or `size`.
    // One scan finds either, whichever comes first, so every byte is looked at once whatever the
    // line breaks are; eight bytes are tested at a time.
    static size_t LineEnd(const char* data, size_t start, size_t size) {
        return AtsByteWords::FirstOf<'\n', '\r'>(std::string_view(data, size), start);
    }

    // The prepared form of one line (without its line break) into `prepared`; may be empty.
    static void Trim(std::string_view line, std::string& prepared);
};
