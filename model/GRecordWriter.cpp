// Locale-independent field writing and escaped quoted texts.
#include "model/GRecordWriter.h"

#include <cstdarg>
#include <string>

#include "model/GTextEscape.h"
#include "model/GTextFormat.h"

namespace {

bool WriteAll(FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

} // namespace

bool WriteFormatted(FILE* stream, const char* format, ...) {
    // Record lines are short: they are formatted once into this buffer, and only a longer
    // result is formatted again at its full length.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = FormatTextListInto(line, sizeof line, format, arguments);
    va_end(arguments);
    bool written = true;
    if (length > 0 && static_cast<size_t>(length) < sizeof line)
        written = WriteAll(stream, std::string_view(line, static_cast<size_t>(length)));
    else if (length > 0)
        written = WriteAll(stream, FormatTextList(format, again));
    va_end(again);
    return written;
}

bool WriteQuotedText(FILE* stream, std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted += EscapeString(text);
    quoted.push_back('"');
    return WriteAll(stream, quoted);
}

int GRecordDecimalsFor(double value, int decimals) {
    return StringToDouble(FormatText("%.*f", decimals, value)) == value ? decimals : kGRecordFinerDecimals;
}
