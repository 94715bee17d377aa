// The machines of a user: each with its controller configuration, the pockets of its tool
// changer and its technology file; the list of them with exactly one active machine, and the
// machine-list file ("*.cmac").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMaterial.h"
#include "model/GFileWrite.h"

// Chooses the constructor that reads no other global: a fresh configuration and an empty
// changer. For records in static storage, which start-up fills with CNCMachinesInit.
struct CNCMachineUnbound {};

class CNCMachine {
public:
    bool flag = false;   // kept and copied; nothing sets it
    int32_t number = -1; // position in its list from 0, -1 in no list
    std::string name;
    bool active = false;
    CNCConfig config;
    CNCToolChanger changer;
    std::string path_techno; // the machine's technology file; only shown, never written to

    // The language's machine name, a copy of gCNCConfig and of gToolTable's changer, and the
    // program options' technology folder.
    CNCMachine();
    explicit CNCMachine(CNCMachineUnbound);
    // A default machine made active with the given changer and technology path.
    CNCMachine(const CNCToolChanger& toolChanger, std::string_view technologyPath);
    void Assign(const CNCMachine& source) { *this = source; }

    // Writes the machine's block, its name line carrying the configuration's `machine` text.
    [[nodiscard]] bool Write(FILE* stream) const;
    // Reads the "#MACHINE" block that follows, up to and including its "#END", into this record,
    // which starts from a default machine so that nothing of the machine read before stays. A
    // block without its own configuration or changer keeps the defaults and never takes those of
    // the next machine. The record changes only when the whole block was read: another word
    // ahead than "#MACHINE", a block with no word before its configuration, a value that is no
    // value of its key and a block without its "#END" are problems. The machine's name and the
    // texts of its configuration that its own configuration file could not store (a name against
    // the rule for stored names, a text line longer than kCNCConfigTextLineMaxLength bytes) are
    // taken as that file would store them, each with a note.
    GSettingsRead Read(FILE* stream);
    // The same within a read in progress; false on a problem, which the reader keeps.
    [[nodiscard]] bool Read(GSettingsReader& reader);
};

class CNCMachineList {
public:
    std::vector<CNCMachine> items;
    // The machine the list operations work on, or -1 for none. Every operation leaves it a valid
    // index or -1.
    int32_t current = -1;
    CNCMachine edit; // what Add and InsertBefore insert, where Remove leaves the removed machine

    CNCMachineList() = default;
    explicit CNCMachineList(CNCMachineUnbound unbound) : edit(unbound) {}
    // Copies the machines and `current`; `edit` stays.
    void Assign(const CNCMachineList& source);

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    // An index outside the list gives -1.
    void SetCurrent(int32_t index);
    // Machine i is active exactly when i == index (none for an index outside).
    void SetActive(int32_t index);
    // The first active machine stays, later ones are cleared; with none the first becomes active.
    void EnsureOneActive();
    // The first active machine, or gDefaultCNCMachine.
    const CNCMachine& FindActive() const;
    // The machine at the index, or gDefaultCNCMachine.
    const CNCMachine& GetAt(int32_t index) const;

    // A copy of `edit` after the current machine (at the front with none current); it becomes
    // current, and when it is active the only active machine.
    void Add();
    // A copy of `edit` in front of the current machine (at the end with none current); it
    // becomes current, and when it is active the only active machine.
    void InsertBefore();
    // edit = machine, then Add.
    void AddCopy(const CNCMachine& machine);
    // edit = the current machine, when there is one.
    void LoadCurrent();
    // Moves the current machine into `edit` (the only machine is dropped, `edit` unchanged);
    // afterwards none is current. Without a current machine nothing is removed.
    void Remove();
    void MoveDown();
    void MoveUp();
    // Every machine's number becomes its position; returns the count.
    int32_t Renumber();

private:
    void InsertEditAt(int32_t position);
};

extern CNCMachine gCNCMachine;
extern CNCMachineList gCNCMachineList;
extern CNCMachine gDefaultCNCMachine;

// Builds the three machine globals from gCNCConfig and gToolTable; called once at start-up
// after the language, the configuration and the technology data are set.
void CNCMachinesInit();
// The first active machine of gCNCMachineList, -1 when none.
int32_t CNCMachineActiveIndex();
// Makes the machine at the index the only active one; gCNCMachine and gCNCConfig become copies
// of it and its configuration.
void CNCMachineSelect(int32_t index);
// The one way a configuration becomes the one in use: gCNCConfig, the active machine's copy
// (gCNCMachine) and the entry of the first active machine of gCNCMachineList, when the list has
// one, all become copies of it, so the three never disagree.
void CNCCommitActiveConfiguration(const CNCConfig& config);

// "#MACHINELIST" and every machine of gCNCMachineList.
[[nodiscard]] bool CNCMachineListWrite(FILE* stream);
// Replaces gCNCMachineList with the file's machines, one of them active. The file is
// "#MACHINELIST" followed by machine blocks and nothing else; gCNCMachineList changes only when
// it was read whole, otherwise the outcome names the problem and its line.
GSettingsRead CNCMachineListRead(FILE* stream);

inline constexpr std::string_view kCNCMachineListFileName = "Quillmar.cmac";
// Reads "Quillmar.cmac" from the first of the folders that holds one (the configuration folder
// of the options, then the user data folder). A problem when none does or the file is damaged
// (the outcome names the file).
GSettingsRead CNCMachineListLoadFromFolders(const std::vector<std::string>& folders);
// Writes gCNCMachineList to "Quillmar.cmac" in the folder. A file that cannot be written whole is
// a problem with its reason; the old file stays.
GFileWrite CNCMachineListSaveToFolder(std::string_view folder);
