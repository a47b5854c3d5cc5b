// The profile reader's rule for integer values, shared by both builds.
#include "platform/platform_profile.h"

#include <cstdint>
#include <string>

namespace {

// Only the first characters of a value count, as the Windows reader reads them.
constexpr size_t MaximumIntegerTextLength = 29;

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

// Leading control characters and blanks, a sign, a base prefix, digits; wraps around to 32 bits.
uint32_t ParseLeadingInteger(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ') ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    uint32_t base = 10;
    if (at + 1 < text.size() && text[at] == '0') {
        char prefix = text[at + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10) at += 2;
    }
    uint32_t total = 0;
    for (; at < text.size(); ++at) {
        int digit = DigitValue(text[at]);
        if (digit < 0 || static_cast<uint32_t>(digit) >= base) break;
        total = total * base + static_cast<uint32_t>(digit);
    }
    return negative ? 0u - total : total;
}

}  // namespace

int32_t PlatformProfile::IntegerOf(const std::string& value, int32_t defaultValue) {
    if (value.empty()) return defaultValue;
    return static_cast<int32_t>(ParseLeadingInteger(value.substr(0, MaximumIntegerTextLength)));
}
