// Formatting under the "C" numeric conventions of the calling thread, and number parsing.
#include "model/GTextFormat.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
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

int FormatTextListInto(char* buffer, size_t size, const char* format, va_list arguments) {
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
