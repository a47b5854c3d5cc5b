// AtsNumberText: the rules by which every number and boolean in a settings file is read.
//
// The rules are the same on every machine, whatever the C or C++ locale of the process (the host
// may change it): sign `+` or `-`, decimal separator `.`, digit-group separator `,`, digits 0 to 9,
// and white space TAB, LF, VT, FF, CR and blank around the number (so the trailing blanks that
// line preparation leaves at the end of a value are accepted).
//
// - Integer: [ws] [sign] digits [ws]. No separators, no exponent.
// - Decimal: [ws] [sign] digits with group separators (after the first digit, before the decimal
//   separator) [. digits] [e|E [sign] digits] [ws]; at least one digit before or after the
//   decimal separator. Names for infinity and not-a-number are not numbers.
// - Boolean: the word true or false in any letter case, [ws] around it.
//
// A value outside the result type's range throws AtsOverflowError (a decimal too small to
// represent reads as zero); any other mismatch, empty text included, throws AtsFormatError.
// Pure functions, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/ats_errors.h"

class AtsNumberText {
  public:
    static int32_t ToInt32(std::string_view text);
    static double ToFp64(std::string_view text);
    static float ToFp32(std::string_view text);
    static bool ToBoolean(std::string_view text);

    // The result of `convert()`; a format or overflow error it throws is thrown again as the same
    // kind with `where` (the file, section and key) in front of its message. `where` is the text
    // or a function returning it, called only for an error, so that a conversion that succeeds
    // formats no message.
    template <class Where, class Convert>
    static auto WithContext(const Where& where, Convert&& convert) -> decltype(convert()) {
        try {
            return convert();
        } catch (const AtsOverflowError& e) {
            throw AtsOverflowError(ContextText(where) + e.what());
        } catch (const AtsFormatError& e) {
            throw AtsFormatError(ContextText(where) + e.what());
        }
    }

    AtsNumberText() = delete;

  private:
    static const std::string& ContextText(const std::string& where) { return where; }
    template <class Where>
    static std::string ContextText(const Where& where) {
        return where();
    }
};
