// The machine list as the machines dialog edits it, and switching the machine in use: the paths
// of technology files, the list operations, reading and writing a single configuration file, and
// the switch that saves the technology data of the machine in use and loads that of the next.
// Plain C++ over the configuration records; the dialog only shows and reads rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cncconfig/CNCMachine.h"

// ---- Paths ---------------------------------------------------------------------------------

// The path with '/' separators (a machine list of an older version may hold '\').
std::string SlashPath(std::string_view path);
// The technology file a machine's technology path names: a path ending in ".ctcl" is that file;
// an empty path stands for the user data folder, and every other path is a folder, which holds
// "Quillmar.ctcl".
std::string TechnologyFileOf(std::string_view technologyPath, std::string_view userDataFolder);
// Where the technology data goes when its own file cannot be written: "Quillmar_bak.ctcl" in the
// user data folder.
std::string TechnologyBackupFile(std::string_view userDataFolder);

// ---- List operations -------------------------------------------------------------------------

// The template machine after the selected one, or at the end when none is selected (as after
// Delete, so that Append puts a deleted machine back at the end); it becomes the selected one.
void MachineListAppend(CNCMachineList& list);
// A new default machine, active, named in the user-interface language, with the configuration and
// changer given and the technology folder's "Quillmar.ctcl" (no path for no folder).
CNCMachine NewDefaultMachine(const CNCConfig& config, const CNCToolChanger& changer,
                             std::string_view technologyFolder);
// An empty list receives NewDefaultMachine as its only, selected machine and as its template;
// false, and no change, for a list that holds machines.
bool MachineListEnsureOne(CNCMachineList& list, const CNCConfig& config, const CNCToolChanger& changer,
                          std::string_view technologyFolder);
// Adds the machine after the selected one (at the end with none selected) as the only active and
// the selected machine; returns its index.
int32_t MachineListAddActive(CNCMachineList& list, const CNCMachine& machine);

// ---- Configuration files ("*.ccnf") ------------------------------------------------------------

struct MachineConfigRead {
    std::optional<CNCConfig> config; // the record read, only when the whole file was taken
    std::string problem;             // why not, naming the file; empty when read
    std::vector<std::string> notes;  // the reader's notes ("file:line: text") of a record read
};
// Why the configuration's texts cannot be stored in a file its reader takes back (a line of a
// text longer than kMaxCodeLineLength bytes, or against the rule for stored texts), naming the
// field; empty when they can.
std::string ConfigTextProblem(const CNCConfig& config);
// The same for a machine of the list: its name (the rule for stored names) and its configuration.
std::string MachineTextProblem(const CNCMachine& machine);
// Reads the file into a fresh default record and checks it: a value that is no value of its key,
// a block that breaks off or a text with a line longer than a program line may be refuses the
// whole file.
MachineConfigRead ReadMachineConfigFile(const std::string& path);
// Writes the configuration alone through a temporary file; the problem naming the file, or empty.
// A configuration whose texts its reader would refuse (ConfigTextProblem) is not written.
std::string WriteMachineConfigFile(const CNCConfig& config, const std::string& path);

// The message of a read's notes, in `language`; empty for none.
std::string SettingsNotesText(const std::vector<std::string>& notes, int32_t language);

// ---- Switching the machine in use -------------------------------------------------------------

struct MachineSwitchOutcome {
    bool switched = false; // the edited list, the machine and its technology data are in use
    int32_t messageId = 0; // the text id of the message; 0 for none
    std::string message;   // what the user is told; empty when all went well
};

// Applies an edited machine list, language texts in `language`:
// 0. A machine whose texts cannot be stored (MachineTextProblem) is named in the message and
//    nothing happens.
// 1. The technology data in use (tools, changer, materials) is written to the file of the machine
//    in use (gCNCMachine), through a temporary file. When that file cannot be written it goes to
//    the backup file, and the message names both; when neither can be written nothing else
//    happens: the message names the file and nothing switches.
// 2. The technology file of the edited list's active machine is read into a fresh record. When
//    it cannot be read whole the message names it and nothing switches: the machine in use, the
//    list and the technology data stay as they were.
// 3. Otherwise the list replaces gCNCMachineList, its active machine becomes gCNCMachine and its
//    configuration gCNCConfig, and the technology data read replaces gToolTable with the
//    machine's own changer pockets.
MachineSwitchOutcome SwitchMachine(const CNCMachineList& edited, const std::string& userDataFolder,
                                   int32_t language);
