// The machine list: editing through `current` and `edit`, the active machine, and the
// "#MACHINELIST" file.
#include "cncconfig/CNCMachine.h"

#include <utility>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCListEdit.h"
#include "cncconfig/CNCSettingsFile.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/ProgramOptions.h"
#include "model/TextEncoding.h"

CNCMachine gCNCMachine{CNCMachineUnbound{}};
CNCMachineList gCNCMachineList{CNCMachineUnbound{}};
CNCMachine gDefaultCNCMachine{CNCMachineUnbound{}};

// ---- CNCMachine --------------------------------------------------------------------------

CNCMachine::CNCMachine()
    : name(gTextNameMachine.Text()), config(gCNCConfig), changer(gToolTable.changer),
      path_techno(gProgramOptions.path_techno) {}

CNCMachine::CNCMachine(CNCMachineUnbound) : name(gTextNameMachine.Text()) {}

CNCMachine::CNCMachine(const CNCToolChanger& toolChanger, std::string_view technologyPath) : CNCMachine() {
    active = true;
    changer = toolChanger;
    path_techno = technologyPath;
}

bool CNCMachine::Write(FILE* stream) const {
    if (stream == nullptr)
        return false;
    bool ok = WriteFormatted(stream, "\t#MACHINE       %d\n", number);
    ok &= WriteFormatted(stream, "\t\tname         ") && WriteQuotedText(stream, name) &&
          WriteFormatted(stream, "\n");
    ok &= WriteFormatted(stream, "\t\tactive       %d\n", active ? 1 : 0);
    ok &= WriteFormatted(stream, "\t\tpath_techno  ") && WriteQuotedText(stream, path_techno) &&
          WriteFormatted(stream, "\n");
    ok &= config.Write(stream);
    ok &= changer.Write(stream);
    ok &= WriteFormatted(stream, "\n#END\n");
    return ok;
}

bool CNCMachine::Read(GSettingsReader& reader) {
    FILE* stream = reader.Stream();
    const long start = std::ftell(stream);
    if (!CNCTakeWord(stream, "#MACHINE")) {
        reader.FailAt(start, "no machine block (#MACHINE) follows");
        return false;
    }
    // Every block starts from a default machine: a key, a configuration or a changer that this
    // block lacks must not come from the machine read before it.
    CNCMachine read;
    if (!CNCReadWhole(reader, "#MACHINE", read.number, INT32_MIN, INT32_MAX))
        return false;
    const CNCBlockWordRun run = CNCReadBlockWords(reader, [&](const std::string& key) {
        if (key == "name")
            CNCReadStoredName(reader, key, read.name);
        else if (key == "active")
            reader.ReadWithin(key, read.active);
        else if (key == "path_techno")
            reader.Read(key, read.path_techno);
    });
    if (reader.Failed())
        return false;
    if (run.words == 0) {
        reader.FailAt(start, "the machine block holds no name");
        return false;
    }
    // Only a configuration and a changer that stand right here belong to this machine (the
    // configuration reader would search forward for its keyword). Its texts are taken as the
    // machine's own configuration file can store them, so that the list and that file agree.
    if (CNCPeekWord(stream) == "#CNCCONFIG" && !read.config.Read(reader, true))
        return false;
    if (CNCPeekWord(stream) == "#TOOLCHANGER" && !read.changer.Read(reader))
        return false;
    if (!CNCTakeWord(stream, "#END")) {
        const std::string next = CNCPeekWord(stream);
        reader.Fail(next.empty() ? "the file ends inside the block of machine " + read.name + " (no #END)"
                                 : "the block of machine " + read.name + " ends at " + next.substr(0, 40) +
                                       " without its #END");
        return false;
    }
    *this = std::move(read);
    return true;
}

GSettingsRead CNCMachine::Read(FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        // A false answer leaves its problem with the reader, whose outcome this gives.
        (void)Read(reader);
    });
}

// ---- CNCMachineList ----------------------------------------------------------------------

void CNCMachineList::Assign(const CNCMachineList& source) {
    if (this == &source)
        return;
    items = source.items;
    current = source.current;
}

void CNCMachineList::SetCurrent(int32_t index) {
    current = CNCListHasIndex(items, index) ? index : -1;
}

void CNCMachineList::SetActive(int32_t index) {
    for (int32_t i = 0; i < Count(); ++i)
        items[static_cast<size_t>(i)].active = i == index;
}

void CNCMachineList::EnsureOneActive() {
    bool found = false;
    for (CNCMachine& machine : items) {
        if (found)
            machine.active = false;
        else if (machine.active)
            found = true;
    }
    if (!found && !items.empty())
        items.front().active = true;
}

const CNCMachine& CNCMachineList::FindActive() const {
    for (const CNCMachine& machine : items) {
        if (machine.active)
            return machine;
    }
    return gDefaultCNCMachine;
}

const CNCMachine& CNCMachineList::GetAt(int32_t index) const {
    return CNCListHasIndex(items, index) ? items[static_cast<size_t>(index)] : gDefaultCNCMachine;
}

void CNCMachineList::InsertEditAt(int32_t position) {
    if (edit.active) {
        for (CNCMachine& machine : items)
            machine.active = false;
    }
    items.insert(items.begin() + position, edit);
    current = position;
    Renumber();
}

void CNCMachineList::Add() {
    InsertEditAt(CNCListHasIndex(items, current) ? current + 1 : 0);
}

void CNCMachineList::InsertBefore() {
    InsertEditAt(CNCListHasIndex(items, current) ? current : Count());
}

void CNCMachineList::AddCopy(const CNCMachine& machine) {
    edit = machine;
    Add();
}

void CNCMachineList::LoadCurrent() {
    if (CNCListHasIndex(items, current))
        edit = items[static_cast<size_t>(current)];
}

void CNCMachineList::Remove() {
    if (CNCListRemoveCurrent(items, current, edit))
        Renumber();
}

void CNCMachineList::MoveDown() {
    if (CNCListMoveDown(items, current))
        Renumber();
}

void CNCMachineList::MoveUp() {
    if (CNCListMoveUp(items, current))
        Renumber();
}

int32_t CNCMachineList::Renumber() {
    for (int32_t i = 0; i < Count(); ++i)
        items[static_cast<size_t>(i)].number = i;
    return Count();
}

// ---- The program's machines --------------------------------------------------------------

void CNCMachinesInit() {
    gCNCMachine = CNCMachine();
    gCNCMachineList = CNCMachineList();
    gDefaultCNCMachine = CNCMachine();
}

void CNCConfig::MakeActive() const {
    CNCCommitActiveConfiguration(*this);
}

void CNCCommitActiveConfiguration(const CNCConfig& config) {
    // The argument may be one of the three copies itself: it is copied first.
    const CNCConfig committed(config);
    gCNCConfig.Assign(committed);
    gCNCMachine.config.Assign(committed);
    if (const int32_t active = CNCMachineActiveIndex(); active >= 0)
        gCNCMachineList.items[static_cast<size_t>(active)].config.Assign(committed);
}

int32_t CNCMachineActiveIndex() {
    for (int32_t i = 0; i < gCNCMachineList.Count(); ++i) {
        if (gCNCMachineList.items[static_cast<size_t>(i)].active)
            return i;
    }
    return -1;
}

void CNCMachineSelect(int32_t index) {
    gCNCMachineList.SetActive(index);
    gCNCMachine = gCNCMachineList.FindActive();
    CNCCommitActiveConfiguration(gCNCMachine.config);
}

bool CNCMachineListWrite(FILE* stream) {
    if (stream == nullptr)
        return false;
    bool ok = WriteFormatted(stream, "#MACHINELIST\n");
    for (const CNCMachine& machine : gCNCMachineList.items)
        ok &= machine.Write(stream);
    ok &= WriteFormatted(stream, "\n");
    return ok;
}

GSettingsRead CNCMachineListRead(FILE* stream) {
    return GSettingsReadStream(stream, [](GSettingsReader& reader) {
        if (!CNCTakeWord(reader.Stream(), "#MACHINELIST")) {
            reader.FailAt(std::ftell(reader.Stream()), "this is no machine list (#MACHINELIST)");
            return;
        }
        // The machines go into a list of their own that replaces the user's only when the whole
        // file was read: after the machine blocks nothing but white space may follow.
        if (!reader.CheckTextBytes())
            return;
        CNCMachineList list;
        CNCMachine machine;
        while (!CNCPeekWord(reader.Stream()).empty()) {
            if (!machine.Read(reader))
                return;
            list.edit = machine;
            list.Add();
        }
        // Every machine block is whole with its "#END", so a file cut after one of them reads
        // as a shorter list: only the empty line the list ends with tells the whole file.
        if (!reader.CheckEndsWithEmptyLine("the last machine"))
            return;
        list.EnsureOneActive();
        gCNCMachineList = std::move(list);
    });
}

GSettingsRead CNCMachineListLoadFromFolders(const std::vector<std::string>& folders) {
    return CNCReadFirstSettingsFile(folders, kCNCMachineListFileName, CNCMachineListRead);
}

GFileWrite CNCMachineListSaveToFolder(std::string_view folder) {
    return CNCWriteSettingsFile(folder, kCNCMachineListFileName, CNCMachineListWrite);
}
