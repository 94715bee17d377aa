// The technology file: the tool list, the changer and the material list of gToolTable as one
// file, read whole or not at all.
#include <cstdio>
#include <memory>
#include <string>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCSettingsFile.h"
#include "cncconfig/CNCToolTable.h"

bool CNCTechnologyWrite(FILE* stream) {
    if (stream == nullptr || !CNCTechnologyStoreProblem(gToolTable).empty())
        return false;
    bool ok = gToolTable.Write(stream);
    ok &= gToolTable.changer.Write(stream);
    ok &= gToolTable.materials.Write(stream);
    return ok;
}

namespace {

// Reads the three blocks of a technology file into `table`, `merge` adding the tools and
// materials to those it holds and passing over the changer, which it does not need. The file
// must begin with the tool list and end with the material list's "#END".
bool ReadTechnology(GSettingsReader& reader, CNCToolTable& table, bool merge) {
    FILE* stream = reader.Stream();
    if (CNCPeekWord(stream) != "#TOOLLIST") {
        reader.FailAt(std::ftell(stream), "this is no technology file (#TOOLLIST)");
        return false;
    }
    if (!reader.CheckTextBytes())
        return false;
    if (!(merge ? table.Merge(reader) : table.Read(reader)))
        return false;
    // The changer belongs to the machine the file came from: a merge reads it, when there is
    // one, only to pass over it.
    if (merge) {
        CNCToolChanger foreignChanger;
        if (CNCPeekWord(stream) == "#TOOLCHANGER" && !foreignChanger.Read(reader))
            return false;
    } else if (!table.changer.Read(reader)) {
        return false;
    }
    if (!(merge ? table.materials.Merge(reader) : table.materials.Read(reader)))
        return false;
    if (const std::string rest = CNCPeekWord(stream); !rest.empty()) {
        reader.Fail("text after the material list: " + rest.substr(0, 40));
        return false;
    }
    // The "#END" may have lost the line end after it: the file was cut there.
    return reader.CheckLastLineWhole();
}

} // namespace

std::string CNCTechnologyStoreProblem(const CNCToolTable& table) {
    if (std::string problem = table.StoreProblem(); !problem.empty())
        return problem;
    for (const CNCMaterial& material : table.materials.materials) {
        if (std::string problem = CNCStoredNameProblem("material name", material.name); !problem.empty())
            return "material " + std::to_string(material.index + 1) + ": " + problem;
    }
    return {};
}

GSettingsRead CNCTechnologyReadInto(CNCToolTable& target, FILE* stream) {
    // Read into a scratch table: a file that breaks off must neither leave a half-replaced
    // table behind nor replace good data with what little it held.
    return GSettingsReadStream(stream, [&target](GSettingsReader& reader) {
        CNCToolTable table;
        if (ReadTechnology(reader, table, false))
            target = std::move(table);
    });
}

GSettingsRead CNCTechnologyRead(FILE* stream) {
    return CNCTechnologyReadInto(gToolTable, stream);
}

GSettingsRead CNCTechnologyMerge(FILE* stream) {
    return GSettingsReadStream(stream, [](GSettingsReader& reader) {
        CNCToolTable table = gToolTable;
        if (ReadTechnology(reader, table, true))
            gToolTable = std::move(table);
    });
}

GFileWrite CNCTechnologySaveToFolder(std::string_view folder) {
    // The writer refuses such names too; asked first, the outcome says which.
    if (std::string problem = CNCTechnologyStoreProblem(gToolTable); !problem.empty())
        return {CNCSettingsPath(folder, kCNCTechnologyFileName), std::move(problem)};
    return CNCWriteSettingsFile(folder, kCNCTechnologyFileName, CNCTechnologyWrite);
}

GSettingsRead CNCTechnologyLoadFromFolders(const std::vector<std::string>& folders) {
    return CNCReadFirstSettingsFile(folders, kCNCTechnologyFileName, CNCTechnologyRead);
}
