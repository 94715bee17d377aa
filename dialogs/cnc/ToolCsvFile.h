// The tool storage's CSV files: an import checked as outside input before it touches the table,
// and an export written atomically, both reporting why they failed.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "model/GFileWrite.h"

class CNCToolTable;

// The largest file the import reads.
inline constexpr size_t kToolCsvMaxBytes = 4u << 20;

struct ToolCsvRead {
    std::string problem; // empty when the tools were merged
};

// Reads the file whole (up to kToolCsvMaxBytes) and merges its tools into the table
// (CNCToolTableImportText, which takes the text whole or not at all). A file that cannot be read,
// is too large or has a problem leaves the table as it was; the problem names the file and the
// line ("file, line 3: field 2 \"three\" is no number").
ToolCsvRead ImportToolCsv(CNCToolTable& table, const std::string& path);

// Writes the table as CSV through a temporary file that replaces the target only when complete.
// A tool name that cannot be exchanged (CNCToolExchangeProblem) is a problem that names the tool.
GFileWrite ExportToolCsv(const CNCToolTable& table, const std::string& path, std::time_t when);
