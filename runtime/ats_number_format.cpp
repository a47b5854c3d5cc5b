/*
 * Turns a float or double into text in two steps: one template gets the significant digits and
 * decimal exponent from std::to_chars, the other lays them out positionally or with an exponent.
 * The public overloads differ only in the digit limit, which both caps the digits and decides
 * where exponent notation begins. std::to_chars ignores the locale, so the separator stays a
 * point.
 */
#include "runtime/ats_number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

// The decimal digits (no leading or trailing zeros) and exponent of `value` in the form
// d.ddd × 10^exponent: the shortest round-trip digits when there are at most `maxDigits` of
// them, otherwise the value rounded to `maxDigits` digits. `value` is finite and not zero.
template <class T>
void Digits(T value, int maxDigits, std::string& digits, int& exponent) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    size_t mark = text.find('e');
    // Counts digits only, which relies on a value without a minus sign: "6.49e+01" gives 4 - 1 =
    // 3, "1e+07" gives 1.
    size_t mantissaDigits = mark - (text.find('.') == std::string_view::npos ? 0 : 1);
    if (mantissaDigits > static_cast<size_t>(maxDigits)) {
        // The precision counts digits after the point, hence one less than the limit. 12345678.0f
        // becomes "1.234568e+07".
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                               maxDigits - 1);
        text = std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
        mark = text.find('e');
    }
    digits.clear();
    for (char c : text.substr(0, mark)) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(std::string(text.substr(mark + 1)).c_str());
}

template <class T>
std::string Format(T value, int maxDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero also compares equal here, so it loses its sign.
    if (value == 0) return "0";

    std::string out;
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    std::string digits;
    int exponent = 0;
    Digits(value, maxDigits, digits, exponent);
    const int count = static_cast<int>(digits.size());

    // The exponent is the one after rounding. For 0.0001 it is -4, giving three zeros after "0.";
    // 64.9 has digits "649" and exponent 1, so the point follows two digits.
    if (exponent > -5 && exponent < maxDigits) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else if (count <= exponent + 1) {
            out += digits;
            out.append(static_cast<size_t>(exponent + 1 - count), '0');
        } else {
            out.append(digits, 0, static_cast<size_t>(exponent + 1));
            out.push_back('.');
            out.append(digits, static_cast<size_t>(exponent + 1), std::string::npos);
        }
        return out;
    }

    out.push_back(digits[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(digits, 1, std::string::npos);
    }
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = std::abs(exponent);
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

std::string AtsNumberFormat::General(float value) {
    return Format(value, FloatDigits);
}

std::string AtsNumberFormat::General(double value) {
    return Format(value, DoubleDigits);
}
