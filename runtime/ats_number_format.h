// AtsNumberFormat: number text for log lines, the same on every machine.
//
// The general format: the shortest text that reads back as the value, limited to a number of
// significant digits (7 for float, 15 for double, rounded to nearest when the value needs more);
// plain positional notation while the decimal exponent lies between -5 and the digit limit
// (exclusive), otherwise one digit before the point and an exponent of at least two digits with
// its sign ("1.5E+07", "2E-05"). No trailing zeros, no trailing point, `.` as decimal separator
// whatever the process's locale. Not-a-number and the infinities read "NaN", "Infinity" and
// "-Infinity".
//
// Pure functions, any thread. Callers format a line only when AtsDebug::IsEnabled says that it
// reaches an output.
#pragma once

#include <string>

class AtsNumberFormat {
  public:
    static constexpr int FloatDigits = 7;
    static constexpr int DoubleDigits = 15;

    static std::string General(float value);
    static std::string General(double value);

    AtsNumberFormat() = delete;
};
