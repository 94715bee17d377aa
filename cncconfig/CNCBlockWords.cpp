// Looking at the next word of a settings block, and the names the blocks store.
#include "cncconfig/CNCBlockWords.h"

#include "model/GTextFormat.h"
#include "model/TextEncoding.h"

std::string CNCPeekWord(FILE* stream) {
    const long position = std::ftell(stream);
    GRecordToken word = ReadWord(stream, kCNCBlockWordMaxLength);
    std::fseek(stream, position, SEEK_SET);
    return std::move(word.text);
}

bool CNCTakeWord(FILE* stream, std::string_view word) {
    const long position = std::ftell(stream);
    if (ReadWord(stream, kCNCBlockWordMaxLength).Is(word))
        return true;
    std::fseek(stream, position, SEEK_SET);
    return false;
}

const char* CNCNumberWordFormat(const char* fixedForm, double value) {
    return FormatText(fixedForm, value).size() <= kCNCBlockWordMaxLength ? fixedForm : "%.17g";
}

bool CNCReadStoredName(GSettingsReader& reader, std::string_view key, std::string& field) {
    const long start = std::ftell(reader.Stream());
    std::string name;
    if (!reader.Read(key, name))
        return false;
    if (const std::string problem = StoredTextProblem(name, kCNCNameMaxLength); !problem.empty()) {
        name = StorableText(name, kCNCNameMaxLength);
        reader.NoteAt(start, "the value of " + std::string(key) + " " + problem + " and is taken as \"" +
                                 name + "\"");
    }
    field = std::move(name);
    return true;
}

std::string CNCStoredNameProblem(std::string_view what, std::string_view name) {
    const std::string problem = StoredTextProblem(name, kCNCNameMaxLength);
    if (problem.empty())
        return {};
    constexpr size_t kShownBytes = 40;
    return "the " + std::string(what) + " \"" + StorableText(name, kShownBytes) + "\" " + problem;
}
