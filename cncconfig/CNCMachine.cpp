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
#include "model/TextEncoding.h"

CNCMachine gCNCMachine{CNCMachineUnbound{}};
CNCMachineList gCNCMachineList{CNCMachineUnbound{}};
CNCMachine gDefaultCNCMachine{CNCMachineUnbound{}};

// ---- CNCMachine --------------------------------------------------------------------------

CNCMachine::CNCMachine() : name(gTextNameMachine.Text()), config(gCNCConfig), changer(gToolTable.changer) {}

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
    ok &= WriteFormatted(stream, "\t\tname         ") && WriteQuotedText(stream, config.machine) &&
          WriteFormatted(stream, "\n");
    ok &= WriteFormatted(stream, "\t\tactive       %d\n", active ? 1 : 0);
    ok &= WriteFormatted(stream, "\t\tpath_techno  ") && WriteQuotedText(stream, path_techno) &&
          WriteFormatted(stream, "\n");
    ok &= config.Write(stream);
    ok &= changer.Write(stream);
    ok &= WriteFormatted(stream, "\n#END\n");
    return ok;
}

bool CNCMachine::Read(FILE* stream) {
    if (stream == nullptr)
        return false;
    const long start = std::ftell(stream);
    if (!FindKeyword(stream, "#MACHINE"))
        return false;
    // Every block starts from a default machine: a key, a configuration or a changer that this
    // block lacks must not come from the machine read before it.
    *this = CNCMachine();
    number = ReadInt(stream);
    const CNCBlockWordRun run = CNCReadBlockWords(stream, [&](const std::string& key) {
        if (key == "name")
            name = EnsureUtf8(ReadQuotedText(stream));
        else if (key == "active")
            active = ReadInt(stream) != 0;
        else if (key == "path_techno")
            path_techno = EnsureUtf8(ReadQuotedText(stream));
    });
    // The configuration reader searches forward for its keyword; only a block that stands right
    // here belongs to this machine.
    const long beforeConfig = std::ftell(stream);
    const bool ownConfig = ReadWord(stream, kCNCBlockWordMaxLength).Is("#CNCCONFIG");
    std::fseek(stream, beforeConfig, SEEK_SET);
    if (ownConfig)
        config.Read(stream);
    changer.Read(stream);
    if (run.words == 0) {
        std::fseek(stream, start, SEEK_SET);
        return false;
    }
    return true;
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
    gCNCConfig = gCNCMachine.config;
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

bool CNCMachineListRead(FILE* stream) {
    if (stream == nullptr || !FindKeyword(stream, "#MACHINELIST"))
        return false;
    gCNCMachineList.items.clear();
    gCNCMachineList.current = -1;
    CNCMachine scratch;
    while (scratch.Read(stream)) {
        gCNCMachineList.edit = scratch;
        gCNCMachineList.Add();
    }
    gCNCMachineList.EnsureOneActive();
    return true;
}

bool CNCMachineListLoadFromFolders(const std::vector<std::string>& folders) {
    const CNCFileHandle file = CNCOpenFirstSettingsFile(folders, kCNCMachineListFileName);
    return file && CNCMachineListRead(file.get());
}

bool CNCMachineListSaveToFolder(std::string_view folder) {
    return CNCWriteSettingsFile(folder, kCNCMachineListFileName, CNCMachineListWrite);
}
