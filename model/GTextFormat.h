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
// The same into the caller's buffer: returns the full length of the result as vsnprintf does
// (negative for a format error); the buffer holds the whole result, terminated, only when the
// length is below `size`. `arguments` is consumed. The conversions of record lines (%d %i %u %x
// %X %c %s %f %% with the '-' and '0' flags, widths, precisions and the l, ll and z lengths) are
// written here directly, numbers through WriteFixed; a line with any other conversion, or a
// number WriteFixed leaves to printf, is formatted by vsnprintf.
int FormatTextListInto(char* buffer, size_t size, const char* format, va_list arguments);

// ---- Fixed-point numbers without printf ----------------------------------------------------

// The count of decimal digits of the value, 1 for 0.
int DecimalDigitCount(uint64_t value);
// Writes the decimal digits of the value so that they end just before `end`, at least one
// digit; returns the first.
char* WriteDecimalDigits(char* end, uint64_t value);

// The most fraction digits WriteFixed writes, and the room it may need.
inline constexpr int kFixedMaxDecimals = 10;
inline constexpr size_t kFixedRoom = 32;

// Whether a value that rounds to zero keeps its minus sign: printf's "%.3f" gives "-0.000" for
// -0.0001 and for -0.0 (Kept); a program word has no use for it (Dropped).
enum class ZeroSign { Kept, Dropped };

// Writes the value at `at` with `decimals` (0 .. kFixedMaxDecimals) fraction digits, the text
// printf's "%.*f" gives (apart from the sign of zero under ZeroSign::Dropped), and returns its
// end. The scaled value is rounded directly unless it lies so near a half that the product's own
// rounding could decide it; then, and for a value of 10^15 units or more, infinity or NaN, it
// writes nothing and returns nullptr: printf has to settle that value.
char* WriteFixed(char* at, double value, int decimals, ZeroSign zeroSign);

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
