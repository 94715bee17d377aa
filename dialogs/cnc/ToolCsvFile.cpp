// Checking, importing and exporting the tool storage's CSV files.
#include "dialogs/cnc/ToolCsvFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cncconfig/CNCToolExchange.h"
#include "cncconfig/CNCToolTable.h"

// Moves tools between the table and CSV files. An import collects the whole file in memory first
// and only then hands it to the parser, so a read error cannot leave a half-merged table. An
// export checks the names before the atomic writer is started.
ToolCsvRead ImportToolCsv(CNCToolTable& table, const std::string& path) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return {path + ": " + std::strerror(errno)};
    std::string text;
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, read);
        // Checked after each block, so an oversized file costs at most one buffer beyond the
        // limit. A file of exactly the limit is accepted.
        if (text.size() > kToolCsvMaxBytes)
            return {path + ": larger than " + std::to_string(kToolCsvMaxBytes >> 20) + " MB"};
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(file.get()))
        return {path + ": " + std::strerror(errno)};
    // An empty file counts as a success that merges nothing. It is handled before fmemopen, which
    // may refuse a size of 0.
    if (text.empty())
        return {};
    // The stream reads directly from the text's bytes, so the text must outlive it and stay
    // unchanged.
    const std::unique_ptr<FILE, int (*)(FILE*)> memory(fmemopen(text.data(), text.size(), "rb"),
                                                       &std::fclose);
    if (!memory)
        return {path + ": " + std::strerror(errno)};
    const GSettingsRead imported = CNCToolTableImportText(table, memory.get());
    if (!imported)
        return {path + ", line " + std::to_string(imported.line) + ": " + imported.problem};
    return {};
}

GFileWrite ExportToolCsv(const CNCToolTable& table, const std::string& path, std::time_t when) {
    // The writer refuses such a name too; asked first, the outcome says which.
    if (std::string problem = CNCToolExchangeProblem(table, false); !problem.empty())
        return {path, std::move(problem)};
    return GWriteFileAtomically(path,
                                [&](FILE* stream) { return CNCToolTableExportCSV(table, stream, when); });
}
