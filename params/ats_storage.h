// AtsStorage: reads a text file of the plug-in's as one UTF-8 string.
//
// Relative paths are resolved against the plug-in library's own directory, never the host's
// working directory. An optional first line marks the file as one of the host simulator's data
// files ("BveTs ... 2.00:shift_jis"); it may name the character set of the rest of the file and is
// left out of the result. A byte order mark outranks any named set. Bytes that are not valid in
// the set in use become U+FFFD.
//
// Stateless; host thread, within the call that needs the file. The file is read whole and closed
// before ReadText returns.
#pragma once

#include <string>

#include "params/ats_numbered_text.h"

class AtsStorage {
  public:
    // The file's text, header line removed, line breaks as in the file.
    // Throws AtsInputError for a path holding a character paths may not hold (before touching
    // any file), for an unrecognised, empty or malformed encoding name; AtsFileNotFoundError
    // ("AtsStorage: The file does not exist: " + resolved path) when no file is there; AtsIoError
    // when the OS refuses to open or read it.
    static std::string ReadText(const std::string& path);
    // The same text with the number its first line has in the file (2 when a header line was
    // removed), for parsers whose messages name lines. Throws as ReadText.
    static AtsNumberedText ReadNumberedText(const std::string& path);

    // `path` joined to the module directory unless it is rooted (first character `\` or `/`, or
    // a drive letter and `:`).
    static std::string ResolvePath(const std::string& path);

    AtsStorage() = delete;
};
