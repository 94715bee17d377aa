// The outcome of a settings read and the strict value readers.
#include "model/GSettingsRead.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "model/GRecordReader.h"
#include "model/GTextCut.h"
#include "model/GTextEscape.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/TextEncoding.h"

namespace {

// Longest value word; a longer one is no value of any form.
constexpr size_t kValueWordMaxLength = 255;
// Longest piece of a refused value shown in a problem.
constexpr size_t kShownValueLength = 40;

// The 1-based line of the first character after the white space at `offset`, or of the last
// character before it when only white space follows. Reads the stream from its start.
int32_t LineAt(FILE* stream, long offset) {
    // Walks the file byte by byte, so `offset` must be a byte position as ftell gives it for a
    // binary stream. The stream is left wherever the walk stops; FailAt and NoteAt save their
    // position before the call and seek back after it.
    std::rewind(stream);
    int32_t line = 1;
    int32_t lineOfLastText = 1;
    long position = 0;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream), ++position) {
        if (!IsTextSpace(c)) {
            if (position >= offset)
                return line;
            lineOfLastText = line;
        }
        // Counted after the test above, so a line end still belongs to the line it closes.
        if (c == '\n')
            ++line;
    }
    // Reached when nothing but white space follows `offset`. For a file that ends in "key\n" this
    // names the line of the key and not the empty line after it.
    return lineOfLastText;
}

// Tests the shape only, not the size: an optional sign and at least one decimal digit. After a
// failed parse this tells a number too large for its type from a word that is no number; a lone
// "-" is refused.
bool IsSignedDigits(std::string_view word) {
    if (!word.empty() && (word.front() == '+' || word.front() == '-'))
        word.remove_prefix(1);
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string_view FormName(bool integer, bool hex) {
    if (hex)
        return "hexadecimal number";
    return integer ? "integer" : "number";
}

// Strict parse of the whole word, independent of the locale. std::from_chars accepts neither a
// leading '+' nor a "0x" prefix, so both are removed first.
template <typename T> std::optional<T> ParseWhole(std::string_view word, int base) {
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    // "0x1F" and "1F" both give 31. A bare "0x" keeps its prefix, so the parse stops at the x and
    // the word is refused.
    if (base == 16 && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
        word.remove_prefix(2);
    T value{};
    std::from_chars_result result{};
    // The floating-point overload of from_chars has no base parameter, so `base` has no effect for
    // real types.
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(word.data(), word.data() + word.size(), value);
    else
        result = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The parse must use up the word: "12px" yields 12 but stops at the p and is refused. The
    // empty test catches a word that was only "+".
    if (word.empty() || result.ec != std::errc() || result.ptr != word.data() + word.size())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also reads "inf" and "nan"; neither counts as a value here.
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

// A whole number of any number of digits: one beyond the int64 range is taken as its end, which
// lies beyond every range a field holds. Nothing for a word that is no whole number.
std::optional<int64_t> ParseWholeOfAnySize(std::string_view word) {
    if (const std::optional<int64_t> value = ParseWhole<int64_t>(word, 10))
        return value;
    // The parse above fails both for a malformed word and for one beyond int64. Only signed digits
    // get past this line, so "99999999999999999999" becomes the int64 maximum, and with a '-' the
    // minimum.
    if (!IsSignedDigits(word))
        return std::nullopt;
    return word.front() == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// A real number of any magnitude: one too large for a double is an infinity of its sign, one too
// small is zero. Nothing for a word that is no number, and for the words of the infinities and
// of "not a number", which no writer writes.
std::optional<double> ParseRealOfAnySize(std::string_view word) {
    if (const std::optional<double> value = ParseWhole<double>(word, 10))
        return value;
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    // A second try in the wider type, for words a double cannot hold. Where long double has the
    // larger range, "1e-400" parses here and becomes zero in the cast.
    long double wide = 0;
    const std::from_chars_result result = std::from_chars(word.data(), word.data() + word.size(), wide);
    if (word.empty() || result.ptr != word.data() + word.size())
        return std::nullopt;
    // "inf" and "nan" parse without an error here too, so the finite test is what refuses them.
    if (result.ec == std::errc())
        return std::isfinite(wide) ? std::optional<double>(static_cast<double>(wide)) : std::nullopt;
    if (result.ec != std::errc::result_out_of_range)
        return std::nullopt;
    // Beyond even the long doubles: the sign of the exponent tells a huge number from a tiny one.
    const size_t exponent = word.find_first_of("eE");
    // "1e-99999" gives zero and "-1e99999" minus infinity. A word without an exponent does not get
    // this far: NumberWord limits words to 255 characters, and that many plain digits stay within
    // the range of a double.
    const bool tiny = exponent != std::string_view::npos && exponent + 1 < word.size() && word[exponent + 1] == '-';
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return word.front() == '-' ? -magnitude : magnitude;
}

// True when nothing follows in the stream; the stream stays where it was.
bool AtEndOfStream(FILE* stream) {
    const int c = std::fgetc(stream);
    if (c == EOF)
        return true;
    std::ungetc(c, stream);
    return false;
}

// A byte that no text holds: a control character other than white space. Bytes from 0x80 on
// are text (UTF-8 or Windows-1252).
bool IsNoTextByte(int c) {
    // `c` must be a value from fgetc (0 to 255). A plain char that is signed would make bytes from
    // 0x80 on negative, and they would pass for control characters.
    return (c < 0x20 && !IsTextSpace(c)) || c == 0x7F;
}

// The value into the field, when there is one.
template <typename T> bool Store(std::optional<T> value, T& field) {
    // Without a value the field keeps what it held, so a default set before the read survives a
    // failed one.
    if (value)
        field = std::move(*value);
    return value.has_value();
}

} // namespace

std::string GSettingsRead::Message() const {
    if (IsComplete())
        return {};
    std::string message = file;
    if (line > 0)
        message += (message.empty() ? "line " : ":") + std::to_string(line);
    if (!message.empty())
        message += ": ";
    return message + problem;
}

// Notes take the same prefix as the problem but are kept apart from it: they report values that
// were adjusted while the read went on.
std::vector<std::string> GSettingsRead::NoteMessages() const {
    std::vector<std::string> messages;
    for (const GSettingsNote& note : notes) {
        std::string message = file;
        if (note.line > 0)
            message += (message.empty() ? "line " : ":") + std::to_string(note.line);
        messages.push_back(message.empty() ? note.text : message + ": " + note.text);
    }
    return messages;
}

GSettingsRead GReadSettingsFile(const std::string& path, const std::function<GSettingsRead(FILE*)>& reader) {
    GSettingsRead outcome;
    // Binary mode keeps ftell offsets equal to the byte counts in LineAt. The unique_ptr closes
    // the file on every way out, also when the reader throws, and does not call fclose for a null
    // pointer.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (file)
        outcome = reader(file.get());
    else
        outcome.problem = "the file cannot be opened";
    // Set after the reader has run, because its returned outcome replaces the whole record.
    outcome.file = path;
    return outcome;
}

// ---- GSettingsReader ---------------------------------------------------------------------

void GSettingsReader::FailAt(long offset, std::string problem) {
    // The first problem stays. Failures that follow from it are dropped, so the message names the
    // cause and not a consequence.
    if (Failed())
        return;
    outcome_.problem = std::move(problem);
    if (stream_ == nullptr)
        return;
    // LineAt moves the stream, so the position is put back for the caller. The line is counted
    // from the start of the file, a cost paid only when there is something to report.
    const long position = std::ftell(stream_);
    outcome_.line = LineAt(stream_, offset);
    std::fseek(stream_, position, SEEK_SET);
}

void GSettingsReader::Fail(std::string problem) {
    // Uses the current position, so the reported line is that of the next text, or of the last
    // text when none follows.
    FailAt(stream_ == nullptr ? 0 : std::ftell(stream_), std::move(problem));
}

void GSettingsReader::NoteAt(long offset, std::string text) {
    // Once the read has failed, further notes are dropped; those collected before stay in the
    // outcome.
    if (Failed() || stream_ == nullptr)
        return;
    const long position = std::ftell(stream_);
    outcome_.notes.push_back({LineAt(stream_, offset), std::move(text)});
    std::fseek(stream_, position, SEEK_SET);
}

// Scans the whole file from its start, wherever the stream stands, and returns to that place
// afterwards. Only the first such byte is reported.
bool GSettingsReader::CheckTextBytes() {
    if (Failed() || stream_ == nullptr)
        return !Failed();
    const long position = std::ftell(stream_);
    std::rewind(stream_);
    long offset = 0;
    for (int c = std::fgetc(stream_); c != EOF; c = std::fgetc(stream_), ++offset) {
        if (IsNoTextByte(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c));
            // The byte is no white space, so LineAt stops exactly on it and gives its own line.
            FailAt(offset, std::string("the file holds a byte that is no text (") + code + ")");
            break;
        }
    }
    std::fseek(stream_, position, SEEK_SET);
    return !Failed();
}

bool GSettingsReader::CheckLastLineWhole() {
    if (Failed() || stream_ == nullptr)
        return !Failed();
    const long position = std::ftell(stream_);
    std::fseek(stream_, 0, SEEK_END);
    const long size = std::ftell(stream_);
    int last = EOF;
    // Only the last byte matters: "\r\n" ends in '\n' as well, so both kinds of line end pass.
    if (size > 0) {
        std::fseek(stream_, size - 1, SEEK_SET);
        last = std::fgetc(stream_);
    }
    std::fseek(stream_, position, SEEK_SET);
    if (size <= 0)
        FailAt(0, "the file is empty");
    else if (last != '\n')
        FailAt(size, "the file ends inside its last line: it is cut short");
    return !Failed();
}

bool GSettingsReader::CheckEndsWithEmptyLine(std::string_view what) {
    // The scan below relies on this check: the last byte is then known to be a line end.
    if (!CheckLastLineWhole())
        return false;
    const long position = std::ftell(stream_);
    std::fseek(stream_, 0, SEEK_END);
    // Back from the last line end over blanks to the line end before them.
    bool emptyLine = false;
    // Starts at the byte before that final line end. "a\n\n" meets '\n' at once and passes;
    // "a\r\n\r\n" steps over the '\r' first; "a\n" meets the a and fails. A last line of blanks
    // counts as empty.
    for (long at = std::ftell(stream_) - 2; at >= 0; --at) {
        std::fseek(stream_, at, SEEK_SET);
        const int c = std::fgetc(stream_);
        if (c == '\n')
            emptyLine = true;
        if (c == '\n' || !IsTextSpace(c))
            break;
    }
    std::fseek(stream_, 0, SEEK_END);
    const long size = std::ftell(stream_);
    std::fseek(stream_, position, SEEK_SET);
    if (!emptyLine)
        FailAt(size, "the file ends without the empty line after " + std::string(what) + ": it is cut short");
    return !Failed();
}

// Picks the most telling message for a refused word: missing at the end of the file, cut off by
// it, out of range, or of the wrong form. An empty `word` stands for the end of the file.
void GSettingsReader::FailValue(long start, std::string_view key, Form form, std::string_view word) {
    const std::string name(key);
    if (word.empty()) {
        FailAt(start, "the file ends before the value of " + name);
        return;
    }
    const std::string shown(word.substr(0, kShownValueLength));
    // A word that runs into the end of the file may be the start of a good value: the file is
    // cut, which says more than the broken value it left.
    if (AtEndOfStream(stream_)) {
        FailAt(start, "the file ends inside the value of " + name + " (" + shown + ")");
        return;
    }
    const bool integer = form == Form::Int || form == Form::Unsigned;
    // Digits that were still refused can only be out of range: "99999999999" for an Int, or "-5"
    // for an Unsigned.
    if (integer && IsSignedDigits(word))
        FailAt(start, "the value of " + name + " (" + shown + ") is outside the range of its integer");
    else if (form == Form::Real && ParseWhole<long double>(word, 10))
        FailAt(start, "the value of " + name + " (" + shown + ") is outside the range of its number");
    else
        FailAt(start, "the value of " + name + " (" + shown + ") is no " +
                          std::string(FormName(integer, form == Form::Hex)));
}

std::optional<std::string> GSettingsReader::NumberWord(std::string_view key, Form form, long& start) {
    if (Failed())
        return std::nullopt;
    // Taken before the white space in front of the value. LineAt skips that space, so a problem is
    // reported on the line of the value even when it stands below its key.
    start = std::ftell(stream_);
    GRecordToken word = ReadWord(stream_, kValueWordMaxLength);
    if (word.status == GTokenStatus::EndOfStream) {
        FailValue(start, key, form, {});
        return std::nullopt;
    }
    // A word that begins with '#' is the next block's keyword: the value is missing. The problem
    // belongs to the line of the key, which ends just before `start`.
    if (word.text.front() == '#') {
        FailAt(start > 0 ? start - 1 : start,
               "the value of " + std::string(key) + " is missing before " + word.text);
        return std::nullopt;
    }
    if (!word.IsOk()) {
        FailValue(start, key, form, word.text);
        return std::nullopt;
    }
    return std::move(word.text);
}

// The strict path behind Int, Unsigned, Hex, Double and Float: a value that does not fit T fails
// the read. The "AnySize" and "Within" methods accept such a value instead.
template <typename T> std::optional<T> GSettingsReader::Number(std::string_view key, Form form) {
    long start = 0;
    const std::optional<std::string> word = NumberWord(key, form, start);
    if (!word)
        return std::nullopt;
    // An unsigned value takes no '-', not even "-0": from_chars refuses the sign.
    const std::optional<T> value = ParseWhole<T>(*word, form == Form::Hex ? 16 : 10);
    if (!value)
        FailValue(start, key, form, *word);
    return value;
}

std::optional<int32_t> GSettingsReader::Int(std::string_view key) {
    return Number<int32_t>(key, Form::Int);
}
std::optional<uint32_t> GSettingsReader::Unsigned(std::string_view key) {
    return Number<uint32_t>(key, Form::Unsigned);
}

std::optional<uint32_t> GSettingsReader::Hex(std::string_view key) {
    return Number<uint32_t>(key, Form::Hex);
}
std::optional<double> GSettingsReader::Double(std::string_view key) {
    return Number<double>(key, Form::Real);
}
// Parsed directly as a float, so the range checked is that of the float and not of a double.
std::optional<float> GSettingsReader::Float(std::string_view key) {
    return Number<float>(key, Form::Real);
}

std::optional<std::string> GSettingsReader::Text(std::string_view key) {
    if (Failed())
        return std::nullopt;
    const long start = std::ftell(stream_);
    int c = std::fgetc(stream_);
    while (c != EOF && IsTextSpace(c))
        c = std::fgetc(stream_);
    if (c != '"') {
        if (c == EOF) {
            FailValue(start, key, Form::Text, {});
        } else {
            // Put back so that ReadWord sees the whole word and the message can show it from its
            // first character.
            std::ungetc(c, stream_);
            const GRecordToken word = ReadWord(stream_, kValueWordMaxLength);
            FailAt(start, "the value of " + std::string(key) + " (" + word.text.substr(0, kShownValueLength) +
                              ") is no quoted text");
        }
        return std::nullopt;
    }
    std::string text;
    for (c = std::fgetc(stream_); c != '"'; c = std::fgetc(stream_)) {
        if (c == EOF) {
            Fail("the file ends inside the quoted value of " + std::string(key));
            return std::nullopt;
        }
        text.push_back(static_cast<char>(c));
        if (c == '\\') {
            c = std::fgetc(stream_);
            if (c == EOF) {
                Fail("the file ends inside the quoted value of " + std::string(key));
                return std::nullopt;
            }
            text.push_back(static_cast<char>(c));
        }
    }
    // Unescaping comes first, so EnsureUtf8 also sees the bytes that escapes produce.
    return EnsureUtf8(UnescapeString(text));
}

// Any integer other than 0 is true, so "2" and "-1" both set the field, without a note.
bool GSettingsReader::Read(std::string_view key, bool& field) {
    const std::optional<int32_t> value = Int(key);
    if (value)
        field = *value != 0;
    return value.has_value();
}

bool GSettingsReader::Read(std::string_view key, int32_t& field) {
    return Store(Int(key), field);
}
bool GSettingsReader::Read(std::string_view key, uint32_t& field) {
    return Store(Unsigned(key), field);
}
bool GSettingsReader::Read(std::string_view key, double& field) {
    return Store(Double(key), field);
}
bool GSettingsReader::Read(std::string_view key, float& field) {
    return Store(Float(key), field);
}
bool GSettingsReader::Read(std::string_view key, std::string& field) {
    return Store(Text(key), field);
}

// Fails only for a missing or malformed word. A number beyond int64 comes back as the nearest end
// of that range, for the caller to limit.
std::optional<int64_t> GSettingsReader::WholeOfAnySize(std::string_view key) {
    long start = 0;
    const std::optional<std::string> word = NumberWord(key, Form::Int, start);
    if (!word)
        return std::nullopt;
    const std::optional<int64_t> value = ParseWholeOfAnySize(*word);
    if (!value)
        FailValue(start, key, Form::Int, *word);
    return value;
}

// Limits a value to the range and notes the change instead of failing: "300" with the range 0 to
// 255 gives 255. `low` must not exceed `high`, which std::clamp requires.
std::optional<int64_t> GSettingsReader::WholeWithin(std::string_view key, int64_t low, int64_t high) {
    // Kept from before the read, since the stream stands behind the value by the time a note is
    // needed.
    const long start = stream_ == nullptr ? 0 : std::ftell(stream_);
    std::optional<int64_t> value = WholeOfAnySize(key);
    if (value && (*value < low || *value > high)) {
        const int64_t taken = std::clamp(*value, low, high);
        NoteOutside(start, key, std::to_string(*value), static_cast<double>(low), static_cast<double>(high),
                    std::to_string(taken));
        value = taken;
    }
    return value;
}

std::optional<double> GSettingsReader::RealOfAnySize(std::string_view key) {
    long start = 0;
    const std::optional<std::string> word = NumberWord(key, Form::Real, start);
    if (!word)
        return std::nullopt;
    const std::optional<double> value = ParseRealOfAnySize(*word);
    if (!value)
        FailValue(start, key, Form::Real, *word);
    return value;
}

std::optional<double> GSettingsReader::RealWithin(std::string_view key, double low, double high) {
    const long start = stream_ == nullptr ? 0 : std::ftell(stream_);
    std::optional<double> value = RealOfAnySize(key);
    // The parser lets no NaN through, so these comparisons catch every value outside the range.
    // "1e400" arrives as infinity and is taken as `high`.
    if (value && (*value < low || *value > high)) {
        const double taken = std::clamp(*value, low, high);
        NoteOutside(start, key, GSettingsShown(*value), low, high, GSettingsShown(taken));
        value = taken;
    }
    return value;
}

// Unlike Read for a bool, "-1" becomes 0 and so false, and "2" becomes 1 and so true, each with a
// note.
bool GSettingsReader::ReadWithin(std::string_view key, bool& field) {
    const std::optional<int64_t> value = WholeWithin(key, 0, 1);
    if (value)
        field = *value != 0;
    return value.has_value();
}

bool GSettingsReader::ReadWithin(std::string_view key, int32_t& field, int64_t low, int64_t high) {
    // The bounds are first cut to what the field's type holds, so the cast below cannot change the
    // value, however wide the caller's range is.
    const std::optional<int64_t> value = WholeWithin(key, std::max<int64_t>(low, INT32_MIN), std::min<int64_t>(high, INT32_MAX));
    if (value)
        field = static_cast<int32_t>(*value);
    return value.has_value();
}

bool GSettingsReader::ReadWithin(std::string_view key, uint32_t& field, int64_t low, int64_t high) {
    // A negative value is raised to at least 0 with a note, where Read for the same type fails on
    // the sign.
    const std::optional<int64_t> value = WholeWithin(key, std::max<int64_t>(low, 0), std::min<int64_t>(high, UINT32_MAX));
    if (value)
        field = static_cast<uint32_t>(*value);
    return value.has_value();
}

bool GSettingsReader::ReadWithin(std::string_view key, double& field, double low, double high) {
    return Store(RealWithin(key, low, high), field);
}

// The arguments must keep the order of the placeholders in the text: key, value read, low, high,
// value taken. The temporary strings live until the whole statement ends, so their pointers hold
// throughout the formatting.
void GSettingsReader::NoteOutside(long offset, std::string_view key, std::string_view read, double low, double high,
                                  std::string_view taken) {
    NoteAt(offset, FormatText(std::string(gTextNoteValueOutside.Text()).c_str(), std::string(key).c_str(),
                              std::string(read).c_str(), GSettingsShown(low).c_str(), GSettingsShown(high).c_str(),
                              std::string(taken).c_str()));
}

// `offset` should be the position before the value was read, as in WholeWithin, so that the note
// gets the line of the value.
void GSettingsReader::NoteTaken(long offset, std::string_view key, std::string_view read, std::string_view taken) {
    NoteAt(offset, FormatText(std::string(gTextNoteValueTaken.Text()).c_str(), std::string(key).c_str(),
                              std::string(read).c_str(), std::string(taken).c_str()));
}

void GSettingsReader::NoteFiner(long offset, std::string_view key, std::string_view read, std::string_view taken) {
    NoteAt(offset, FormatText(std::string(gTextNoteValueFiner.Text()).c_str(), std::string(key).c_str(),
                              std::string(read).c_str(), std::string(taken).c_str()));
}

std::string GSettingsShown(double number) {
    // A number beyond the doubles is read as an infinity; the note says what it was.
    if (std::isinf(number))
        return number > 0 ? "> 1e+308" : "< -1e+308";
    // Ten significant digits show every 32-bit bound in full, such as 4294967295, and hide
    // rounding noise: 0.30000000000000004 appears as 0.3. Larger whole bounds appear rounded, in
    // exponent form.
    return FormatText("%.10g", number);
}
