// Reading the keys of a block of the settings files (tools, cutting data, materials, changer,
// machines): words up to the next word that begins with '#', which is put back for the next
// reader; and looking at the next word without taking it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cncconfig/CNCValueRanges.h"
#include "model/GRecordReader.h"
#include "model/GSettingsRead.h"

// Longest word of these blocks; a longer one is no key and is passed over.
inline constexpr size_t kCNCBlockWordMaxLength = 255;

struct CNCBlockWordRun {
    int32_t words = 0;             // words handed over or passed over, the '#' word not counted
    bool endOfStreamFirst = false; // the stream ended before the first word
    std::string keyword;           // the '#' word that ended the run, empty at the end of the stream
};

// Hands every complete word to `onKey`, which reads the key's value through the reader. Stops
// at the first problem the reader records.
template <typename OnKey> CNCBlockWordRun CNCReadBlockWords(GSettingsReader& reader, OnKey onKey) {
    FILE* stream = reader.Stream();
    CNCBlockWordRun run;
    while (!reader.Failed()) {
        const long position = std::ftell(stream);
        const GRecordToken word = ReadWord(stream, kCNCBlockWordMaxLength);
        if (word.status == GTokenStatus::EndOfStream) {
            run.endOfStreamFirst = run.words == 0;
            return run;
        }
        if (word.text.front() == '#') {
            std::fseek(stream, position, SEEK_SET);
            run.keyword = word.text;
            return run;
        }
        ++run.words;
        if (word.IsOk())
            onKey(word.text);
    }
    return run;
}

// The next word, empty at the end of the stream; the stream stays where it was.
std::string CNCPeekWord(FILE* stream);
// True, with the stream after it, when the next word is `word`; otherwise the stream stays.
bool CNCTakeWord(FILE* stream, std::string_view word);

// The printf form of a number word of these blocks: `fixedForm` (such as "%f") when the value so
// written is a word the reader takes, the shortest exact form "%.17g" when its digits would be
// longer (from about 1e248 on).
const char* CNCNumberWordFormat(const char* fixedForm, double value);

// The decimals a number is written with ("%.*f"), as its value asks; null for a number whose
// form holds every value it is given.
using CNCDecimalsOf = int (*)(double value);
// The decimals of the "%f" form.
inline int CNCSixDecimals(double) {
    return 6;
}

// Reads a number of a CNC record. The marker of a value not set (within 0.1 of CNCUndefined) is
// kept as the exact marker. Any other number is held to the range, with a note; one within it
// that its written form (`decimalsOf`) cannot hold is taken as the value that form reads back as,
// with a note, so that what is in use is what the file then holds. False, the field unchanged,
// on a problem.
bool CNCReadNumber(GSettingsReader& reader, std::string_view key, double& field, const CNCValueRange& range,
                   CNCDecimalsOf decimalsOf);

// Reads a whole number of a CNC record held to [low, high], with a note: to the nearer end, or,
// for a code whose ends mean something else (a unit, a kind), to `outside`.
std::optional<int64_t> CNCReadWholeNumber(GSettingsReader& reader, std::string_view key, int64_t low, int64_t high,
                                          std::optional<int64_t> outside = std::nullopt);
template <typename T>
bool CNCReadWhole(GSettingsReader& reader, std::string_view key, T& field, int64_t low, int64_t high,
                  std::optional<int64_t> outside = std::nullopt) {
    const std::optional<int64_t> value = CNCReadWholeNumber(reader, key, low, high, outside);
    if (value)
        field = static_cast<T>(*value);
    return value.has_value();
}

// The longest tool or material name the files take: the text import reads fields of at most 255
// characters.
inline constexpr size_t kCNCNameMaxLength = 255;

// Reads the quoted name of `key` into the field. A name that breaks the rule for stored names
// (StoredTextProblem) is held within it (StorableText) with a note of its line, so that a file
// from elsewhere still reads and the name written back reads back the same. False, the field
// unchanged, when there is no quoted text.
bool CNCReadStoredName(GSettingsReader& reader, std::string_view key, std::string& field);

// Why a name cannot be written to the files: "the <what> \"...\" holds ..." as
// StoredTextProblem says, the name shown within the rule; empty when it can.
std::string CNCStoredNameProblem(std::string_view what, std::string_view name);
