// The tool export's writer by extension.
#include "dialogs/cnc/ToolExportFile.h"

#include <algorithm>
#include <cctype>

#include "cncconfig/CNCToolExchange.h"

// Picks an export format from the file name and writes the tool table with it. The kind found
// first steers both the name check and the writer, so the two must agree on which tools they
// cover. Nothing is written until the check has passed.
ToolExportKind ToolExportKindOfPath(std::string_view path) {
    // The folder part is cut off first, so that "v1.2/tools" has no extension rather than
    // "2/tools".
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return ToolExportKind::Unknown;
    std::string extension(name.substr(dot + 1));
    // The character is taken as unsigned char because tolower is undefined for negative values,
    // which bytes beyond ASCII can have in a plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "ctcl")
        return ToolExportKind::Technology;
    if (extension == "csv")
        return ToolExportKind::Csv;
    if (extension == "ini")
        return ToolExportKind::Ini;
    return ToolExportKind::Unknown;
}

GFileWrite WriteToolExport(const CNCToolTable& table, const std::string& path, std::time_t when) {
    // Each writer refuses a name its reader would not take back as it stands; asked first, the
    // outcome says which tool it is.
    const ToolExportKind kind = ToolExportKindOfPath(path);
    std::string problem;
    // The flags follow what each format writes: the technology and ini files hold the ticked
    // tools, the CSV file the whole table. An unknown kind skips the check and is reported at the
    // end.
    if (kind == ToolExportKind::Technology)
        problem = table.StoreProblem(true);
    else if (kind != ToolExportKind::Unknown)
        problem = CNCToolExchangeProblem(table, kind == ToolExportKind::Ini);
    if (!problem.empty())
        return {path, std::move(problem)};
    switch (kind) {
    case ToolExportKind::Technology:
        return GWriteFileAtomically(path, [&table](FILE* file) { return table.WriteMarked(file); });
    case ToolExportKind::Csv:
        return GWriteFileAtomically(
            path, [&table, when](FILE* file) { return CNCToolTableExportCSV(table, file, when); });
    case ToolExportKind::Ini:
        return GWriteFileAtomically(path,
                                    [&table](FILE* file) { return CNCToolTableExportIni(table, file); });
    // Leaves the switch for the return below, so no file is touched.
    case ToolExportKind::Unknown:
        break;
    }
    return {path, "unknown kind of file"};
}
