// AtsParser: cuts text into prepared lines and builds INI and table documents from them.
//
// Line preparation is one fixed rule set for every document kind: a comment starting at the first
// `#`, `|` or `;` is cut off; in a line holding `=`, every TAB and blank before the first `=` is
// removed and white space at the start of the value is dropped (the value keeps inner and trailing
// blanks); in any other line every TAB and blank is removed. Empty prepared lines are skipped.
//
// Stateless; any thread. Letter case is folded for A to Z only; other characters compare exactly.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

class AtsIni;
class AtsTable;

class AtsParser {
  public:
    // Maps a path to the file's text; every caller passes AtsStorage::ReadText.
    using ReadFunction = std::function<std::string(const std::string&)>;

    // Calls `parseLine` once per non-empty prepared line of `body`, in file order. Line breaks
    // are CR LF, LF and lone CR alike. The view passed is valid only during the call.
    template <class LineHandler>
    static void Parse(std::string_view body, LineHandler&& parseLine) {
        std::string prepared;
        size_t start = 0;
        const size_t size = body.size();
        while (start < size) {
            // The line ends at its first LF or CR, each found by memchr.
            const char* first = body.data() + start;
            const void* lf = std::memchr(first, '\n', size - start);
            size_t end = lf == nullptr
                             ? size
                             : static_cast<size_t>(static_cast<const char*>(lf) - body.data());
            const void* cr = std::memchr(first, '\r', end - start);
            if (cr != nullptr)
                end = static_cast<size_t>(static_cast<const char*>(cr) - body.data());
            Trim(body.substr(start, end - start), prepared);
            if (!prepared.empty()) parseLine(std::string_view(prepared));
            if (end < size && body[end] == '\r' && end + 1 < size && body[end + 1] == '\n') ++end;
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
