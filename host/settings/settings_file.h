// SettingsFile: a plug-in's settings file as `atshost check` reads it: decoded by the project's
// text reader (byte order mark, header line, named character set), then cut into lines with the
// plug-in's own line rules (a comment from the first `#`, `|` or `;`; in a `key = value` line the
// blanks of the key and those before the value dropped), each kept with its line number in the
// file, so that every finding names the line an editor shows.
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
};

class SettingsFile {
  public:
    // The file at `path`, named `name` in findings. Nothing when there is no file; `problem`
    // says why when the file is there but cannot be read or decoded.
    static std::optional<SettingsFile> Read(const std::string& path, const std::string& name,
                                            std::string& problem);

    const std::string& Name() const { return _name; }
    // Every line that holds something after the comment cut, in file order.
    const std::vector<SettingsLine>& Lines() const { return _lines; }

    // "NAME:LINE: " for a finding.
    std::string At(int line) const { return _name + ":" + std::to_string(line) + ": "; }

    static std::string Lower(std::string text);

    // A finding at `line` (0: the whole file), its text led by "NAME:LINE: ".
    SettingsFinding Finding(bool isError, int line, const std::string& text,
                            const std::string& subject = std::string()) const {
        return {isError, _name, line, (line > 0 ? At(line) : _name + ": ") + text, subject};
    }

  private:
    std::string _name;
    std::vector<SettingsLine> _lines;
};
