// Finding, opening and writing the settings files (technology data, machine list) in the
// folders the caller names: the user data folder, the configuration folder of the options, the
// install folder. File names are case-sensitive.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/GFileWrite.h"
#include "model/GSettingsRead.h"

struct CNCFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using CNCFileHandle = std::unique_ptr<FILE, CNCFileCloser>;

// The file name in the folder ('/' separated; a trailing '/' is optional).
std::string CNCSettingsPath(std::string_view folder, std::string_view fileName);
// Reads the file from the first non-empty folder that holds it with the reader; the outcome
// names the file read, or the file name alone with a problem when no folder holds it.
GSettingsRead CNCReadFirstSettingsFile(const std::vector<std::string>& folders, std::string_view fileName,
                                       const std::function<GSettingsRead(FILE*)>& reader);
// Writes the file in the folder with the writer, replacing the old file only when the new one
// is complete; a missing folder is made first (GWriteFileMakingFolder). The outcome names the reason of a failure: an empty
// folder, a folder that takes no new file, a writer that fails, a full or failing medium.
GFileWrite CNCWriteSettingsFile(std::string_view folder, std::string_view fileName,
                                const std::function<bool(FILE*)>& writer);
