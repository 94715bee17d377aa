// The tool export's file: the writer chosen by the file's extension (compared without case) and
// the atomic write of the chosen tools.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "cncconfig/CNCToolTable.h"
#include "model/GFileWrite.h"

enum class ToolExportKind {
    Technology, // "ctcl": a "#TOOLLIST" of the ticked tools
    Csv,        // "csv": every tool of the table as semicolon-separated text
    Ini,        // "ini": the ticked tools as the outside control's tool list
    Unknown,    // any other extension, or none: nothing can be written
};

// The kind of the file's extension, in any case ("tools.CSV" is a CSV file).
ToolExportKind ToolExportKindOfPath(std::string_view path);

// Writes the table's tools in the kind of the path's extension through a temporary file that
// replaces the file only when complete; `when` dates the CSV title. An unknown kind writes
// nothing and is a problem, and so is a tool to be written whose name breaks the rule for
// stored names (the problem names the tool).
GFileWrite WriteToolExport(const CNCToolTable& table, const std::string& path, std::time_t when);
