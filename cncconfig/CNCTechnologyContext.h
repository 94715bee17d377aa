// The technology a CNC editor works on: its own copies of the configuration in use and of the
// tool table (with the changer's pockets and the material list). The editor's pages read them,
// the dialogs it opens hand their edits back into them, and only the editor's OK makes them the
// program's again.
#pragma once

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"

struct CNCTechnology {
    CNCConfig config;
    CNCToolTable tools;
};

// Copies of gCNCConfig and gToolTable.
CNCTechnology CNCActiveTechnology();
// Makes the technology the one in use: the configuration through CNCCommitActiveConfiguration,
// the tool table (pockets and materials included) as gToolTable.
void CNCCommitTechnology(const CNCTechnology& technology);
// Makes the list the program's machine list and its active machine the one in use: the machines
// and which is current (gCNCMachineList; its record being edited stays), that machine as
// gCNCMachine, its configuration through CNCCommitActiveConfiguration, and the tool table given,
// with that machine's changer pockets, as gToolTable.
void CNCCommitMachines(const CNCMachineList& list, CNCToolTable tools);
