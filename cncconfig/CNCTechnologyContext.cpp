// The technology of a CNC editor, taken from and committed to the program's technology.
#include "cncconfig/CNCTechnologyContext.h"

CNCTechnology CNCActiveTechnology() {
    CNCTechnology technology;
    technology.config.Assign(gCNCConfig);
    technology.tools = gToolTable;
    return technology;
}

void CNCCommitTechnology(const CNCTechnology& technology) {
    CNCCommitActiveConfiguration(technology.config);
    gToolTable = technology.tools;
}

void CNCCommitMachines(const CNCMachineList& list, CNCToolTable tools) {
    gCNCMachineList.Assign(list);
    gCNCMachine = gCNCMachineList.FindActive();
    CNCCommitActiveConfiguration(gCNCMachine.config);
    tools.changer = gCNCMachine.changer;
    gToolTable = std::move(tools);
}
