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

// The folder a file dialog opens on when no file of its own names one: the drawing's folder when
// the drawing has a file (an absolute path) in a folder that exists, else the folder last used
// for that kind of file when it still exists, else the user's data folder. Never the working
// folder of the program, which may be its source tree.
std::string FileDialogFolder(const std::string& drawingPath, const std::string& lastFolder,
                             const std::string& userDataFolder);

// Where the file dialogs of one kind of file (drawings, printed PDF files, G-code programs) open:
// FileDialogFolder with the folder of the file last chosen for that kind, which the user's
// settings keep under the kind's key.
struct FileDialogPlace {
    std::string settingsFile; // the user's settings; empty: no folder is kept
    std::string key;
    std::string userDataFolder;

    // The folder kept for the kind; empty when none is.
    std::string LastFolder() const;
    // FileDialogFolder beside the drawing (its path; empty for a drawing without a file). The
    // user's data folder is made when it is chosen and missing; one that cannot be made leaves
    // the dialog where Qt puts it.
    std::string StartFolder(const std::string& drawingPath) const;
    // Keeps the folder of the chosen file when it is not the one kept already; false only when
    // the settings file could not be written.
    [[nodiscard]] bool Keep(const std::string& chosenPath) const;
};
// The keys of the folders kept for drawings, imported files and printed PDF files.
inline constexpr const char* kDrawingFolderKey = "DrawingFolder";
inline constexpr const char* kImportFolderKey = "ImportFolder";
inline constexpr const char* kPrintFolderKey = "PrintFolder";

// The AutoSave folder of the user data folder: "<user data>/AutoSave/".
std::string AutoSaveFolder(const std::string& userDataFolder);

// The AutoSave folder at exit. Nothing is emptied wholesale: only the released autosave files
// (plain names within the folder, e.g. "a.save", whose documents were saved or discarded) are
// removed, then the folder itself when nothing else is left in it. Nothing happens unless the
// folder is a real folder (not a symbolic link) owned by the user running the program; a
// released name that is a folder is kept, and a symbolic link is removed as a link, never
// followed. Returns false when something was to be removed and could not be.
bool ReleaseAutoSaveFolder(const std::string& folder, const std::vector<std::string>& releasedFiles);
