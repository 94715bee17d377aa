// Semicolon-separated text import and export of the tool table and the "[ToolList]" export.
#include "cncconfig/CNCToolExchange.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cncconfig/CNCBlockWords.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/TextEncoding.h"

namespace {

// ---- Reading fields ----------------------------------------------------------------------

struct Field {
    std::string text;
    bool quoted = false; // the text stood between quotes: never the header word
    bool endsLine = false;
    bool endsFile = false;
};

// Reads the fields of a stream and counts its lines as the file has them (inside quoted fields
// too). A line longer than kCNCToolCsvMaxLineLength stops the reading with a problem, so that
// no field grows without bound.
class FieldReader {
public:
    explicit FieldReader(FILE* stream) : stream_(stream) {}

    int32_t Line() const { return line_; }
    bool TooLong() const { return tooLong_; }

    // The characters up to ';', a line feed, a carriage return or the end of the stream,
    // leading blanks and tabs removed. Every other byte is an ordinary character. A carriage
    // return followed by a line feed ends one line. A field whose first character is a double
    // quote is quoted: up to the closing quote, ';' and line breaks belong to the text and a
    // doubled quote stands for one quote. What follows the closing quote up to the terminator
    // is appended as it stands; a quote never closed takes the rest of the stream.
    Field Next() {
        Field field;
        bool leading = true;
        for (;;) {
            int c = Get();
            if (leading && c == '"') {
                leading = false;
                field.quoted = true;
                for (;;) {
                    c = Get();
                    if (c == EOF)
                        break;
                    if (c == '"') {
                        c = Get();
                        if (c != '"')
                            break;
                    } else if (c == '\n' || c == '\r') {
                        c = LineBreak(c);
                    }
                    field.text.push_back(static_cast<char>(c));
                }
                if (c != EOF)
                    Unget(c);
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
                LineBreak(c);
                field.endsLine = true;
                return field;
            }
            if (leading && (c == ' ' || c == '\t'))
                continue;
            leading = false;
            field.text.push_back(static_cast<char>(c));
        }
    }

    // The line the last line break ended; the line of a field read since.
    int32_t EndedLine() const { return endedLine_; }

private:
    // The next byte, EOF at the end of the stream and once the line is too long.
    int Get() {
        if (tooLong_)
            return EOF;
        const int c = std::fgetc(stream_);
        if (c != EOF && c != '\n' && c != '\r' && ++column_ > kCNCToolCsvMaxLineLength) {
            tooLong_ = true;
            return EOF;
        }
        return c;
    }
    void Unget(int c) {
        std::ungetc(c, stream_);
        if (c != '\n' && c != '\r')
            --column_;
    }
    // Counts the line break `c` (a carriage return takes the line feed after it) and gives the
    // line feed that stands for it in a text.
    int LineBreak(int c) {
        if (c == '\r') {
            const int next = std::fgetc(stream_);
            if (next != '\n' && next != EOF)
                std::ungetc(next, stream_);
        }
        endedLine_ = line_;
        ++line_;
        column_ = 0;
        return '\n';
    }

    FILE* stream_;
    int32_t line_ = 1;
    int32_t endedLine_ = 0;
    size_t column_ = 0;
    bool tooLong_ = false;
};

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

std::optional<size_t> FindField(const std::vector<Field>& fields, std::string_view name) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].text == name)
            return i;
    }
    return std::nullopt;
}

// The header word "Name" as a field of its own; a quoted "Name" is a tool's name.
std::optional<size_t> FindNameColumn(const std::vector<Field>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].quoted && fields[i].text == "Name")
            return i;
    }
    return std::nullopt;
}

Header MakeHeader(const std::vector<Field>& fields, size_t nameColumn) {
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

// A value field: empty is 0, "-" undefined, otherwise a finite number that fills the field up to
// trailing blanks, with an optional '+' and a decimal point or comma (the German export writes
// commas). A text of another form is a problem of the field.
std::optional<double> ValueOfField(std::string text, std::string& problem) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    if (text.empty())
        return 0.0;
    if (text == "-")
        return CNCUndefined;
    std::string number = text;
    std::replace(number.begin(), number.end(), ',', '.');
    const char* first = number.data();
    const char* last = number.data() + number.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) {
        problem = "is no number";
        return std::nullopt;
    }
    if (!std::isfinite(value)) {
        problem = "is no finite number";
        return std::nullopt;
    }
    return value;
}

// Sets the tool field of the column from the text; false with the reason when the text is no
// value of the field.
bool SetColumn(CNCTool& tool, Column column, const std::string& text, std::string& problem) {
    if (column == Column::typ) {
        tool.typ = CNCToolTypeFromCode(text);
        return true;
    }
    const std::optional<double> value = ValueOfField(text, problem);
    if (!value)
        return false;
    switch (column) {
    case Column::D:
        tool.D = *value;
        break;
    case Column::d:
        tool.d = *value;
        break;
    case Column::W:
        tool.W = *value;
        break;
    case Column::r:
        tool.r = *value;
        break;
    case Column::L2:
        tool.L2 = *value;
        break;
    case Column::L1:
        tool.L1 = *value;
        break;
    case Column::nz:
        if (!CNCIsDefined(*value)) {
            tool.nz = -1;
        } else if (*value > -2147483648.0 && *value < 2147483648.0) {
            tool.nz = static_cast<int32_t>(*value);
        } else {
            problem = "is no number of flutes";
            return false;
        }
        break;
    case Column::typ:
        break;
    }
    return true;
}

// Imports one data line; false with the problem, which names the field, when a name or value
// cannot be taken.
bool ImportLine(CNCToolTable& table, const Header& header, const std::vector<Field>& fields,
                std::string& problem) {
    if (header.nameColumn >= fields.size())
        return true;
    const std::string name = EnsureUtf8(fields[header.nameColumn].text);
    const auto fieldProblem = [&](size_t position, const std::string& what) {
        problem = "field " + std::to_string(position + 1) + " " + what;
    };
    if (std::string nameProblem = CNCStoredNameProblem("name", name); !nameProblem.empty()) {
        fieldProblem(header.nameColumn, "(" + nameProblem + ")");
        return false;
    }
    CNCTool* tool = table.FindByName(name);
    if (tool == nullptr) {
        table.current = -1;
        table.editTool.Init();
        table.editTool.name = name;
        table.editTool.typ = CNCToolTypeFromName(name);
        tool = &table.tools[static_cast<size_t>(table.AddTool())];
    } else {
        table.current = static_cast<int32_t>(tool - table.tools.data());
    }
    for (const auto& [column, position] : header.columns) {
        if (position >= fields.size())
            continue;
        std::string reason;
        if (!SetColumn(*tool, column, fields[position].text, reason)) {
            fieldProblem(position, "\"" + StorableText(fields[position].text, 40) + "\" " + reason);
            return false;
        }
    }
    return true;
}

// ---- Writing -----------------------------------------------------------------------------

// A text as it stands, every byte of it (a "%s" would stop at a NUL).
bool WriteText(FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// "%g" of a defined value, "-" for an undefined one; in German with decimal commas.
std::string CsvValue(double value) {
    if (!CNCIsDefined(value))
        return "-";
    std::string text = FormatText("%g", value);
    if (gUiLanguage == 0)
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// A text field as the import reads it back whole: quoted when it holds the separator or a quote,
// begins with a blank (which the import would drop) or is the header word "Name", quotes
// doubled inside. Names never hold a line break (the rule for stored names).
std::string CsvText(const std::string& text) {
    const bool quoted = text.find_first_of(";\"") != std::string::npos || text == "Name" ||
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

GSettingsRead CNCToolTableImportText(CNCToolTable& table, FILE* stream) {
    GSettingsRead outcome;
    if (stream == nullptr) {
        outcome.problem = "there is no file to read";
        return outcome;
    }
    // Imported into a copy, which replaces the table only when every line was taken.
    CNCToolTable imported = table;
    FieldReader reader(stream);
    std::optional<Header> header;
    std::vector<Field> fields;
    const auto fail = [&](int32_t line, std::string problem) {
        outcome.line = line;
        outcome.problem = std::move(problem);
        return outcome;
    };
    for (;;) {
        Field field = reader.Next();
        if (reader.TooLong())
            return fail(reader.Line(),
                        "longer than " + std::to_string(kCNCToolCsvMaxLineLength) + " characters");
        // The end of the stream right after a line break brings no line of its own.
        if (field.endsFile && field.text.empty() && !field.quoted && fields.empty())
            break;
        const bool endsLine = field.endsLine;
        const bool endsFile = field.endsFile;
        // A line's problem names the line its last field ends on.
        const int32_t line = endsLine && !endsFile ? reader.EndedLine() : reader.Line();
        if (fields.size() >= kCNCToolCsvMaxFields)
            return fail(line, "more than " + std::to_string(kCNCToolCsvMaxFields) + " fields");
        fields.push_back(std::move(field));
        if (!endsLine)
            continue;
        if (const std::optional<size_t> nameColumn = FindNameColumn(fields)) {
            header = MakeHeader(fields, *nameColumn);
        } else if (header && !fields.front().text.empty()) {
            std::string problem;
            if (!ImportLine(imported, *header, fields, problem))
                return fail(line, problem);
        }
        fields.clear();
        if (endsFile)
            break;
    }
    table = std::move(imported);
    return outcome;
}

std::string CNCToolExchangeProblem(const CNCToolTable& table, bool markedOnly) {
    for (size_t position = 0; position < table.tools.size(); ++position) {
        const CNCTool& tool = table.tools[position];
        if (markedOnly && !tool.exportMark)
            continue;
        if (std::string problem = CNCStoredNameProblem("name", tool.name); !problem.empty())
            return "tool " + std::to_string(position + 1) + " (T" + std::to_string(tool.number) +
                   "): " + problem;
    }
    return {};
}

bool CNCToolTableExportCSV(const CNCToolTable& table, FILE* stream, std::time_t when) {
    if (stream == nullptr || !CNCToolExchangeProblem(table, false).empty())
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
        ok &= WriteFormatted(stream, " ") && WriteText(stream, CsvText(tool.name)) &&
              WriteFormatted(stream, ";");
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
    // A line break in a name would write lines of its own into the control's file.
    if (stream == nullptr || !CNCToolExchangeProblem(table, true).empty())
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
        ok &= WriteFormatted(stream, "name_%02d=", i) && WriteText(stream, tool.name) &&
              WriteFormatted(stream, "\n");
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
