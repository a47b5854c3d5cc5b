#include <windows.h>

#include "platform/platform_text_decoder.h"
#include "platform/platform_text_utf.h"

namespace {

// One character at a time with strict checking, for input the whole-text conversion refused:
// a unit the code page does not define becomes U+FFFD and decoding resumes at the next byte.
std::wstring DecodeCarefully(std::string_view bytes, UINT codePage) {
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        BYTE lead = static_cast<BYTE>(bytes[i]);
        size_t length = IsDBCSLeadByteEx(codePage, lead) && i + 1 < bytes.size() ? 2 : 1;
        wchar_t units[4];
        int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data() + i,
                                    static_cast<int>(length), units, 4);
        if (n <= 0 && length == 2) {
            length = 1;
            n = 0;
        }
        if (n > 0) {
            out.append(units, static_cast<size_t>(n));
        } else {
            out += L'\xFFFD';
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string PlatformTextDecoder::DecodeCodePage(std::string_view bytes, const Encoding& encoding) {
    if (bytes.empty()) return std::string();
    const UINT codePage = encoding.CodePage;
    const int inLength = static_cast<int>(bytes.size());
    int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inLength, nullptr, 0);
    std::wstring wide;
    if (n > 0) {
        wide.resize(static_cast<size_t>(n));
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inLength, wide.data(), n);
    } else if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) {
        wide = DecodeCarefully(bytes, codePage);
    } else {
        // Code pages that take no flags: the OS's own substitutions stand.
        n = MultiByteToWideChar(codePage, 0, bytes.data(), inLength, nullptr, 0);
        if (n <= 0) return std::string();
        wide.resize(static_cast<size_t>(n));
        MultiByteToWideChar(codePage, 0, bytes.data(), inLength, wide.data(), n);
    }
    return PlatformTextUtf::WideToUtf8(wide);
}
