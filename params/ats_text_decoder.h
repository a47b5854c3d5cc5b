// AtsTextDecoder: turns the bytes of a text file into its UTF-8 text, as every file of the
// plug-in is read: a byte order mark (UTF-8, UTF-16, UTF-32) decides the form and is dropped;
// otherwise an optional first line marks the file as one of the host simulator's data files
// ("BveTs ... 2.00:shift_jis") and may name its character set after a colon; that line is left
// out of the text. Without either, the bytes are UTF-8.
//
// AtsStorage::ReadText uses it for the plug-in's files; the command-line host uses it for
// scenarios and for checking settings files, without the plug-in's runtime. Stateless, any
// thread.
#pragma once

#include <string>
#include <string_view>

class AtsTextDecoder {
  public:
    struct Result {
        std::string Text;         // without the header line and the byte order mark
        bool HeaderLine = false;  // a header line was dropped: the text starts at line 2
        bool ByteOrderMark = false;
        // A header line named the character set (decided by the mark when there is one too).
        bool NamedEncoding = false;
        // The text was decoded as UTF-8: no mark of another form, and no header naming another set.
        bool ReadAsUtf8 = true;
    };

    // `bytes` decoded; `nameForMessages` names the file in errors. Throws AtsInputError for an
    // unrecognised, empty or malformed encoding name.
    static Result Decode(std::string_view bytes, const std::string& nameForMessages);

    AtsTextDecoder() = delete;
};
