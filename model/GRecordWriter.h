// Writing the keyword text formats: printf-formatted fields with a '.' decimal point whatever
// the process locale, and quoted texts in their escaped form.
#pragma once

#include <cmath>
#include <cstdio>
#include <string_view>

// Writes the printf result of the format and its arguments in the "C" numeric conventions.
// True when every byte reached the stream. Use fixed-width conversions for fixed-width fields:
// "%08X" with a uint32_t for colours, "%" PRIX64 with a uint64_t for object ids (never "%lX",
// whose width follows the platform's long).
[[gnu::format(printf, 2, 3)]] bool WriteFormatted(FILE* stream, const char* format, ...);

// Writes the text between double quotes in its escaped form (EscapeString), so that quotes,
// backslashes and line ends in it neither end the text nor start a line of their own;
// ReadQuotedText gives it back unchanged. True when every byte reached the stream.
bool WriteQuotedText(FILE* stream, std::string_view text);

// The decimals a record writes a value with: `decimals` when the value read back from them is the
// value itself, else kGRecordFinerDecimals, which the readers take alike. Feeds are held in mm/s,
// and one typed in another unit seldom fits a few decimals: 1000 mm/min is 16.666... mm/s, which
// two decimals give back as 1000.2 mm/min. Six decimals give back three in every feed unit. Use
// with a "%.*f" conversion, so that a value the old decimals hold keeps its exact text.
inline constexpr int kGRecordFinerDecimals = 6;
int GRecordDecimalsFor(double value, int decimals);

// The value for a field of ten decimals ("%16.10f"): one that rounds to zero there becomes 0, so
// that it is written "0.0000000000" and never "-0.0000000000". A value computed from what was
// read (an arc's start point from its centre and radius) may come out as -1e-16 where 0 was
// read, and would otherwise change its text at every write.
inline double GRecordTenDecimals(double value) {
    return std::fabs(value) < 5e-11 ? 0.0 : value;
}
