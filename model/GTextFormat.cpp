// Formatting under the "C" numeric conventions of the calling thread, and number parsing.
#include "model/GTextFormat.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "kernel/GeoVec3.h"
#include "model/GTextCut.h"

namespace {

// The application may run under a locale whose decimal point is a comma (Qt sets the process
// locale from the environment). Files and programs must not follow it, so every format call
// switches the calling thread alone to the "C" locale for its duration; other threads and the
// process locale are left as they are.
class CNumericScope {
public:
    CNumericScope() : saved_(uselocale(CLocale())) {}
    ~CNumericScope() { uselocale(saved_); }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    static locale_t CLocale() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        return locale;
    }
    locale_t saved_;
};

// Skips leading white space and a '+' sign, which std::from_chars does not accept; a '+'
// followed by another sign leaves nothing to parse.
std::string_view NumberStart(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && IsTextSpace(static_cast<unsigned char>(text[start])))
        ++start;
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return {};
    }
    return text;
}

} // namespace

// ---- Fixed-point numbers -------------------------------------------------------------------

namespace {

const char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                           "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

constexpr uint64_t kPowersOfTen[20] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull,
                                       1000000000000000000ull,
                                       10000000000000000000ull};

// Writes units of 10^-Decimals as "%.*f" prints them (without sign) from `at`; returns the end.
// The decimals are a constant here, so the split into the integral part and the fraction
// divides by constants.
template <int Decimals> char* WriteUnits(char* at, uint64_t units) {
    constexpr uint64_t kScale = kPowersOfTen[Decimals];
    const uint64_t integral = units / kScale;
    char* const integralEnd = at + DecimalDigitCount(integral);
    WriteDecimalDigits(integralEnd, integral);
    if constexpr (Decimals == 0) {
        return integralEnd;
    } else {
        uint64_t fraction = units - integral * kScale;
        *integralEnd = '.';
        char* const end = integralEnd + 1 + Decimals;
        char* cursor = end;
        for (int i = 0; i < Decimals / 2; ++i) {
            cursor -= 2;
            std::memcpy(cursor, kDigitPairs + fraction % 100 * 2, 2);
            fraction /= 100;
        }
        if constexpr (Decimals % 2 == 1)
            *--cursor = static_cast<char>('0' + fraction);
        return end;
    }
}

} // namespace

// The bit length gives the power of ten within one, the table settles it.
int DecimalDigitCount(uint64_t value) {
    if (value == 0)
        return 1;
    const auto estimate = static_cast<int>((std::bit_width(value) * 1233u) >> 12);
    return estimate + (value >= kPowersOfTen[estimate] ? 1 : 0);
}

// Two digits at a time.
char* WriteDecimalDigits(char* end, uint64_t value) {
    char* cursor = end;
    while (value >= 100) {
        cursor -= 2;
        std::memcpy(cursor, kDigitPairs + value % 100 * 2, 2);
        value /= 100;
    }
    if (value >= 10) {
        cursor -= 2;
        std::memcpy(cursor, kDigitPairs + value * 2, 2);
    } else {
        *--cursor = static_cast<char>('0' + value);
    }
    return cursor;
}

char* WriteFixed(char* at, double value, int decimals, ZeroSign zeroSign) {
    if (decimals < 0 || decimals > kFixedMaxDecimals)
        return nullptr;
    const double scaled = value * static_cast<double>(kPowersOfTen[decimals]);
    const double magnitude = std::fabs(scaled);
    if (!(magnitude < 1e15))
        return nullptr;
    // Below 2^53 the integral part and the rest are exact; truncation is the floor here. The
    // product is within half a unit of its last place of the exact one, so a rest this far from
    // a half rounds as the exact value does.
    const auto whole = static_cast<int64_t>(magnitude);
    const double rest = magnitude - static_cast<double>(whole);
    if (std::fabs(rest - 0.5) <= std::max(1e-9, 8.0 * DBL_EPSILON * magnitude))
        return nullptr;
    const uint64_t units = static_cast<uint64_t>(whole) + (rest > 0.5 ? 1u : 0u);
    char* out = at;
    if (zeroSign == ZeroSign::Kept ? std::signbit(value) : units != 0 && scaled < 0.0)
        *out++ = '-';
    switch (decimals) {
    case 0:
        return WriteUnits<0>(out, units);
    case 1:
        return WriteUnits<1>(out, units);
    case 2:
        return WriteUnits<2>(out, units);
    case 3:
        return WriteUnits<3>(out, units);
    case 4:
        return WriteUnits<4>(out, units);
    case 5:
        return WriteUnits<5>(out, units);
    case 6:
        return WriteUnits<6>(out, units);
    case 7:
        return WriteUnits<7>(out, units);
    case 8:
        return WriteUnits<8>(out, units);
    case 9:
        return WriteUnits<9>(out, units);
    default:
        return WriteUnits<10>(out, units);
    }
}

std::string FormatTextList(const char* format, va_list arguments) {
    CNumericScope numeric;
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

namespace {

// One conversion of a format: its flags, width, precision (-1 when none is given), length and
// conversion character.
struct Conversion {
    bool left = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
    enum class Length { Int, Long, LongLong, Size } length = Length::Int;
    char kind = 0;
};

// Reads the flags, width, precision and length after a '%' (the '*' forms take their values from
// the arguments, marked here by a width of -1 and a precision of -2); false for what the direct
// path does not write.
bool ReadConversion(const char*& at, Conversion& conversion) {
    for (;; ++at) {
        if (*at == '-')
            conversion.left = true;
        else if (*at == '0')
            conversion.zeroPad = true;
        else if (*at == '+' || *at == ' ' || *at == '#' || *at == '\'')
            return false;
        else
            break;
    }
    if (*at == '*') {
        conversion.width = -1;
        ++at;
    } else {
        while (*at >= '0' && *at <= '9')
            conversion.width = conversion.width * 10 + (*at++ - '0');
    }
    if (*at == '.') {
        ++at;
        if (*at == '*') {
            conversion.precision = -2;
            ++at;
        } else {
            conversion.precision = 0;
            while (*at >= '0' && *at <= '9')
                conversion.precision = conversion.precision * 10 + (*at++ - '0');
        }
    }
    if (*at == 'l') {
        ++at;
        conversion.length = Conversion::Length::Long;
        if (*at == 'l') {
            ++at;
            conversion.length = Conversion::Length::LongLong;
        }
    } else if (*at == 'z') {
        ++at;
        conversion.length = Conversion::Length::Size;
    }
    conversion.kind = *at;
    if (conversion.kind == '\0')
        return false;
    ++at;
    switch (conversion.kind) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
        return conversion.precision == -1;
    case 'c':
        return !conversion.zeroPad && conversion.precision == -1 &&
               conversion.length == Conversion::Length::Int;
    case 's':
        return !conversion.zeroPad && conversion.length == Conversion::Length::Int;
    case 'f':
        return conversion.length == Conversion::Length::Int || conversion.length == Conversion::Length::Long;
    default:
        return false;
    }
}

// Writes the digits of `value` in base 16 so that they end just before `end`; returns the first.
char* WriteHexDigits(char* end, uint64_t value, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* cursor = end;
    do {
        *--cursor = digits[value & 15];
        value >>= 4;
    } while (value != 0);
    return cursor;
}

// The result being written into the caller's buffer; `full` once a piece did not fit.
class FormatOutput {
public:
    FormatOutput(char* buffer, size_t size) : at_(buffer), limit_(size > 0 ? buffer + size - 1 : buffer) {}

    bool Append(const char* text, size_t length) {
        if (length > static_cast<size_t>(limit_ - at_))
            return false;
        std::memcpy(at_, text, length);
        at_ += length;
        return true;
    }
    // The text of one conversion, padded to its width: spaces before it, or after it for the
    // '-' flag, or zeros after its sign for the '0' flag.
    bool AppendPadded(const char* text, size_t length, const Conversion& conversion, bool zeroPadding) {
        const size_t width = static_cast<size_t>(conversion.width);
        const size_t padding = width > length ? width - length : 0;
        if (padding == 0)
            return Append(text, length);
        if (padding + length > static_cast<size_t>(limit_ - at_))
            return false;
        if (conversion.left) {
            std::memcpy(at_, text, length);
            std::memset(at_ + length, ' ', padding);
        } else if (zeroPadding && !conversion.left) {
            const size_t sign = length > 0 && text[0] == '-' ? 1 : 0;
            std::memcpy(at_, text, sign);
            std::memset(at_ + sign, '0', padding);
            std::memcpy(at_ + sign + padding, text + sign, length - sign);
        } else {
            std::memset(at_, ' ', padding);
            std::memcpy(at_ + padding, text, length);
        }
        at_ += padding + length;
        return true;
    }
    char* End() const { return at_; }

private:
    char* at_;
    char* limit_;
};

// The direct path of FormatTextListInto: the length written, or -1 when the format or one of its
// values needs vsnprintf (the result then does not count, and `arguments` is spent).
int FormatDirect(char* buffer, size_t size, const char* format, va_list arguments) {
    FormatOutput output(buffer, size);
    const char* at = format;
    while (*at != '\0') {
        const char* literal = at;
        while (*at != '\0' && *at != '%')
            ++at;
        if (at != literal && !output.Append(literal, static_cast<size_t>(at - literal)))
            return -1;
        if (*at == '\0')
            break;
        ++at;
        if (*at == '%') {
            if (!output.Append("%", 1))
                return -1;
            ++at;
            continue;
        }
        Conversion conversion;
        if (!ReadConversion(at, conversion))
            return -1;
        if (conversion.width == -1) {
            const int width = va_arg(arguments, int);
            conversion.left = conversion.left || width < 0;
            conversion.width = width < 0 ? -width : width;
        }
        if (conversion.precision == -2) {
            const int precision = va_arg(arguments, int);
            conversion.precision = precision < 0 ? -1 : precision;
        }
        char text[kFixedRoom + 8];
        char* const textEnd = text + sizeof text;
        switch (conversion.kind) {
        case 'd':
        case 'i': {
            int64_t value = 0;
            if (conversion.length == Conversion::Length::Int)
                value = va_arg(arguments, int);
            else if (conversion.length == Conversion::Length::Long)
                value = va_arg(arguments, long);
            else if (conversion.length == Conversion::Length::LongLong)
                value = va_arg(arguments, long long);
            else
                value = static_cast<int64_t>(va_arg(arguments, size_t));
            const uint64_t magnitude =
                value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
            char* first = WriteDecimalDigits(textEnd, magnitude);
            if (value < 0)
                *--first = '-';
            if (!output.AppendPadded(first, static_cast<size_t>(textEnd - first), conversion,
                                     conversion.zeroPad))
                return -1;
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint64_t value = 0;
            if (conversion.length == Conversion::Length::Int)
                value = va_arg(arguments, unsigned);
            else if (conversion.length == Conversion::Length::Long)
                value = va_arg(arguments, unsigned long);
            else if (conversion.length == Conversion::Length::LongLong)
                value = va_arg(arguments, unsigned long long);
            else
                value = va_arg(arguments, size_t);
            char* const first = conversion.kind == 'u'
                                    ? WriteDecimalDigits(textEnd, value)
                                    : WriteHexDigits(textEnd, value, conversion.kind == 'X');
            if (!output.AppendPadded(first, static_cast<size_t>(textEnd - first), conversion,
                                     conversion.zeroPad))
                return -1;
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(arguments, int));
            if (!output.AppendPadded(&c, 1, conversion, false))
                return -1;
            break;
        }
        case 's': {
            const char* value = va_arg(arguments, const char*);
            if (!value)
                return -1;
            const size_t length = conversion.precision < 0
                                      ? std::strlen(value)
                                      : strnlen(value, static_cast<size_t>(conversion.precision));
            if (!output.AppendPadded(value, length, conversion, false))
                return -1;
            break;
        }
        default: { // 'f'
            const double value = va_arg(arguments, double);
            const int decimals = conversion.precision < 0 ? 6 : conversion.precision;
            if (decimals > kFixedMaxDecimals)
                return -1;
            char* const end = WriteFixed(text, value, decimals, ZeroSign::Kept);
            if (!end ||
                !output.AppendPadded(text, static_cast<size_t>(end - text), conversion, conversion.zeroPad))
                return -1;
            break;
        }
        }
    }
    *output.End() = '\0';
    return static_cast<int>(output.End() - buffer);
}

} // namespace

int FormatTextListInto(char* buffer, size_t size, const char* format, va_list arguments) {
    va_list direct;
    va_copy(direct, arguments);
    const int length = size > 0 ? FormatDirect(buffer, size, format, direct) : -1;
    va_end(direct);
    if (length >= 0)
        return length;
    CNumericScope numeric;
    return std::vsnprintf(buffer, size, format, arguments);
}

std::string FormatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatTextList(format, arguments);
    va_end(arguments);
    return text;
}

void FormatTextAlt(std::string& out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    out = FormatTextList(format, arguments);
    va_end(arguments);
}

std::string FormatDouble(double value) {
    return FormatText("%g", value);
}
std::string FormatInt(int32_t value) {
    return FormatText("%d", value);
}
std::string FormatThreeDecimals(double value) {
    return FormatText("%9.3f", value);
}
std::string FormatTwoDecimals(double value) {
    return FormatText("%8.2f", value);
}

namespace {

// A negative value that rounds to zero at the printed precision comes out of printf as "-0.00";
// the sign then says nothing about the printed digits, so it is dropped.
void DropNegativeZero(std::string& text) {
    const size_t sign = text.find('-');
    if (sign == std::string::npos)
        return;
    if (text.find_first_not_of("0.", sign + 1) == std::string::npos)
        text.erase(sign, 1);
}

} // namespace

std::string FormatDecimal(int precision, double value) {
    if (std::fabs(value) < gTolerance * 0.01)
        return FormatText("%.*f", precision < 0 ? 0 : precision, 0.0);
    if (precision >= 0) {
        std::string text = FormatText("%*.*f", precision, precision, value);
        DropNegativeZero(text);
        return text;
    }
    std::string text = FormatText("%*.*f", -precision, -precision, value);
    DropNegativeZero(text);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

double StringToDouble(std::string_view text) {
    const std::string_view number = NumberStart(text);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

int32_t StringToInt(std::string_view text) {
    const std::string_view number = NumberStart(text);
    int32_t value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return result.ec == std::errc() ? value : 0;
}
