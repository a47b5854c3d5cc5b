#include <errno.h>
#include <iconv.h>

#include "platform/platform_text_decoder.h"

std::string PlatformTextDecoder::DecodeCodePage(std::string_view bytes, const Encoding& encoding) {
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::string out;
    iconv_t converter = iconv_open("UTF-8", encoding.IconvName);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        // The C library lacks the set: every non-ASCII byte is undecodable.
        for (char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
            } else {
                out += kReplacement;
            }
        }
        return out;
    }
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[16384];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (done != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        out += kReplacement;
        if (errno == EILSEQ) {
            // One bad byte: skip it and go on, so a broken trail byte does not eat the next one.
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        } else {
            break;  // EINVAL: a sequence cut off by the end of the file
        }
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    iconv_close(converter);
    return out;
}
