// Numbers and printf-formatted texts as strings, always with a '.' decimal point whatever the
// process locale, and the C conversions of texts back into numbers.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

// ---- printf formatting -------------------------------------------------------------------

// The printf result of the format and its arguments in the "C" numeric conventions, at its full
// length (nothing is cut). Each call returns its own string.
[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);
// The same, assigned to `out`.
[[gnu::format(printf, 2, 3)]] void FormatTextAlt(std::string& out, const char* format, ...);
// The same for an argument list the caller has started; `arguments` is consumed.
std::string FormatTextList(const char* format, va_list arguments);
// The same into the caller's buffer, in one formatting pass: returns the full length of the
// result as vsnprintf does (negative for a format error); the buffer holds the whole result,
// terminated, only when the length is below `size`. `arguments` is consumed.
int FormatTextListInto(char* buffer, size_t size, const char* format, va_list arguments);

// ---- Numbers -----------------------------------------------------------------------------

std::string FormatDouble(double value);        // "%g"
std::string FormatInt(int32_t value);          // "%d"
std::string FormatThreeDecimals(double value); // "%9.3f"
std::string FormatTwoDecimals(double value);   // "%8.2f"

// A value as shown in entry fields and written into programs:
// - |value| below 0.01 x gTolerance prints as 0 with max(precision, 0) decimals, never "-0.00";
// - a negative precision p prints -p decimals and then drops trailing zeros and a bare '.'
//   (2.0 with -3 gives "2", 1.5 gives "1.5");
// - a precision p >= 0 prints exactly p decimals ("%*.*f", width and precision p).
std::string FormatDecimal(int precision, double value);

// ---- Texts to numbers --------------------------------------------------------------------

// The value of the number at the start of the text after white space, as C's atof reads it but
// always with '.' as the decimal point; 0 when the text holds no number or the value lies
// outside the range of a double.
double StringToDouble(std::string_view text);
// The value of the decimal integer (optional sign, digits) at the start of the text after white
// space; 0 when there are no digits or the value lies outside the 32-bit range.
int32_t StringToInt(std::string_view text);
