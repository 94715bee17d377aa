// Exchanging the tool table with other programs: semicolon-separated text in and out (a
// spreadsheet with named columns), and the "[ToolList]" key=value file of an outside control.
// The "#TOOLLIST" of the ticked tools is CNCToolTable::WriteMarked.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "cncconfig/CNCToolTable.h"

// The limits of an imported line: its characters (without the line break) and its fields.
inline constexpr size_t kCNCToolCsvMaxLineLength = 4096;
inline constexpr size_t kCNCToolCsvMaxFields = 256;

// Imports the tools of semicolon-separated text into the table. A line with an unquoted field
// "Name" (leading blanks removed, as from every field) is the header that names the columns
// ("D1", "SL", "NL", "R", "A", "N", "Type" ...); each later line whose first field is not empty
// updates the tool of its name or adds a new one (a name no tool has kept as it is, a taken one
// made unique, the number made unique; the new tool gets the line's values). In the value
// columns "-" is an undefined value, an empty field 0, and a decimal comma counts as a decimal
// point; the last line needs no line break. Lines before the first header and columns no header
// names are ignored. Quoted fields may hold separators and line breaks; lines are counted as
// the file has them.
// The text is taken whole or not at all: a line longer than kCNCToolCsvMaxLineLength, more than
// kCNCToolCsvMaxFields fields, a value field that is no finite number or a name that breaks the
// rule for stored names (StoredTextProblem) is a problem with the line its record ends on
// ("field 4 \"fifty\" is no number"), and the table stays as it was. A null stream is a
// problem of its own.
GSettingsRead CNCToolTableImportText(CNCToolTable& table, FILE* stream);

// Why the tools (only the ticked ones) cannot be exchanged: "tool 3 (T7): the name ..." for the
// first tool whose name breaks the rule for stored names; empty when they can. Both exports
// refuse such a table.
std::string CNCToolExchangeProblem(const CNCToolTable& table, bool markedOnly);

// Writes every tool as semicolon-separated text: two title lines (with the time `when` in the
// C library's ctime form), the column header, one line per tool. Undefined values are "-"; in
// German ('.' written as ',') decimal commas. Names are quoted where the import would read them
// otherwise. Writes nothing and answers false when CNCToolExchangeProblem finds a problem.
[[nodiscard]] bool CNCToolTableExportCSV(const CNCToolTable& table, FILE* stream, std::time_t when);

// Writes the ticked tools as "[ToolList]" for an outside control, numbered by their table
// positions, the changer pocket (+1) as "numP", and "numTools" last without a line break.
// Undefined diameters and lengths are left out, never written as the marker. Writes nothing and
// answers false when a ticked tool's name breaks the rule for stored names.
[[nodiscard]] bool CNCToolTableExportIni(const CNCToolTable& table, FILE* stream);

// The tool number of the outside control for a kind; 0 for kinds it does not know.
int32_t CNCToolTypeControlNumber(int32_t type);
