// The tool storage's CSV files: an import checked as outside input before it touches the table,
// and an export written atomically, both reporting why they failed.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "model/GFileWrite.h"

class CNCToolTable;

// The limits of an imported file.
inline constexpr size_t kToolCsvMaxBytes = 4u << 20;
inline constexpr size_t kToolCsvMaxLineLength = 4096;
inline constexpr size_t kToolCsvMaxFields = 256;

// The first problem of the text as a tool list, "line N: reason", or nothing: a line longer than
// the limit, more fields than the limit, or a field of a value column (after the header line that
// names the columns) that is neither empty, "-" nor a number (a decimal comma counts as a point).
// Quoted fields may hold separators and line breaks; lines are counted as the file has them, and
// a problem of a field names the line its record ends on.
std::optional<std::string> ToolCsvProblem(std::string_view text);

struct ToolCsvRead {
    std::string problem; // empty when the tools were merged
};

// Reads the file whole (up to kToolCsvMaxBytes), checks it and only then merges its tools into the
// table (CNCToolTableImportText). A file that cannot be read, is too large or has a problem leaves
// the table as it was; the problem names the file or the line.
ToolCsvRead ImportToolCsv(CNCToolTable& table, const std::string& path);

// Writes the table as CSV through a temporary file that replaces the target only when complete.
GFileWrite ExportToolCsv(const CNCToolTable& table, const std::string& path, std::time_t when);
