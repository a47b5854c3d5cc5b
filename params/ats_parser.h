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

class AtsIni;
class AtsTable;

class AtsParser {
  public:
    // Maps a path to the file's text; every caller passes AtsStorage::ReadText.
    using ReadFunction = std::function<std::string(const std::string&)>;

    // Calls `parseLine` once per non-empty prepared line of `body`, in file order. Line breaks
    // are CR LF, LF and lone CR alike. The view passed is valid only during the call. A handler
    // that also takes a uint32_t is given the line's number in the file, counted from
    // `firstLineNumber` (the number of the body's first line: 2 when a header line was dropped).
    template <class LineHandler>
    static void Parse(std::string_view body, LineHandler&& parseLine,
                      uint32_t firstLineNumber = 1) {
        std::string prepared;
        const char* const data = body.data();
        const size_t size = body.size();
        uint32_t lineNumber = firstLineNumber;
        for (size_t start = 0; start < size; ++lineNumber) {
            // One scan finds the line's end, at its first CR or LF, whichever comes first, so
            // every byte is looked at once whatever the line breaks are.
            size_t end = start;
            while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
            Trim(body.substr(start, end - start), prepared);
            if (!prepared.empty()) {
                if constexpr (std::is_invocable_v<LineHandler&, std::string_view, uint32_t>) {
                    parseLine(std::string_view(prepared), lineNumber);
                } else {
                    parseLine(std::string_view(prepared));
                }
            }
            if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n') ++end;
            start = end + 1;
        }
    }

    // The INI document in the file at `path`, read by `readFunction`; its Path is `path`.
    static AtsIni ParseIni(const std::string& path, const ReadFunction& readFunction);
    // The INI document in `body`; `path` names it in messages.
    static AtsIni ParseIni(std::string_view body, const std::string& path = std::string());

    // The table document in the file at `path`, read by `readFunction`.
    static AtsTable ParseTable(const std::string& path, const ReadFunction& readFunction);
    // The table document in `body`; `path` names it in messages.
    static AtsTable ParseTable(std::string_view body, const std::string& path = std::string());

    // `text` with A to Z lower-cased; every other character unchanged.
    static std::string ToLower(std::string_view text);

    AtsParser() = delete;

  private:
    // The prepared form of one line (without its line break) into `prepared`; may be empty.
    static void Trim(std::string_view line, std::string& prepared);
};
