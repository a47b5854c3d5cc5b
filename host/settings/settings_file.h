// SettingsFile: a plug-in's settings file as `atshost check` reads it: decoded by the project's
// text reader (byte order mark, header line, named character set), then cut into lines with the
// plug-in's own line rules (a comment from the first `#`, `|` or `;`; in a `key = value` line the
// blanks of the key and those before the value dropped), each kept with its line number in the
// file, so that every finding names the line an editor shows.
//
// A file that is not valid UTF-8 and names no character set (Japanese editors save Shift_JIS) is
// shown in its real characters, decoded as Shift_JIS, and every line remembers whether such bytes
// stand in what the plug-in reads or only in a comment, and what a UTF-8 reader makes of it.
//
// Read once per check, on the host thread; plain data afterwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct SettingsLine {
    int Number = 0;
    std::string Raw;  // the line as in the file, without its line break
    bool IsSection = false;
    std::string Section;  // IsSection: the name between the brackets, blanks removed
    bool HasEquals = false;
    std::string Key;       // as written, blanks removed
    std::string Value;     // blanks before it removed, trailing blanks removed
    std::string Prepared;  // the line after the comment cut and the blank rules
    // Shift_JIS bytes (in a file read as UTF-8) before the comment, where the plug-in reads them.
    bool NotUtf8 = false;
    std::string Utf8ReaderSees;  // NotUtf8: Prepared as a UTF-8 reader makes it, '?' per bad byte
    std::string CutAt;  // NotUtf8: the character whose second byte '|' ends the line for it
};

// One fault a check found in a settings file. `Text` names file and line, the cause and what to
// do; `Subject` is a word that a message of the plug-in about the same fault would hold (a quoted
// key, a path), for telling the two apart from other faults.
struct SettingsFinding {
    bool IsError = true;
    std::string File;
    int Line = 0;  // 0: the file as a whole
    std::string Text;
    std::string Subject;
    bool IsNote = false;  // neither error nor warning: worth knowing, changes nothing
};

// Why a settings file that is there cannot be read: the line at fault (0: the file as a whole)
// and the cause with what to do, without the file's name.
struct SettingsProblem {
    int Line = 0;
    std::string Text;
};

class SettingsFile {
  public:
    // The file at `path`, named `name` in findings. Nothing when there is no file; `problem`
    // says why when the file is there but cannot be read or decoded (a header line naming no
    // character set the reader knows: line 1, in the author's language).
    // `utf8Reader`: the plug-in reads the file as the project's text reader does (UTF-8 unless a
    // mark or header says otherwise); false for files the platform's ANSI functions read, for
    // which Shift_JIS is right and a header line naming an unknown set is no fault (those
    // functions know no header line: it is read as a line like any other).
    static std::optional<SettingsFile> Read(const std::string& path, const std::string& name,
                                            SettingsProblem& problem, bool utf8Reader = true);

    // "NAME:LINE: " before a finding's text, or "NAME: " for the file as a whole (line 0).
    static std::string Position(const std::string& name, int line) {
        return line > 0 ? name + ":" + std::to_string(line) + ": " : name + ": ";
    }

    const std::string& Name() const { return _name; }
    // Every line that holds something after the comment cut, in file order.
    const std::vector<SettingsLine>& Lines() const { return _lines; }

    // "NAME:LINE: " for a finding.
    std::string At(int line) const { return Position(_name, line); }

    static std::string Lower(std::string text);

    // The file's bytes are Shift_JIS, not UTF-8, and nothing names their character set, so a
    // UTF-8 reader misreads them (Lines() shows them decoded).
    bool ShiftJisRead() const { return _shiftJis; }
    // The first line was a header line (so the fix is to name the set there).
    bool HasHeaderLine() const { return _headerLine; }
    // Whether the file begins with a byte order mark (which the ANSI profile functions of Windows
    // do not skip).
    bool HasByteOrderMark() const { return _byteOrderMark; }
    // ShiftJisRead: the lines whose Shift_JIS bytes stand only in comments.
    const std::vector<int>& ShiftJisCommentLines() const { return _shiftJisComments; }

    // ShiftJisRead, for a line with NotUtf8: the error that says what `reader` (the plug-in's
    // name) reads there instead, and the two fixes (`header`: a header line naming Shift_JIS).
    SettingsFinding EncodingError(const SettingsLine& line, const std::string& reader,
                                  const std::string& header) const;
    // ShiftJisRead with Shift_JIS only in comments: the note that says so and how to be safe.
    std::optional<SettingsFinding> EncodingNote(const std::string& reader,
                                                const std::string& header) const;

    // A finding at `line` (0: the whole file), its text led by "NAME:LINE: ".
    SettingsFinding Finding(bool isError, int line, const std::string& text,
                            const std::string& subject = std::string()) const {
        return {isError, _name, line, Position(_name, line) + text, subject};
    }

  private:
    std::string EncodingFix(const std::string& header) const;

    std::string _name;
    std::vector<SettingsLine> _lines;
    bool _shiftJis = false;
    bool _headerLine = false;
    bool _byteOrderMark = false;
    std::vector<int> _shiftJisComments;
};
