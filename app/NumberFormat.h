// How the user interface rounds and prints numbers: decimals or significant digits, tiny values
// as 0, and the marker value of a number that is not set.
#pragma once

#include <string>

// The value that stands for "not set" in fields, machining parameters and settings.
inline constexpr double kNoValue = -9999.0;

// A value rounded as RoundToDecimals rounds and printed with `precision` decimals when
// precision >= 0, or rounded half away from zero to
// -precision significant digits and printed with as many decimals as they need (none for
// 123456 with -4: "123500"; "0.0001235" for 0.000123456). A value whose magnitude is below
// 0.01 x gTolerance prints as 0 with max(precision, 0) decimals. The '.' is the decimal point
// whatever the locale; nothing is cut, however long the text. An infinity or NaN prints as
// printf prints it ("inf", "-nan").
std::string FormatNumber(int precision, double value);

// The value rounded half away from zero to `decimals` decimals; a negative value that rounds to 0
// gives +0, never -0. The rounding works on doubles over the whole range:
// a value with no digits left below that decimal comes back unchanged, infinities and NaN too.
double RoundToDecimals(int decimals, double value);

// The value rounded half away from zero to `digits` significant digits (1234.5 with 3 gives
// 1230, 0.012345 with 3 gives 0.0123). The digits are counted from the power of ten at or above
// the value, so an exact power of ten keeps one digit more (1000 with 3 stays 1000). Zero,
// infinities and NaN come back unchanged.
double RoundToSignificant(int digits, double value);

// kNoValue when the value equals it exactly, else RoundToSignificant.
double RoundToSignificantKeepUndefined(int digits, double value);
