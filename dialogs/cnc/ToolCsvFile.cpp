// Checking, importing and exporting the tool storage's CSV files.
#include "dialogs/cnc/ToolCsvFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "cncconfig/CNCToolExchange.h"
#include "cncconfig/CNCToolTable.h"

namespace {

// A field of a value column: empty, "-" or a whole number text.
bool IsValueText(std::string text) {
    const auto notBlank = [](char c) { return c != ' ' && c != '\t'; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    if (text.empty() || text == "-")
        return true;
    std::replace(text.begin(), text.end(), ',', '.');
    const char* first = text.data();
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string LineProblem(size_t line, const std::string& reason) {
    return "line " + std::to_string(line) + ": " + reason;
}

} // namespace

std::optional<std::string> ToolCsvProblem(std::string_view text) {
    std::vector<bool> valueColumns; // of the last header line
    std::vector<std::string> fields(1);
    size_t line = 1;
    size_t lineStart = 0;
    bool quoted = false;
    const auto endLine = [&](size_t at) -> std::optional<std::string> {
        if (at - lineStart > kToolCsvMaxLineLength)
            return LineProblem(line, "longer than " + std::to_string(kToolCsvMaxLineLength) + " characters");
        if (std::find(fields.begin(), fields.end(), "Name") != fields.end()) {
            valueColumns.assign(fields.size(), false);
            for (size_t i = 0; i < fields.size(); ++i)
                valueColumns[i] = CNCToolCsvIsValueColumn(fields[i]);
        } else if (!fields.front().empty()) {
            for (size_t i = 0; i < fields.size() && i < valueColumns.size(); ++i) {
                if (valueColumns[i] && !IsValueText(fields[i]))
                    return LineProblem(line, "field " + std::to_string(i + 1) + " \"" + fields[i] +
                                                 "\" is no number");
            }
        }
        fields.assign(1, std::string());
        return std::nullopt;
    };
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (at - lineStart > kToolCsvMaxLineLength)
            return LineProblem(line, "longer than " + std::to_string(kToolCsvMaxLineLength) + " characters");
        if (quoted) {
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                fields.back().push_back('"');
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back().push_back(c);
                // Lines are counted as the file has them, also inside a quoted field.
                if (c == '\n') {
                    ++line;
                    lineStart = at + 1;
                }
            }
            continue;
        }
        if (c == '"' && fields.back().empty()) {
            quoted = true;
        } else if (c == ';') {
            if (fields.size() >= kToolCsvMaxFields)
                return LineProblem(line, "more than " + std::to_string(kToolCsvMaxFields) + " fields");
            fields.emplace_back();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
            if (std::optional<std::string> problem = endLine(at))
                return problem;
            ++line;
            lineStart = at + 1;
        } else {
            fields.back().push_back(c);
        }
    }
    if (lineStart < text.size())
        return endLine(text.size());
    return std::nullopt;
}

ToolCsvRead ImportToolCsv(CNCToolTable& table, const std::string& path) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return {path + ": " + std::strerror(errno)};
    std::string text;
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, read);
        if (text.size() > kToolCsvMaxBytes)
            return {path + ": larger than " + std::to_string(kToolCsvMaxBytes >> 20) + " MB"};
    }
    if (std::ferror(file.get()))
        return {path + ": " + std::strerror(errno)};
    if (std::optional<std::string> problem = ToolCsvProblem(text))
        return {path + ", " + *problem};
    const std::unique_ptr<FILE, int (*)(FILE*)> memory(fmemopen(text.data(), text.size(), "rb"),
                                                       &std::fclose);
    if (text.empty() || !memory)
        return {};
    CNCToolTableImportText(table, memory.get());
    return {};
}

GFileWrite ExportToolCsv(const CNCToolTable& table, const std::string& path, std::time_t when) {
    return GWriteFileAtomically(path,
                                [&](FILE* stream) { return CNCToolTableExportCSV(table, stream, when); });
}
