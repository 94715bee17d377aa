// Writing and reading one field of a CNC set's record by its field description.
#include "cnc/GCNCRecordFields.h"

#include <cstring>

#include "cncconfig/CNCUndefined.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

namespace {

// A feed written with fewer decimals than these would not read back as the same value.
constexpr int kFeedDecimals = 2;

// The conversion character that ends the format ("%.4f" -> 'f', "%02X" -> 'X').
char Conversion(const char* format) {
    // Takes the last character, so a format must end in its conversion. With text behind it, or
    // when empty, the caller falls to the default branch, which passes a double.
    const size_t length = std::strlen(format);
    return length == 0 ? '\0' : format[length - 1];
}

void WriteKey(std::FILE* file, const GCNCFieldSpec& field) {
    // The key is a view without a terminating zero, so its length goes in as the precision. A
    // width of 6 puts four blanks before "cx"; a width of 0 adds none.
    WriteFormatted(file, "%s%*.*s ", field.before, field.keyWidth, static_cast<int>(field.key.size()),
                   field.key.data());
}

} // namespace

void GCNCWriteFieldLine(std::FILE* file, const GCNCFieldSpec& field, double value) {
    WriteKey(file, field);
    if (field.type == GCNCFieldType::Feed) {
        // The precision is passed as an argument here; the field's own format is not used for
        // feeds.
        WriteFormatted(file, "%.*f", GRecordDecimalsFor(value, kFeedDecimals), value);
    } else if (field.type == GCNCFieldType::Flag) {
        WriteFormatted(file, field.format, value != 0.0 ? 1 : 0);
    } else {
        // The argument's type must match the conversion, because printf cannot convert a double
        // for "%d" or "%X".
        switch (Conversion(field.format)) {
        case 'd':
            // The step through 64 bits keeps large unsigned values defined: 4294967295 in a "%d"
            // field is written as -1, where a direct cast to int would be out of range.
            WriteFormatted(file, field.format, static_cast<int>(static_cast<int64_t>(value)));
            break;
        case 'u':
        case 'x':
        case 'X':
            WriteFormatted(file, field.format, static_cast<unsigned>(static_cast<int64_t>(value)));
            break;
        default:
            WriteFormatted(file, field.format, value);
            break;
        }
    }
    WriteFormatted(file, "%s", field.after);
}

void GCNCWriteTextFieldLine(std::FILE* file, const GCNCFieldSpec& field, std::string_view text) {
    WriteKey(file, field);
    WriteQuotedText(file, text);
    WriteFormatted(file, "%s", field.after);
}

bool GCNCFieldValueWritten(const GCNCFieldSpec& field, double value) {
    switch (field.when) {
    case GCNCFieldWhen::Always:
        return true;
    case GCNCFieldWhen::Defined:
        return CNCIsDefined(value);
    case GCNCFieldWhen::NotZero:
        return value != 0.0;
    case GCNCFieldWhen::Never:
        return false;
    }
    // Reached only by a value outside the enumerators; its line is written.
    return true;
}

std::optional<double> GCNCReadFieldValue(std::FILE* file, const GCNCFieldSpec& field) {
    switch (field.type) {
    case GCNCFieldType::Integer:
        return ReadInt(file);
    case GCNCFieldType::Sign:
        return ReadInt(file) < 0 ? -1.0 : 1.0;
    case GCNCFieldType::Unsigned:
        return ReadUnsigned(file);
    case GCNCFieldType::Count:
        if (const std::optional<int32_t> count =
                ReadCount(file, static_cast<int32_t>(field.min), static_cast<int32_t>(field.max)))
            return *count;
        return std::nullopt;
    case GCNCFieldType::Flag:
        return ReadBool(file) ? 1.0 : 0.0;
    case GCNCFieldType::Hex:
        return ReadHex(file);
    case GCNCFieldType::Real:
    case GCNCFieldType::Feed:
        return ReadDouble(file);
    // Texts do not travel as double. GCNCReadField takes them through GCNCReadFieldText, so
    // nothing is consumed here.
    case GCNCFieldType::Text:
        break;
    }
    return std::nullopt;
}

std::string GCNCReadFieldText(std::FILE* file) {
    return ReadQuotedText(file);
}
