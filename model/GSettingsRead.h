// Reading the settings files (options, controller configuration, machine list, technology
// data): the outcome of a read with the file and line of its first problem, and a reader whose
// value readers tell a damaged value from a good one instead of taking it as 0.
//
// A settings reader reads into a fresh record and hands it over only when the whole file was
// read, so a failed read never replaces what the user had.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A value of a settings file that was read but not taken as it stands (held within its range,
// replaced by a default): the line (from 1) of the value and what was taken instead.
struct GSettingsNote {
    int32_t line = 0;
    std::string text;
};

// The outcome of reading a settings file. Complete when `problem` is empty; otherwise `line`
// (from 1) is where the problem was found, and `file` names the file when the read went through
// GReadSettingsFile (a stream alone has no name). `notes` lists, in file order, the values a
// complete read took otherwise than the file gave them.
struct [[nodiscard]] GSettingsRead {
    std::string file;
    int32_t line = 0;
    std::string problem;
    std::vector<GSettingsNote> notes;

    bool IsComplete() const { return problem.empty(); }
    explicit operator bool() const { return IsComplete(); }
    // "file:line: problem" with the parts that are known; empty when complete.
    std::string Message() const;
    // One "file:line: text" per note, in the same form as Message().
    std::vector<std::string> NoteMessages() const;
};

// Opens the file at `path` for reading, hands it to the reader and names the file in the
// outcome. A file that cannot be opened is a problem of line 0.
GSettingsRead GReadSettingsFile(const std::string& path, const std::function<GSettingsRead(FILE*)>& reader);

// A read in progress on one stream: its first problem and the value readers that find one.
// Every value is the next word after white space, read whole: the end of the stream, a word
// that is not a value of the form, or a number outside the range of its type is a problem of
// its key, never 0 and never a clamped value. After the first problem every value reader gives
// nothing, so a reader's loops stop at it.
class GSettingsReader {
public:
    explicit GSettingsReader(FILE* stream) : stream_(stream) {}

    FILE* Stream() const { return stream_; }
    bool Failed() const { return !outcome_.IsComplete(); }
    const GSettingsRead& Outcome() const { return outcome_; }

    // Records a problem unless one is kept already. Its line is that of the first character
    // after the white space at the stream offset, or, when only white space follows, that of the
    // last character before it (a file cut short is reported on its last line). The stream
    // position is kept.
    void FailAt(long offset, std::string problem);
    // The same at the current position.
    void Fail(std::string problem);
    // Records a note about the value that starts at the stream offset (its line found as for
    // FailAt). Notes of a read that fails are dropped with it: nothing was taken.
    void NoteAt(long offset, std::string text);

    // Checks of a whole file, for readers whose format has no end mark of its own to tell a
    // complete file from one cut short. Each records its problem and answers false.
    // Every byte is text: no NUL and no control character other than white space (a file of
    // binary data, or a text that a failing medium filled with zeros).
    bool CheckTextBytes();
    // The file ends with a line end, so its last line is whole; an empty file ends nowhere.
    bool CheckLastLineWhole();
    // The file ends with an empty line (two line ends with nothing but blanks between them).
    bool CheckEndsWithEmptyLine(std::string_view what);

    std::optional<int32_t> Int(std::string_view key);       // decimal, an optional sign
    std::optional<uint32_t> Unsigned(std::string_view key); // decimal, no '-'
    std::optional<uint32_t> Hex(std::string_view key);  // hexadecimal, an optional "0x"
    std::optional<double> Double(std::string_view key); // finite, '.' as the decimal point
    std::optional<float> Float(std::string_view key);   // finite within float's range
    // The text between a '"' right after the white space and the next '"' that no backslash
    // protects, unescaped, single-byte text taken as Windows-1252 (EnsureUtf8). A text cut by the
    // end of the stream is no text.
    std::optional<std::string> Text(std::string_view key);

    // The value into the field; false (the field unchanged) on a problem. A flag is an integer,
    // true when not 0.
    bool Read(std::string_view key, bool& field);
    bool Read(std::string_view key, int32_t& field);
    bool Read(std::string_view key, uint32_t& field);
    bool Read(std::string_view key, double& field);
    bool Read(std::string_view key, float& field);
    bool Read(std::string_view key, std::string& field);

    // Numbers held within a range, as every numeric field of a settings file is read: the word is
    // read whole as a number of its form, of any size (a whole number of any number of digits, a
    // real number beyond the doubles, which lies beyond every range), and a number outside
    // [low, high] is taken as the nearer end, with a note of its line (NoteOutside). A word that
    // is no number of the form is a problem of the key, as above.
    std::optional<int64_t> WholeWithin(std::string_view key, int64_t low, int64_t high);
    // The number as the file gives it, of any size (a whole number beyond int64 as its end, a
    // real one beyond the doubles as an infinity), for a reader that holds and notes it itself.
    std::optional<int64_t> WholeOfAnySize(std::string_view key);
    std::optional<double> RealOfAnySize(std::string_view key);
    std::optional<double> RealWithin(std::string_view key, double low, double high);
    // The same into a field; false (the field unchanged) on a problem. A flag holds 0 or 1.
    bool ReadWithin(std::string_view key, bool& field);
    bool ReadWithin(std::string_view key, int32_t& field, int64_t low, int64_t high);
    bool ReadWithin(std::string_view key, uint32_t& field, int64_t low, int64_t high);
    bool ReadWithin(std::string_view key, double& field, double low, double high);

    // Notes of a number taken otherwise than the file gives it, in the language of the user
    // (gUiLanguage), at the value that starts at the stream offset. `read` is the number as the
    // note shows it (GSettingsShown, or the word itself).
    // "the value of KEY (READ) is outside LOW to HIGH and is taken as TAKEN"
    void NoteOutside(long offset, std::string_view key, std::string_view read, double low, double high,
                     std::string_view taken);
    // "the value of KEY (READ) is taken as TAKEN"
    void NoteTaken(long offset, std::string_view key, std::string_view read, std::string_view taken);
    // "the value of KEY (READ) is finer than the file writes it and is taken as TAKEN"
    void NoteFiner(long offset, std::string_view key, std::string_view read, std::string_view taken);

private:
    enum class Form { Int, Unsigned, Hex, Real, Text };
    // The word of a number, or nothing with the key's problem recorded.
    std::optional<std::string> NumberWord(std::string_view key, Form form, long& start);
    void FailValue(long start, std::string_view key, Form form, std::string_view word);
    template <typename T> std::optional<T> Number(std::string_view key, Form form);

    FILE* stream_;
    GSettingsRead outcome_;
};

// A number as the notes of a read show it: at most ten significant digits, whole numbers without
// decimals ("20000", "0.005", "1e+300").
std::string GSettingsShown(double number);

// Runs `read` (a callable taking the GSettingsReader) on the stream and gives its outcome; a
// null stream is a problem of its own.
template <typename Read> GSettingsRead GSettingsReadStream(FILE* stream, Read read) {
    GSettingsReader reader(stream);
    if (stream == nullptr)
        reader.Fail("there is no file to read");
    else
        read(reader);
    return reader.Outcome();
}
