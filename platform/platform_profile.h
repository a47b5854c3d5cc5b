// The file functions of the notch indicator: its own module's file name, an existence test and the
// INI profile reader and writer. Paths, sections, keys and values are UTF-8.
//
// On Windows these forward to the wide-character functions GetModuleFileNameW,
// FindFirstFileW/FindClose, GetPrivateProfileIntW and WritePrivateProfileStringW, so a path
// outside the system's ANSI code page (a Japanese folder name on a Western-locale Windows) is
// found like any other; the file itself is read and written by those functions as the ANSI ones
// did (ASCII keys and numbers). Elsewhere they are a small implementation of the same behaviour
// on plain files, as far as the indicator uses it:
//
// - A profile file is lines ending in "\r\n", "\n" or "\r" (a UTF-8 byte order mark is skipped).
//   A line whose first non-blank character is '[' opens a section named by what lies before the
//   next ']'; a line holding '=' is a key (the text before the first '=') and its value (the text
//   after it); other lines are kept but mean nothing.
// - Section and key names match without regard to ASCII letter case and with surrounding blanks
//   ignored, on both sides. Only the first section of a name is searched, and in it the first key.
// - Values lose their surrounding blanks and one pair of enclosing quotes (' or ").
// - A write creates the file and the section when missing (the section is appended at the end of
//   the file), replaces an existing key's value in place and keeps every other line byte for
//   byte; a new key goes after the last non-blank line of its section. New lines end as the
//   file's first line does ("\r\n" in a new file).
//
// Every string argument must be a terminated string, never null (the Windows functions give null
// meanings of their own, such as deleting a key, which nothing here uses).
//
// Any thread; every call opens, works and closes within itself. Callers that write the same file
// from several threads at once must order the calls themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class PlatformProfile {
  public:
    // The full path of the module that `module` identifies, however long; empty when no module
    // is found. On Windows `module` is the module's handle; elsewhere it is any address inside
    // the module.
    static std::string ModuleFileName(const void* module);

    // True when a file-system entry (file or folder) exists at `path`.
    static bool EntryExists(const char* path);

    // The integer value of `key` in `section` of the profile file at `path`, or `defaultValue`
    // when the file, the section or the key is missing or the value is empty. The value is read
    // as the Windows reader reads it: leading blanks skipped, one optional sign, then digits in
    // base 10, or in base 16, 8 or 2 after "0x", "0o" or "0b"; reading stops at the first other
    // character (no digit at all gives 0); only the first 29 characters of the value count, and
    // the result wraps around to 32 bits.
    static int32_t ReadInt(const char* section, const char* key, int32_t defaultValue,
                           const char* path);

    // The integer that ReadInt gives for a value text as the reader found it in the file (blanks
    // around it and enclosing quotes already gone): the same rule, in one place, for the POSIX
    // reader and for the checks that tell an author what the platform will read.
    static int32_t IntegerOf(const std::string& value, int32_t defaultValue);

    // Sets `key` in `section` of the profile file at `path` to the string `value`. Returns false
    // when the file cannot be read or written (for instance in a folder that does not exist).
    static bool WriteString(const char* section, const char* key, const char* value,
                            const char* path);

    PlatformProfile() = delete;
};
