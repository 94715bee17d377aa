// The four settings files at start-up and exit: where each is read from and written to, and the
// one message that names every file that could not be written.
//
//  file            read from (first that holds it)            written to
//  Quillmar.copt   user data, install                          user data only, last
//  Quillmar.ctcl   technology folder, user data, install       technology folder, else user data
//  Quillmar.cmac   configuration folder, user data             configuration folder, else user
//                                                              data; only with a machine
//  Quillmar.ccnf   configuration folder, user data, install;   configuration folder, else user
//                  only when no machine list was read          data; always
//
// The technology and configuration folders are the options `path_techno` and `path_config`;
// start-up gives an empty one the user data folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/AppTexts.h"
#include "model/GFileWrite.h"

// In the order the exit message lists them.
enum class SettingsFileKind { Technology, Configuration, MachineList, Options };

struct SettingsFileProblem {
    SettingsFileKind kind;
    std::string path;   // the full path of the file
    std::string reason; // why, in the reader's or writer's words, shown after the file
    // At exit: the file was left as it was on purpose, since start-up could not read it.
    bool kept = false;
};

// What start-up found.
struct SettingsLoad {
    // Files that exist but could not be read (damaged, unreadable); their records kept their
    // defaults, and exit leaves these files as they are.
    std::vector<SettingsFileProblem> unreadable;
    bool machineListRead = false;
    // The install folder's technology file, in use since the user's could not be read; empty
    // otherwise.
    std::string starterTechnology;
    // Why the user data folder takes no files (exit cannot store the settings there); empty when
    // it does or when it can be made.
    std::string folderProblem;
    // "file:line: text" of each value a file read whole took otherwise than written (a machine's
    // text cut to what its configuration file can store), in the order the files were read.
    std::vector<std::string> notes;
    // The airfoil profiles that were refused (the library's and the "Airfoil" folders'), each
    // with its file, name, line and why.
    std::vector<std::string> refusedProfiles;

    const SettingsFileProblem* Unreadable(SettingsFileKind kind) const;
};

// Reads the settings files into gProgramOptions, gToolTable, gCNCMachineList, gCNCMachine and
// gCNCConfig. A file no folder holds leaves its record as it is. With a machine list the active
// machine's configuration and tool changer become the ones in use. Empty folders are skipped.
// Then the airfoil profiles and stroke fonts of the user data folder's "Airfoil" and "ZKV"
// folders, followed by those of the install folder whose names are not listed yet.
SettingsLoad LoadSettingsFiles(const std::string& userDataFolder, const std::string& installFolder);

// Why the folder (or, while it does not exist, the nearest folder above it that does) cannot take
// new files: a file in its place or one above it, a folder the process may not write. Empty
// when it can; nothing is made.
std::string FolderWriteProblem(const std::string& folder);

// Copies the configuration and tool changer in use into the first active machine of the list,
// or into gDefaultCNCMachine when no machine is active.
void StoreActiveMachineSettings();

// Writes the settings files at exit, each through a temporary file that replaces the old one
// only when complete. Creates the user data folder (with its parents) when it is missing; a folder
// option naming no folder is replaced by the user data folder for this exit only, and an option
// whose folder takes no file moves to the user data folder. A file that start-up could not read
// is not overwritten but named as kept. Returns the files not written, in the order technology,
// configuration, machine list, options.
std::vector<SettingsFileProblem> SaveSettingsFiles(const std::string& userDataFolder,
                                                   const SettingsLoad& load);

// The kind text of a file kind ("\t (Machine List)\n").
AppStringId SettingsFileKindText(SettingsFileKind kind);

// The kind's name alone ("Tool List and Material Storage").
std::string SettingsFileKindName(SettingsFileKind kind, int32_t language);

// String 8781 followed by each file's full path, kind text and reason, then string 8962 with the
// files kept since they could not be read, each alike; empty when nothing failed.
std::string SettingsFilesNotWrittenText(const std::vector<SettingsFileProblem>& problems, int32_t language);

// What start-up says of the files it could not read (string 8960, each file's path, kind and
// reason, and the starter data in use in place of the technology file); empty when every file
// that exists was read.
std::string SettingsUnreadableText(const SettingsLoad& load, int32_t language);

// Writes the data of the kind in use to `path` (chosen by the user at exit when its own file
// could not be written), making the folder when missing.
GFileWrite SaveSettingsFileAs(SettingsFileKind kind, const std::string& path);
// The file name and the file dialog's filter id and suffix of the kind.
struct SettingsFileForm {
    std::string_view fileName;
    AppStringId filter;
    std::string_view suffix;
};
SettingsFileForm SettingsFileFormOf(SettingsFileKind kind);
