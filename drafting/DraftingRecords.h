// The records of the drafting library, and the services a container of the program is made with.
#pragma once

#include <memory>

#include "modeler/GKernovaServices.h"

// Registers "#TT_TEXT" (GTTText), "#TEXT" (GVText), the dimension records ("#DIMANG",
// "#DIMDIA", "#DIMDIST", "#DIMLEN", "#DIMNOTE", "#DIMRAD"), the drawing symbols ("#ROUGHNESS",
// "#EDGESYM", "#FORMTOL", "#TOLTARGET") and the sheet objects ("#HATCH", "#GRID", "#FRAME",
// "#TITLEBLOCK") with the services.
void DraftingRegisterRecords(GKernovaServices& services);
// Services with every record kind of the libraries up to this one (the CNC records, the shapes'
// and the drafting ones), made once and shared: what the program's containers are made with.
std::shared_ptr<const GKernovaServices> DraftingServices();
