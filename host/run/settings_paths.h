// SettingsPaths: the values of a settings file that have the form of a path ("ats\pattern.csv",
// "..\共通\pattern.csv", "C:\x.csv"), found so that the vehicle folder's copy holds every file a
// setting names.
//
// The file is read as the plug-in reads it (a byte order mark decides UTF-8, UTF-16 or UTF-32; a
// header line may name the character set), except that a file in no Unicode form and named no
// character set, whose bytes are not UTF-8, is read as Shift_JIS: its author wrote it in that
// character set, and its names mean those characters (a trail byte of 表 or ソ is `\`, of ポ
// `|`, never a separator or a comment). Lines follow the plug-in's rules: a comment from the
// first `#`, `|` or `;`; the value is what follows the first `=`, without the blanks before it
// and after it, and without double quotes.
//
// Called by VehicleFolder while it plans the copy; pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SettingsPath {
    int Line = 0;         // in the file, as an editor counts
    std::string Value;    // UTF-8, as written (either separator)
    bool Rooted = false;  // starts with `\` or `/`, or a drive letter and `:`
};

class SettingsPaths {
  public:
    // Every value that holds `\` or `/` or is rooted, in file order. A file whose header names
    // a character set that is not known gives none.
    static std::vector<SettingsPath> Of(std::string_view bytes);

    SettingsPaths() = delete;
};
