/*
 * Reads three texts from a file's Windows version resource. Of loads the whole block into memory
 * and takes the first language and code page from its translation table; Value then looks up each
 * text under that pair and converts it to UTF-8. An unreadable resource gives nullopt, whereas a
 * single absent text only leaves its field empty.
 */
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/platform_text_utf.h"
#include "platform/platform_version_info.h"

namespace {

// One string of the block of `language` (as "040904b0"), empty when it is not there.
std::string Value(std::vector<unsigned char>& block, const wchar_t* language, const wchar_t* name) {
    wchar_t key[96];
    // The longest key used here has 41 characters, 16 of them for the name OriginalFilename, so it
    // fits the buffer with its terminator.
    std::swprintf(key, sizeof key / sizeof key[0], L"\\StringFileInfo\\%ls\\%ls", language, name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), key, &value, &length) || value == nullptr || length == 0) {
        return std::string();
    }
    // The value points into block, so the text is copied out. The length counts characters and can
    // include the terminator, which the loop strips.
    std::wstring text(static_cast<const wchar_t*>(value), length);
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return PlatformTextUtf::WideToUtf8(text);
}

}  // namespace

std::optional<PlatformVersionInfo::Texts> PlatformVersionInfo::Of(const std::string& path) {
    const std::wstring wide = PlatformTextUtf::Utf8ToWide(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
    // Zero means there is no version information to read; blocks above 1048576 bytes are refused
    // before anything is allocated.
    if (size == 0 || size > (1u << 20)) return std::nullopt;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(wide.c_str(), 0, size, block.data())) return std::nullopt;
    struct Translation {
        WORD Language;
        WORD CodePage;
    };
    void* table = nullptr;
    UINT length = 0;
    // Stays in force when the file has no usable translation table.
    wchar_t language[16] = L"040904b0";
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &table, &length) &&
        table != nullptr && length >= sizeof(Translation)) {
        const Translation* first = static_cast<const Translation*>(table);
        // Four hex digits each, padded with zeros: 0x0409 and 0x04b0 give "040904b0".
        std::swprintf(language, 16, L"%04x%04x", first->Language, first->CodePage);
    }
    Texts texts;
    texts.OriginalFilename = Value(block, language, L"OriginalFilename");
    texts.ProductName = Value(block, language, L"ProductName");
    texts.FileDescription = Value(block, language, L"FileDescription");
    return texts;
}
