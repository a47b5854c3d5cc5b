/*
 * Cuts the first line out of a file's raw bytes, makes it readable and hands it to the message
 * catalogue, which supplies the sentence around it.
 */
#include "host/text/header_line_text.h"

#include <string_view>

#include "host/messages/messages.h"
#include "host/text/shift_jis_text.h"
#include "host/text/visible_text.h"
#include "platform/platform_text_decoder.h"

std::string HeaderLineText::FirstLine(const std::string& bytes) {
    size_t markLength = 0;
    const PlatformTextDecoder::Encoding* mark =
        PlatformTextDecoder::DetectByteOrderMark(bytes, markLength);
    // With a mark, decoding comes before the cut: in a form such as UTF-16, a 0x0A byte can be
    // half of another character.
    const std::string text =
        mark != nullptr
            ? PlatformTextDecoder::Decode(std::string_view(bytes).substr(markLength), *mark)
            : ShiftJisText::Readable(bytes.substr(0, bytes.find_first_of("\r\n")));
    return VisibleText::Of(text.substr(0, text.find_first_of("\r\n")));
}

std::string HeaderLineText::UnknownCharset(const std::string& bytes) {
    return Messages::Text("text.header_charset", {{"line", FirstLine(bytes)}});
}
