// Fuzz target: any text through the number rules of the settings files (integer, decimal as 64 and
// 32 bits, boolean). Each rule may only succeed or throw the format or overflow error. The integer
// and boolean rules are checked against a plain reference reading of the same text; a decimal that
// succeeds must be finite, and one that reads as a whole number within 2^53 must equal the integer
// the integer rule gives for the same text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "params/ats_number_text.h"
#include "runtime/ats_errors.h"

namespace {

enum class Outcome { Value, Format, Overflow };

void Fail(const std::string& what, std::string_view text) {
    std::fprintf(stderr, "number rule broken: %s for [%.*s]\n", what.c_str(),
                 static_cast<int>(text.size()), text.data());
    std::abort();
}

bool IsSpace(char c) {
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The integer rule read plainly: [ws] [sign] digits [ws], overflow beyond int32.
Outcome ReferenceInt(std::string_view text, int32_t& value) {
    text = TrimSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return Outcome::Format;
    int64_t magnitude = 0;
    bool tooLarge = false;
    for (char c : text) {
        if (c < '0' || c > '9') return Outcome::Format;
        if (!tooLarge) magnitude = magnitude * 10 + (c - '0');
        if (magnitude > (int64_t{1} << 32)) tooLarge = true;
    }
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (tooLarge || signedValue < INT32_MIN || signedValue > INT32_MAX) return Outcome::Overflow;
    value = static_cast<int32_t>(signedValue);
    return Outcome::Value;
}

std::optional<bool> ReferenceBoolean(std::string_view text) {
    text = TrimSpace(text);
    std::string lower;
    for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

template <class Convert>
Outcome Run(Convert&& convert) {
    try {
        convert();
        return Outcome::Value;
    } catch (const AtsOverflowError&) {
        return Outcome::Overflow;
    } catch (const AtsFormatError&) {
        return Outcome::Format;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    int32_t expectedInt = 0;
    Outcome referenceInt = ReferenceInt(text, expectedInt);
    int32_t gotInt = 0;
    Outcome intOutcome = Run([&] { gotInt = AtsNumberText::ToInt32(text); });
    if (intOutcome != referenceInt) Fail("integer outcome differs from the reference", text);
    if (intOutcome == Outcome::Value && gotInt != expectedInt) Fail("integer value", text);

    double fp64 = 0;
    Outcome fp64Outcome = Run([&] { fp64 = AtsNumberText::ToFp64(text); });
    if (fp64Outcome == Outcome::Value && !std::isfinite(fp64)) Fail("non-finite decimal", text);
    // Every integer text is a decimal text too.
    if (referenceInt == Outcome::Value &&
        (fp64Outcome != Outcome::Value || fp64 != static_cast<double>(expectedInt)))
        Fail("integer text read differently as a decimal", text);

    float fp32 = 0;
    Outcome fp32Outcome = Run([&] { fp32 = AtsNumberText::ToFp32(text); });
    if (fp32Outcome == Outcome::Value && !std::isfinite(fp32)) Fail("non-finite fp32", text);
    if (fp32Outcome == Outcome::Format && fp64Outcome != Outcome::Format)
        Fail("fp32 and fp64 disagree on the format", text);

    bool boolean = false;
    Outcome booleanOutcome = Run([&] { boolean = AtsNumberText::ToBoolean(text); });
    std::optional<bool> expectedBoolean = ReferenceBoolean(text);
    if (booleanOutcome == Outcome::Overflow) Fail("boolean overflow", text);
    if ((booleanOutcome == Outcome::Value) != expectedBoolean.has_value())
        Fail("boolean outcome differs from the reference", text);
    if (expectedBoolean && boolean != *expectedBoolean) Fail("boolean value", text);
    return 0;
}
