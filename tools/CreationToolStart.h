// The start shared by the creation tools of CNC drawing objects.
#pragma once

#include "modeler/GKernova.h"

using CreationToolStarter = int (*)(GKernova& modeler, int mode);
using CreationToolEvent = int (*)(GKernova& modeler, const InputPoint& input, int click, int replay);
using CreationToolPreview = void (*)(GKernova& modeler, const InputPoint& input, GDevice* device);

// Makes the base plane active when no plane is, starts the tool in the mode with the starter
// as its repeat action (a mode-0 tool starts again with its last values) and installs the
// event callback.
void BeginCreationTool(GKernova& modeler, int mode, CreationToolStarter starter, CreationToolEvent event);
// The container's overlay dispatch as the overlay hook, with the preview behind it.
void InstallPreview(GKernova& modeler, CreationToolPreview preview);
