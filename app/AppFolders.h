// The folders of the program: the install folder, the user's documents and data folders, and
// the AutoSave folder's clean-up at exit. Paths are '/' separated, UTF-8.
#pragma once

#include <string>
#include <vector>

// Where the install folder may come from, in the order they are tried.
struct InstallFolderSources {
    std::string environment;   // QUILLMAR_INSTALL_DIR
    std::string systemSetting; // the read-only system setting "Path"
    std::string programFolder; // the folder of the running program
};

// The first non-empty of the environment value and the system setting, else the program
// folder's "../share/quillmar" when that is a folder (without the "bin/.."), else empty: the
// install path is not set.
std::string ResolveInstallFolder(const InstallFolderSources& sources);

// The user's documents folder, "<home>/Documents"; empty without a home folder.
std::string GetDocumentsFolder(const std::string& home);

// The documents folder followed by "/Quillmar", or the install folder followed by it when there
// is no documents folder; empty when neither is known (nothing is then read from or written to
// the root folder).
std::string UserDataFolder(const std::string& documentsFolder, const std::string& installFolder);

// The AutoSave folder of the user data folder: "<user data>/AutoSave/".
std::string AutoSaveFolder(const std::string& userDataFolder);

// The AutoSave folder at exit. Nothing is emptied wholesale: only the released autosave files
// (plain names within the folder, e.g. "a.save", whose documents were saved or discarded) are
// removed, then the folder itself when nothing else is left in it. Nothing happens unless the
// folder is a real folder (not a symbolic link) owned by the user running the program; a
// released name that is a folder is kept, and a symbolic link is removed as a link, never
// followed. Returns false when something was to be removed and could not be.
bool ReleaseAutoSaveFolder(const std::string& folder, const std::vector<std::string>& releasedFiles);
