// The records of the CNC drawing objects of this library, and the services a container of the
// program is made with.
#pragma once

#include <memory>

#include "modeler/GKernovaServices.h"

// Registers "#STEPBORE" (GStepBore), "#THREAD" (GThread), "#CNCPARK" (GCNCPark), "#CNCPOINT"
// (GCNCPoint) and "#CNCBLANK" (GCNCBlank), and the record of every form object ("#RECTANGLE",
// "#CLONE" …) and every operator ("#ADD", "#TRANS_PATT" …) with the services.
void ShapesRegisterRecords(GKernovaServices& services);
// Services with every record kind of the libraries up to this one (the CNC records and the
// shapes'), made once and shared: what the program's containers are made with.
std::shared_ptr<const GKernovaServices> ShapesServices();
