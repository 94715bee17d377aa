// The folders of the program.
#include "app/AppFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AppSettings.h"

std::string ResolveInstallFolder(const InstallFolderSources& sources) {
    if (!sources.environment.empty())
        return sources.environment;
    if (!sources.systemSetting.empty())
        return sources.systemSetting;
    if (sources.programFolder.empty())
        return {};
    std::error_code error;
    const std::filesystem::path share =
        (std::filesystem::path(sources.programFolder) / ".." / "share" / "quillmar").lexically_normal();
    if (!std::filesystem::is_directory(share, error))
        return {};
    std::string folder = share.string();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string GetDocumentsFolder(const std::string& home) {
    return home.empty() ? std::string() : home + "/Documents";
}

std::string UserDataFolder(const std::string& documentsFolder, const std::string& installFolder) {
    const std::string& base = documentsFolder.empty() ? installFolder : documentsFolder;
    return base.empty() ? std::string() : base + "/Quillmar";
}

std::string FileDialogFolder(const std::string& drawingPath, const std::string& lastFolder,
                             const std::string& userDataFolder) {
    const auto existingFolder = [](const std::filesystem::path& folder) {
        std::error_code error;
        return folder.is_absolute() && std::filesystem::is_directory(folder, error);
    };
    if (const std::filesystem::path folder = std::filesystem::path(drawingPath).parent_path(); existingFolder(folder))
        return folder.string();
    if (existingFolder(lastFolder))
        return lastFolder;
    return userDataFolder;
}

std::string FileDialogPlace::LastFolder() const {
    return settingsFile.empty() ? std::string() : ReadSettingString(settingsFile, key);
}

std::string FileDialogPlace::StartFolder(const std::string& drawingPath) const {
    const std::string folder = FileDialogFolder(drawingPath, LastFolder(), userDataFolder);
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    return folder;
}

bool FileDialogPlace::Keep(const std::string& chosenPath) const {
    const std::string folder = std::filesystem::path(chosenPath).parent_path().string();
    if (settingsFile.empty() || folder.empty() || folder == LastFolder())
        return true;
    return WriteSettingString(settingsFile, key, folder);
}

std::string AutoSaveFolder(const std::string& userDataFolder) {
    return userDataFolder + "/AutoSave/";
}

bool ReleaseAutoSaveFolder(const std::string& folder, const std::vector<std::string>& releasedFiles) {
    // Without its trailing '/' the path names the folder entry itself: "AutoSave/" would resolve
    // a link named AutoSave to whatever it points to.
    std::string entry = folder;
    while (entry.size() > 1 && entry.back() == '/')
        entry.pop_back();
    if (entry.empty())
        return true;
    // O_NOFOLLOW refuses a link in place of the folder; the names below are removed relative to
    // the folder opened here, so the folder cannot be swapped for a link in between.
    const int directory = ::open(entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0)
        return true;
    struct stat info = {};
    if (::fstat(directory, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(directory);
        return true;
    }
    bool complete = true;
    for (const std::string& name : releasedFiles) {
        // A name with a separator or ".." could reach outside the folder.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            continue;
        struct stat file = {};
        if (::fstatat(directory, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(file.st_mode))
            continue;
        if (::unlinkat(directory, name.c_str(), 0) != 0 && errno != ENOENT)
            complete = false;
    }
    ::close(directory);
    // rmdir removes only an empty folder: whatever is left (an autosave still needed, a file of
    // the user's) keeps the folder.
    if (::rmdir(entry.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST && errno != ENOENT)
        complete = false;
    return complete;
}
