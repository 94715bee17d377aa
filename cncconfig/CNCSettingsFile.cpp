// Settings files in the folders the caller names.
#include "cncconfig/CNCSettingsFile.h"

std::string CNCSettingsPath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += fileName;
    return path;
}

CNCFileHandle CNCOpenFirstSettingsFile(const std::vector<std::string>& folders, std::string_view fileName) {
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        if (CNCFileHandle file{std::fopen(CNCSettingsPath(folder, fileName).c_str(), "rb")})
            return file;
    }
    return nullptr;
}

bool CNCWriteSettingsFile(std::string_view folder, std::string_view fileName,
                          const std::function<bool(FILE*)>& writer) {
    if (folder.empty())
        return false;
    CNCFileHandle file{std::fopen(CNCSettingsPath(folder, fileName).c_str(), "wb")};
    if (!file)
        return false;
    const bool written = writer(file.get());
    return std::fclose(file.release()) == 0 && written;
}
