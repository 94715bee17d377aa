// The start shared by the creation tools of CNC drawing objects.
#pragma once

#include <string_view>

#include "modeler/GKernova.h"

using CreationToolStarter = void (*)(GKernova& modeler, ToolMode mode);

// Makes the base plane active when no plane is and starts the tool in the mode with the starter
// as its repeat action (a mode-0 tool starts again with its last values). The starter then
// makes the run's state and installs the event callback.
void BeginCreationTool(GKernova& modeler, ToolMode mode, CreationToolStarter starter);
// The typed count as a tool takes it: the whole part of its magnitude. False, with a message
// naming the field, for a count above kMaxCreatedCount (shapes/FormLimits.h): more objects than
// one typed value may make at once.
bool TakeToolCount(GKernova& modeler, std::string_view label, double typed, int& count);
