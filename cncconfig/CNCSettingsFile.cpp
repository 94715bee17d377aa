// Settings files in the folders the caller names.
#include "cncconfig/CNCSettingsFile.h"

// Joins a folder and a file name into one path, and uses it to read a file from the first folder
// where it opens or to write it into one given folder. An empty folder would give the bare name,
// which means the working directory, so both users turn it away first.
std::string CNCSettingsPath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += fileName;
    return path;
}

GSettingsRead CNCReadFirstSettingsFile(const std::vector<std::string>& folders, std::string_view fileName,
                                       const std::function<GSettingsRead(FILE*)>& reader) {
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const std::string path = CNCSettingsPath(folder, fileName);
        // Only a test: the temporary handle closes the file before the reader gets the path. A
        // file that opens but reads badly ends the search.
        if (CNCFileHandle{std::fopen(path.c_str(), "rb")})
            return GReadSettingsFile(path, reader);
    }
    GSettingsRead none;
    none.file = fileName;
    none.problem = "no folder holds the file";
    return none;
}

GFileWrite CNCWriteSettingsFile(std::string_view folder, std::string_view fileName,
                                const std::function<bool(FILE*)>& writer) {
    if (folder.empty()) {
        GFileWrite none;
        none.file = fileName;
        none.problem = "there is no folder to write into";
        return none;
    }
    return GWriteFileMakingFolder(CNCSettingsPath(folder, fileName), writer);
}
