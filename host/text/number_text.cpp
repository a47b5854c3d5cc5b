/*
 * Builds text from numbers with std::to_chars, integer arithmetic and fixed words, so the decimal
 * point doesn't depend on the current locale.
 */
#include "host/text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/ats_host_interface.h"

std::string NumberText::Fixed(double value, int decimals) {
    // Infinities and NaN leave here as words, so the sign clean-up below sees digits only.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero; the length comes from result.ptr.
    std::string text(buffer, result.ptr);
    // A negative value that rounds to zero prints as zero.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string NumberText::Seconds(int64_t milliseconds) {
    bool negative = milliseconds < 0;
    // Negating as unsigned also gives the right magnitude for the smallest int64_t, where a signed
    // negation would overflow.
    uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(milliseconds) : static_cast<uint64_t>(milliseconds);
    std::string fraction = std::to_string(magnitude % 1000);
    // Keeps leading zeros: 20 ms leaves "20", padded to "020", and the result is "0.020".
    fraction.insert(0, 3 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction;
}

std::string NumberText::Pad(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string NumberText::Interface(int32_t version) {
    // Unsigned, so that the shift fills with zeros: -1 gives a major version of 65535, not -1.
    const uint32_t bits = static_cast<uint32_t>(version);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(bits));
    return std::to_string(bits >> 16) + "." + std::to_string(bits & 0xFFFFu) + " (" + hex + ")";
}

std::string NumberText::SoundInstruction(int32_t value) {
    switch (value) {
        case AtsSoundControlInstruction::Stop:
            return "stop";
        case AtsSoundControlInstruction::PlayLooping:
            return "loop";
        case AtsSoundControlInstruction::Play:
            return "play";
        case AtsSoundControlInstruction::Continue:
            return "continue";
        default:
            return std::to_string(value);
    }
}
