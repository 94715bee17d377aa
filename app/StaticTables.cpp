// The start state of the process-wide records.
#include "app/StaticTables.h"

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/GCNCCode.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoVec3.h"
#include "model/ProgramOptions.h"

std::string gUpdateStatusText;

void InitProcessState() {
    // Each record is built after the ones it copies from: the machines copy the configuration
    // and the changer, the machining parameters the configuration.
    gProgramOptions.SetDefaults();
    gChordTolerance = gProgramOptions.tol_polyline;
    gArcFitTolerance = gProgramOptions.tol_polyarc;
    gCNCConfig = CNCConfig();
    gToolTable = CNCToolTable();
    CNCMachinesInit();
    gCNCMachiningParams.Init();
    GCNCCodeResetEmitter();
    gUpdateStatusText = "Failed";
}
