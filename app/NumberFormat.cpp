// Rounding and printing of the numbers the user interface shows.
#include "app/NumberFormat.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoVec3.h"
#include "model/GTextFormat.h"

namespace {

// 2^52: from here on a double has no fractional part, so a value scaled beyond it needs no
// rounding (and a scaled infinity stays one).
constexpr double kNoFraction = 4503599627370496.0;

// Exponent e with 10^(e-1) < |value| <= 10^e: the power of ten the significant digits count
// from. `value` is finite and not 0.
int LeadingPowerOfTen(double value) {
    return static_cast<int>(std::ceil(std::log10(std::fabs(value))));
}

// |value| x 10^exponent, scaled by an exact power of ten on the side that keeps the result
// correctly rounded (10^-k is not exact, 10^k is up to 10^22).
double ScaleByPowerOfTen(double magnitude, int exponent) {
    return exponent >= 0 ? magnitude * std::pow(10.0, exponent) : magnitude / std::pow(10.0, -exponent);
}

// |value| rounded half away from zero at the decimal `decimals` places after the point (negative:
// before it), with the sign of value put back unless the result is 0 (never -0, so "-0.00" is
// never shown).
double RoundAtDecimal(int decimals, double value) {
    const double scaled = ScaleByPowerOfTen(std::fabs(value), decimals);
    if (!(scaled < kNoFraction))
        return value;
    const double rounded = ScaleByPowerOfTen(std::trunc(scaled + 0.5), -decimals);
    return value < 0.0 && rounded != 0.0 ? -rounded : rounded;
}

} // namespace

std::string FormatNumber(int precision, double value) {
    // Decimals are rounded as RoundToDecimals rounds, half away from zero: printf alone would
    // round a tie to even and show 12.5 as "12" where the value is taken as 13.
    if (precision >= 0)
        return FormatDecimal(precision, RoundToDecimals(precision, value));
    if (!std::isfinite(value) || value == 0.0 || std::fabs(value) < 0.01 * gTolerance)
        return FormatDecimal(0, value);
    const int digits = -precision;
    const int decimals = std::max(digits - LeadingPowerOfTen(value), 0);
    return FormatText("%.*f", decimals, RoundToSignificant(digits, value));
}

double RoundToDecimals(int decimals, double value) {
    return RoundAtDecimal(decimals, value);
}

double RoundToSignificant(int digits, double value) {
    if (!std::isfinite(value) || value == 0.0)
        return value;
    return RoundAtDecimal(digits - LeadingPowerOfTen(value), value);
}

double RoundToSignificantKeepUndefined(int digits, double value) {
    return value == kNoValue ? kNoValue : RoundToSignificant(digits, value);
}
