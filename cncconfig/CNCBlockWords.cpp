// Looking at the next word of a settings block, and the names the blocks store.
#include "cncconfig/CNCBlockWords.h"

#include <algorithm>

#include "cncconfig/CNCUndefined.h"
#include "model/AppString.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/TextEncoding.h"

// The stream must be seekable, since the word is really read and the position then restored. The
// seek also clears an end-of-file state set by the read.
std::string CNCPeekWord(FILE* stream) {
    const long position = std::ftell(stream);
    GRecordToken word = ReadWord(stream, kCNCBlockWordMaxLength);
    std::fseek(stream, position, SEEK_SET);
    return std::move(word.text);
}

// The whole word must match; on a mismatch the seek gives it back, so several words can be tried
// in turn.
bool CNCTakeWord(FILE* stream, std::string_view word) {
    const long position = std::ftell(stream);
    if (ReadWord(stream, kCNCBlockWordMaxLength).Is(word))
        return true;
    std::fseek(stream, position, SEEK_SET);
    return false;
}

const char* CNCNumberWordFormat(const char* fixedForm, double value) {
    // "%f" adds a point and six decimals: 2e247 takes 255 characters and still fits, 2e248 takes
    // 256 and switches. Seventeen significant digits are enough to read a double back exactly.
    return FormatText(fixedForm, value).size() <= kCNCBlockWordMaxLength ? fixedForm : "%.17g";
}

bool CNCReadNumber(GSettingsReader& reader, std::string_view key, double& field, const CNCValueRange& range,
                   CNCDecimalsOf decimalsOf) {
    // The place is noted before the read, so that a later note refers to where this value began.
    const long start = std::ftell(reader.Stream());
    const std::optional<double> read = reader.RealOfAnySize(key);
    if (!read)
        return false;
    // The marker is tested before clamping, which could otherwise pull it to an end of the range
    // and turn "not set" into a real value.
    if (!CNCIsDefined(*read)) {
        field = CNCUndefined;
        return true;
    }
    double value = std::clamp(*read, range.low, range.high);
    if (value != *read) {
        reader.NoteOutside(start, key, GSettingsShown(*read), range.low, range.high, GSettingsShown(value));
    } else if (decimalsOf != nullptr) {
        // The value is written and read back to see what the file would hold. With six decimals
        // 0.12345678 becomes "0.123457", and 0.123457 is what the field gets. A clamped value
        // skips this step.
        const std::string written = FormatText("%.*f", decimalsOf(value), value);
        if (const double readBack = StringToDouble(written); readBack != value) {
            reader.NoteFiner(start, key, GSettingsShown(*read), written);
            value = readBack;
        }
    }
    field = value;
    return true;
}

std::optional<int64_t> CNCReadWholeNumber(GSettingsReader& reader, std::string_view key, int64_t low, int64_t high,
                                          std::optional<int64_t> outside) {
    const long start = std::ftell(reader.Stream());
    std::optional<int64_t> value = reader.WholeOfAnySize(key);
    if (value && (*value < low || *value > high)) {
        // For a range of 0 to 3 a 7 becomes 3, or the value of `outside` if one is given.
        // `outside` is not itself checked against the range.
        const int64_t taken = outside.value_or(std::clamp(*value, low, high));
        reader.NoteOutside(start, key, std::to_string(*value), static_cast<double>(low), static_cast<double>(high),
                           std::to_string(taken));
        value = taken;
    }
    return value;
}

bool CNCReadStoredName(GSettingsReader& reader, std::string_view key, std::string& field) {
    const long start = std::ftell(reader.Stream());
    // Reading into a local keeps the field unchanged when the read fails.
    std::string name;
    if (!reader.Read(key, name))
        return false;
    if (const std::string problem = StoredTextProblem(name, kCNCNameMaxLength, {}, gUiLanguage); !problem.empty()) {
        // The name is replaced before the note is built, so the note gives the problem of the name
        // as read but shows the name that will be used.
        name = StorableText(name, kCNCNameMaxLength);
        reader.NoteAt(start, FormatText(std::string(gTextNoteTextTaken.Text()).c_str(), std::string(key).c_str(),
                                        problem.c_str(), name.c_str()));
    }
    field = std::move(name);
    return true;
}

// The name is judged against the full 255 limit, but the message shows it held to 40 bytes. The
// result begins in lower case, to be placed within a sentence.
std::string CNCStoredNameProblem(std::string_view what, std::string_view name) {
    const std::string problem = StoredTextProblem(name, kCNCNameMaxLength);
    if (problem.empty())
        return {};
    constexpr size_t kShownBytes = 40;
    return "the " + std::string(what) + " \"" + StorableText(name, kShownBytes) + "\" " + problem;
}
