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
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatTextList(format, arguments);
    va_end(arguments);
    return WriteAll(stream, text);
}

bool WriteQuotedText(FILE* stream, std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted += EscapeString(text);
    quoted.push_back('"');
    return WriteAll(stream, quoted);
}
