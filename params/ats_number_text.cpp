/*
 * Turns setting texts into numbers and booleans by checking the characters itself instead of
 * calling locale-dependent library functions. Each conversion first strips the white space around
 * the text and fails through shared helpers that quote the text as it was given. Integers are
 * accumulated digit by digit; decimals have their whole shape checked before std::from_chars
 * computes the value, and the float conversion narrows that double.
 */
#include "params/ats_number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/ats_errors.h"

namespace {

// Spelled out because std::isspace follows the process locale and is undefined for negative char
// values.
bool IsWhiteSpace(char c) {
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// `text` without the white space around it.
std::string_view Stripped(std::string_view text) {
    // For text that is all white space the first loop brings begin up to end, and the result is an
    // empty view.
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin])) ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void FailFormat(std::string_view what, std::string_view text) {
    throw AtsFormatError("AtsNumberText: The text is not " + std::string(what) + ": '" +
                         std::string(text) + "'");
}

[[noreturn]] void FailOverflow(std::string_view what, std::string_view text) {
    throw AtsOverflowError("AtsNumberText: The value is out of the range of " + std::string(what) +
                           ": '" + std::string(text) + "'");
}

}  // namespace

int32_t AtsNumberText::ToInt32(std::string_view text) {
    std::string_view s = Stripped(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) FailFormat("an integer", text);
    // Accumulated as a negative number, whose range includes the int32 minimum.
    int64_t value = 0;
    bool overflow = false;
    // The scan goes on after an overflow, so that a stray character further on still makes the
    // text a format error: twenty nines followed by x is malformed, not out of range.
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) FailFormat("an integer", text);
        if (!overflow) {
            // Accumulation stops at the first value below the int32 minimum, so the int64 never
            // overflows however many digits follow.
            value = value * 10 - (s[i] - '0');
            if (value < -static_cast<int64_t>(std::numeric_limits<int32_t>::max()) - 1) {
                overflow = true;
            }
        }
    }
    if (!negative) value = -value;
    // 2147483648 passes the check in the loop, because its negative is the int32 minimum, and is
    // caught here once the sign is turned.
    if (overflow || value > std::numeric_limits<int32_t>::max()) FailOverflow("int32", text);
    return static_cast<int32_t>(value);
}

double AtsNumberText::ToFp64(std::string_view text) {
    std::string_view s = Stripped(text);
    size_t i = 0;
    const bool plus = i < s.size() && s[i] == '+';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t integerDigits = 0;  // significant digits before the decimal separator
    size_t fractionZeros = 0;  // zeros between the separator and the first significant digit
    bool anyDigit = false;
    bool significant = false;
    bool grouped = false;  // a digit-group separator was passed
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            anyDigit = true;
            if (s[i] != '0') significant = true;
            // Leading zeros are not counted: 007 gives 1.
            if (significant) ++integerDigits;
        } else if (s[i] == ',' && anyDigit) {
            // Group sizes are not checked, so 1,0,0 reads as 100.
            grouped = true;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            anyDigit = true;
            if (s[i] != '0') significant = true;
            if (!significant) ++fractionZeros;
        }
    }
    if (!anyDigit) FailFormat("a decimal number", text);
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        if (i == s.size() || !IsDigit(s[i])) FailFormat("a decimal number", text);
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            // The cap keeps a long exponent from overflowing. This value only serves the magnitude
            // below; from_chars reads the exponent from the text itself.
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) FailFormat("a decimal number", text);

    // from_chars reads the plain form, independent of any locale: no leading '+' and no group
    // separators (which stand only among the integer digits once the shape is right). Most
    // numbers are in it already and are read in place.
    std::string_view plain = s.substr(plus ? 1 : 0);
    // Declared outside the block because plain views it until the end of the function.
    std::string ungrouped;
    if (grouped) {
        ungrouped.reserve(plain.size());
        for (char c : plain) {
            if (c != ',') ungrouped += c;
        }
        plain = ungrouped;
    }
    double value = 0.0;
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ptr != plain.data() + plain.size()) FailFormat("a decimal number", text);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: the decimal magnitude of the first significant digit tells.
        int64_t magnitude = integerDigits > 0 ? static_cast<int64_t>(integerDigits) - 1 + exponent
                                              : exponent - static_cast<int64_t>(fractionZeros) - 1;
        // 1e309 has magnitude 0 + 309 and overflows; 1e-400 has -400 and reads as zero; 0.001e-400
        // has -400 - 2 - 1 = -403.
        if (significant && magnitude > 0) FailOverflow("float64", text);
        return plain[0] == '-' ? -0.0 : 0.0;
    }
    if (result.ec != std::errc()) FailFormat("a decimal number", text);
    return value;
}

float AtsNumberText::ToFp32(std::string_view text) {
    double wide = ToFp64(text);
    float narrow = static_cast<float>(wide);
    // ToFp64 never returns infinity, so an infinite result means that the narrowing left the float
    // range, as with 1e39. Text beyond the double range has already failed there, with float64 in
    // its message.
    if (std::isinf(narrow)) FailOverflow("float32", text);
    return narrow;
}

bool AtsNumberText::ToBoolean(std::string_view text) {
    std::string_view s = Stripped(text);
    auto equals = [&](std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i) {
            // Only the text is lower-cased, so the words passed in must be lower-case.
            char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    throw AtsFormatError("AtsNumberText: The text is not a boolean: '" + std::string(text) + "'");
}
