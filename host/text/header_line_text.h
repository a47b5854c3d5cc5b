// HeaderLineText: what atshost says about a file whose header line (its first line, marking it as
// one of the simulator's data files) names no character set the reader knows, or names it after
// a comma: the line as the author's editor shows it, and the fix, in the author's language.
//
// Used by ScenarioSource for scenario files and by SettingsFile for the plug-ins' settings files,
// when AtsTextDecoder refuses the header. Pure functions on the bytes given; any thread.
#pragma once

#include <string>

class HeaderLineText {
  public:
    // The first line of `bytes` as characters: in the form a byte order mark names, else as
    // UTF-8 or, where it is none, Shift_JIS; control characters shown as codes (VisibleText).
    static std::string FirstLine(const std::string& bytes);

    // "the header line '…' names no character set known here: write one such as shift_jis …",
    // without the file and line (the caller's "NAME:1: " goes before it).
    static std::string UnknownCharset(const std::string& bytes);

    HeaderLineText() = delete;
};
