// The technology file: the tool list, the changer and the material list of gToolTable as one
// file, read whole or not at all.
#include <cstdio>
#include <memory>

#include "cncconfig/CNCSettingsFile.h"
#include "cncconfig/CNCToolTable.h"

bool CNCTechnologyWrite(FILE* stream) {
    if (stream == nullptr)
        return false;
    bool ok = gToolTable.Write(stream);
    ok &= gToolTable.changer.Write(stream);
    ok &= gToolTable.materials.Write(stream);
    return ok;
}

bool CNCTechnologyRead(FILE* stream) {
    if (stream == nullptr)
        return false;
    // Read into a scratch table: a file that breaks off must neither leave a half-replaced
    // table behind nor replace good data with what little it held.
    CNCToolTable table;
    const bool toolsRead = table.Read(stream);
    const bool changerRead = table.changer.Read(stream);
    const bool materialsRead = table.materials.Read(stream);
    if (!(toolsRead && changerRead && materialsRead))
        return false;
    gToolTable = std::move(table);
    return true;
}

bool CNCTechnologyMerge(FILE* stream) {
    if (stream == nullptr)
        return false;
    CNCToolTable table = gToolTable;
    const bool toolsMerged = table.Merge(stream);
    // The changer belongs to the machine the file came from: pass over it unread.
    CNCToolChanger foreignChanger;
    foreignChanger.Read(stream);
    const bool materialsMerged = table.materials.Merge(stream);
    if (!(toolsMerged && materialsMerged))
        return false;
    gToolTable = std::move(table);
    return true;
}

bool CNCTechnologySaveToFolder(std::string_view folder) {
    return CNCWriteSettingsFile(folder, kCNCTechnologyFileName, CNCTechnologyWrite);
}

bool CNCTechnologyLoadFromFolders(const std::vector<std::string>& folders) {
    const CNCFileHandle file = CNCOpenFirstSettingsFile(folders, kCNCTechnologyFileName);
    return file && CNCTechnologyRead(file.get());
}
