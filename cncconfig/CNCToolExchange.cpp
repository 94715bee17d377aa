// Semicolon-separated text import and export of the tool table and the "[ToolList]" export.
#include "cncconfig/CNCToolExchange.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/TextEncoding.h"

namespace {

// ---- Reading fields ----------------------------------------------------------------------

struct Field {
    std::string text;
    bool endsLine = false;
    bool endsFile = false;
};

// The characters up to ';', a line feed, a carriage return or the end of the stream, leading
// blanks and tabs removed. Every other byte is an ordinary character; the text grows as far as
// the field goes. A carriage return followed by a line feed ends one line.
// A field whose first character is a double quote is quoted: up to the closing quote, ';' and
// line breaks belong to the text and a doubled quote stands for one quote. What follows the
// closing quote up to the terminator is appended as it stands; a quote never closed takes the
// rest of the stream.
Field ReadField(FILE* stream) {
    Field field;
    bool leading = true;
    for (;;) {
        int c = std::fgetc(stream);
        if (leading && c == '"') {
            leading = false;
            for (;;) {
                c = std::fgetc(stream);
                if (c == EOF)
                    break;
                if (c == '"') {
                    c = std::fgetc(stream);
                    if (c != '"')
                        break;
                }
                field.text.push_back(static_cast<char>(c));
            }
            if (c != EOF)
                std::ungetc(c, stream);
            continue;
        }
        if (c == EOF) {
            field.endsFile = true;
            field.endsLine = true;
            return field;
        }
        if (c == ';')
            return field;
        if (c == '\n' || c == '\r') {
            if (c == '\r') {
                const int next = std::fgetc(stream);
                if (next != '\n' && next != EOF)
                    std::ungetc(next, stream);
            }
            field.endsLine = true;
            return field;
        }
        if (leading && (c == ' ' || c == '\t'))
            continue;
        leading = false;
        field.text.push_back(static_cast<char>(c));
    }
}

// ---- Columns -----------------------------------------------------------------------------

enum class Column { D, d, W, r, L2, L1, nz, typ };

struct ColumnNames {
    Column column;
    std::vector<std::string_view> names; // tried in this order
};

const ColumnNames kColumnNames[] = {
    {Column::D, {"D", "D1", "Dia1", "Dia 1"}},
    {Column::d, {"d", "Dia2", "Dia 2"}},
    {Column::W, {"A", "W"}},
    {Column::r, {"R", "r"}},
    {Column::L2, {"NL", "L2", "Len1", "Len 1"}},
    {Column::L1, {"SL", "L1"}},
    {Column::nz, {"N", "n"}},
    {Column::typ, {"T", "t", "Typ", "Type"}},
};

struct Header {
    size_t nameColumn = 0;
    std::vector<std::pair<Column, size_t>> columns; // tool field and its position
};

std::optional<size_t> FindField(const std::vector<std::string>& fields, std::string_view name) {
    const auto found = std::find(fields.begin(), fields.end(), name);
    if (found == fields.end())
        return std::nullopt;
    return static_cast<size_t>(found - fields.begin());
}

Header MakeHeader(const std::vector<std::string>& fields, size_t nameColumn) {
    Header header;
    header.nameColumn = nameColumn;
    for (const ColumnNames& row : kColumnNames) {
        for (std::string_view name : row.names) {
            if (const std::optional<size_t> position = FindField(fields, name)) {
                header.columns.emplace_back(row.column, *position);
                break;
            }
        }
    }
    return header;
}

// A value field: "-" is undefined; a decimal comma (a German export) counts as a point.
double ValueOfField(std::string text) {
    if (text == "-")
        return CNCUndefined;
    std::replace(text.begin(), text.end(), ',', '.');
    return StringToDouble(text);
}

void SetColumn(CNCTool& tool, Column column, const std::string& text) {
    switch (column) {
    case Column::D:
        tool.D = ValueOfField(text);
        break;
    case Column::d:
        tool.d = ValueOfField(text);
        break;
    case Column::W:
        tool.W = ValueOfField(text);
        break;
    case Column::r:
        tool.r = ValueOfField(text);
        break;
    case Column::L2:
        tool.L2 = ValueOfField(text);
        break;
    case Column::L1:
        tool.L1 = ValueOfField(text);
        break;
    case Column::nz: {
        const double value = ValueOfField(text);
        tool.nz = CNCIsDefined(value) && value > -1e9 && value < 1e9 ? static_cast<int32_t>(value) : -1;
        break;
    }
    case Column::typ:
        tool.typ = CNCToolTypeFromCode(text);
        break;
    }
}

void ImportLine(CNCToolTable& table, const Header& header, const std::vector<std::string>& fields) {
    if (header.nameColumn >= fields.size())
        return;
    const std::string name = EnsureUtf8(fields[header.nameColumn]);
    CNCTool* tool = table.FindByName(name);
    if (tool == nullptr) {
        table.current = -1;
        table.editTool.Init();
        table.editTool.name = name;
        table.editTool.typ = CNCToolTypeFromName(name);
        // The table may rename the tool ("Mill" beside "Mill(2)" becomes "Mill(3)"): take the
        // tool where it was put, not the one of the read name.
        tool = &table.tools[static_cast<size_t>(table.AddTool())];
    } else {
        table.current = static_cast<int32_t>(tool - table.tools.data());
    }
    for (const auto& [column, position] : header.columns) {
        if (position < fields.size())
            SetColumn(*tool, column, fields[position]);
    }
}

// ---- Writing -----------------------------------------------------------------------------

// "%g" of a defined value, "-" for an undefined one; in German with decimal commas.
std::string CsvValue(double value) {
    if (!CNCIsDefined(value))
        return "-";
    std::string text = FormatText("%g", value);
    if (gUiLanguage == 0)
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// A text field as the import reads it back whole: quoted when it holds the separator, a quote,
// a line break or begins with a blank (which the import would drop), quotes doubled inside.
std::string CsvText(const std::string& text) {
    const bool quoted = text.find_first_of(";\"\n\r") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.front() == '\t'));
    if (!quoted)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace

bool CNCToolCsvIsValueColumn(std::string_view header) {
    for (const ColumnNames& row : kColumnNames) {
        if (row.column != Column::typ &&
            std::find(row.names.begin(), row.names.end(), header) != row.names.end())
            return true;
    }
    return false;
}

bool CNCToolTableImportText(CNCToolTable& table, FILE* stream) {
    if (stream == nullptr)
        return false;
    std::optional<Header> header;
    std::vector<std::string> fields;
    for (;;) {
        Field field = ReadField(stream);
        // The end of the stream right after a line break brings no line of its own.
        if (field.endsFile && field.text.empty() && fields.empty())
            break;
        fields.push_back(std::move(field.text));
        if (!field.endsLine)
            continue;
        if (const std::optional<size_t> nameColumn = FindField(fields, "Name")) {
            header = MakeHeader(fields, *nameColumn);
        } else if (header && !fields.front().empty()) {
            ImportLine(table, *header, fields);
        }
        fields.clear();
        if (field.endsFile)
            break;
    }
    return true;
}

bool CNCToolTableExportCSV(const CNCToolTable& table, FILE* stream, std::time_t when) {
    if (stream == nullptr)
        return false;
    std::array<char, 64> timeText{};
    if (ctime_r(&when, timeText.data()) == nullptr)
        timeText[0] = '\n';
    bool ok = WriteFormatted(stream, "Quillmar Toollist\n");
    ok &= WriteFormatted(stream, "export from %s\n\n", timeText.data());
    ok &= WriteFormatted(stream, "Nr; Type; Name; D1; D2; d; SL; NL; R; A; P; N\n");
    for (const CNCTool& tool : table.tools) {
        ok &= WriteFormatted(stream, " %d;", tool.number);
        ok &= WriteFormatted(stream, " %s;", std::string(CNCToolTypeCode(tool.typ)).c_str());
        ok &= WriteFormatted(stream, " %s;", CsvText(tool.name).c_str());
        for (double value : {tool.D, tool.d, tool.d, tool.L1, tool.L2, tool.r, tool.W, tool.p})
            ok &= WriteFormatted(stream, " %s;", CsvValue(value).c_str());
        ok &= WriteFormatted(stream, " %d\n", tool.nz);
    }
    return ok;
}

int32_t CNCToolTypeControlNumber(int32_t type) {
    switch (type) {
    case CNCToolDrill:
        return 2;
    case CNCToolEndMill:
        return 1;
    case CNCToolTorus:
        return 6;
    case CNCToolBall:
        return 3;
    case CNCToolChamfer:
        return 8;
    case CNCToolTap:
        return 11;
    case CNCToolEngraver:
        return 4;
    case CNCToolSlot:
        return 5;
    case CNCToolReamer:
        return 10;
    default:
        return 0;
    }
}

bool CNCToolTableExportIni(const CNCToolTable& table, FILE* stream) {
    if (stream == nullptr)
        return false;
    bool ok = WriteFormatted(stream, "[ToolList]\n");
    int32_t written = 0;
    for (int32_t i = 0; i < table.Count(); ++i) {
        const CNCTool& tool = table.tools[static_cast<size_t>(i)];
        if (!tool.exportMark)
            continue;
        ok &= WriteFormatted(stream, "numT_%02d=%.1f\n", i, 1.0);
        ok &= WriteFormatted(stream, "numP_%02d=%.1f\n", i,
                             CNCToolChangerSlotOfNumber(table, tool.number) + 1.0);
        ok &= WriteFormatted(stream, "type_%02d=%.1f\n", i,
                             static_cast<double>(CNCToolTypeControlNumber(tool.typ)));
        ok &= WriteFormatted(stream, "name_%02d=%s\n", i, tool.name.c_str());
        // The control would take the marker for a real size.
        if (CNCIsDefined(tool.D))
            ok &= WriteFormatted(stream, "dia1_%02d=%.1f\n", i, tool.D);
        if (CNCIsDefined(tool.L2))
            ok &= WriteFormatted(stream, "len1_%02d=%.1f\n", i, tool.L2);
        if (CNCIsDefined(tool.d))
            ok &= WriteFormatted(stream, "dia2_%02d=%.1f\n", i, tool.d);
        ok &= WriteFormatted(stream, "\n");
        ++written;
    }
    ok &= WriteFormatted(stream, "numTools=%d", written);
    return ok;
}
