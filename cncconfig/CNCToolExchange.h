// Exchanging the tool table with other programs: semicolon-separated text in and out (a
// spreadsheet with named columns), and the "[ToolList]" key=value file of an outside control.
// The "#TOOLLIST" of the ticked tools is CNCToolTable::WriteMarked.
#pragma once

#include <cstdio>
#include <ctime>
#include <string_view>

#include "cncconfig/CNCToolTable.h"

// Imports the tools of semicolon-separated text into the table. A line with a field "Name" is
// the header that names the columns ("D1", "SL", "NL", "R", "A", "N", "Type" ...); each later
// line whose first field is not empty updates the tool of its name or adds a new one (its name
// and number made unique; the new tool gets the line's values). "-" is an undefined value;
// a decimal comma counts as a decimal point; the last line needs no line break. Lines before
// the first header and columns no header names are ignored. False only for a null stream.
bool CNCToolTableImportText(CNCToolTable& table, FILE* stream);

// Whether the import reads the column of that header name as a number ("D1", "SL", "N" ...); the
// name and type columns are texts.
bool CNCToolCsvIsValueColumn(std::string_view header);

// Writes every tool as semicolon-separated text: two title lines (with the time `when` in the
// C library's ctime form), the column header, one line per tool. Undefined values are "-"; in
// German ('.' written as ',') decimal commas.
bool CNCToolTableExportCSV(const CNCToolTable& table, FILE* stream, std::time_t when);

// Writes the ticked tools as "[ToolList]" for an outside control, numbered by their table
// positions, the changer pocket (+1) as "numP", and "numTools" last without a line break.
// Undefined diameters and lengths are left out, never written as the marker.
bool CNCToolTableExportIni(const CNCToolTable& table, FILE* stream);

// The tool number of the outside control for a kind; 0 for kinds it does not know.
int32_t CNCToolTypeControlNumber(int32_t type);
