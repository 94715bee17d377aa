// The machine globals (the list, the machine and configuration in use, the technology data, the
// language) saved for the length of a test and restored on every path, and two machines with
// technology files of their own in a scratch folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GFileWrite.h"
#include "model/LocalizedText.h"
#include "tests/support/SaveTestSupport.h"

// The machine a list gets when it would be empty, by user-interface language.
struct DefaultMachineName {
    int32_t language;
    const char* name;
};
inline constexpr DefaultMachineName kDefaultMachineNames[] = {{1, "My CNC Machine"}, {0, "Meine CNC-Maschine"}};

// The machines' names in list order.
inline std::vector<std::string> NamesOf(const CNCMachineList& list) {
    std::vector<std::string> names;
    for (const CNCMachine& machine : list.items)
        names.push_back(machine.name);
    return names;
}

class MachineScope {
public:
    MachineScope()
        : list_(gCNCMachineList), machine_(gCNCMachine), config_(gCNCConfig), tools_(gToolTable),
          language_(gUiLanguage) {
        gUiLanguage = 1;
    }
    ~MachineScope() {
        gCNCMachineList = list_;
        gCNCMachine = machine_;
        gCNCConfig = config_;
        gToolTable = tools_;
        gUiLanguage = language_;
    }
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    CNCMachineList list_;
    CNCMachine machine_;
    CNCConfig config_;
    CNCToolTable tools_;
    int32_t language_;
};

// Machines A (technology file a.ctcl) and B (technology folder SCRATCH/x), A in use with the
// tool "A-tool", B's file holding "B-tool".
struct TwoMachines {
    ScratchFolder folder{"machine_switch"};
    std::string userData = folder.File("user");
    std::string aFile = folder.File("a.ctcl");
    std::string bFolder = folder.File("SCRATCH/x");
    std::string bFile = bFolder + "/Quillmar.ctcl";
    CNCMachineList edited{CNCMachineUnbound{}};

    TwoMachines() {
        std::filesystem::create_directories(userData);
        std::filesystem::create_directories(bFolder);
        CNCMachine a(CNCMachineUnbound{});
        a.name = a.config.machine = "A";
        a.config.fileext = "ancf";
        a.path_techno = aFile;
        a.active = true;
        CNCMachine b(CNCMachineUnbound{});
        b.name = b.config.machine = "B";
        b.config.fileext = "bncf";
        b.config.rev_max = 24000.0;
        b.path_techno = bFolder;
        b.changer.Resize(3);
        gCNCMachineList = CNCMachineList(CNCMachineUnbound{});
        gCNCMachineList.AddCopy(a);
        gCNCMachineList.AddCopy(b);
        gCNCMachineList.SetCurrent(0);
        gCNCMachine = gCNCMachineList.items[0];
        gCNCConfig = a.config;
        edited.Assign(gCNCMachineList);
        edited.SetActive(1);
    }

    // A uses a technology path below a plain file, where nothing can be written; returns it.
    std::string MakeATechnologyUnwritable() const {
        PutFileBytes(folder.File("plain"), "x");
        gCNCMachine.path_techno = folder.File("plain") + "/a.ctcl";
        return gCNCMachine.path_techno;
    }

    void WriteB() const {
        const CNCToolTable kept = gToolTable;
        gToolTable = Tools("B-tool");
        EXPECT_TRUE(GWriteFileAtomically(bFile, CNCTechnologyWrite).IsComplete());
        gToolTable = kept;
    }

    static CNCToolTable Tools(const std::string& name) {
        CNCToolTable table;
        CNCTool tool;
        tool.number = 1;
        tool.name = name;
        tool.D = 6.0;
        table.tools.push_back(tool);
        return table;
    }
};
