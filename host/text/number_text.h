// NumberText: the host's number formatting, the same on every platform and in every locale
// (decimal point, no grouping), so that the CSV of a run is byte-identical natively and on
// Windows. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <string>

class NumberText {
  public:
    // `value` rounded to `decimals` places, "-" only for values that round to non-zero.
    static std::string Fixed(double value, int decimals);

    // Milliseconds as seconds with three places ("12.340"), exactly, without floating point.
    static std::string Seconds(int64_t milliseconds);

    // A sound slot's instruction as a word: "stop", "loop", "play", "continue", else the number.
    static std::string SoundInstruction(int32_t value);

    // The plug-in interface version GetPluginVersion returns, as "2.0 (0x00020000)": the major
    // version in the upper 16 bits, the minor in the lower, then the whole number in hexadecimal.
    static std::string Interface(int32_t version);

    // `text` right-aligned in `width` characters.
    static std::string Pad(const std::string& text, size_t width);

    NumberText() = delete;
};
