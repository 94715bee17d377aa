// The interactive tool that places a thread object: one click at the position, with the
// nominal diameter and pitch of the tool values (kept in gThreadToolDiameter and
// gThreadToolPitch between runs).
#pragma once

#include "modeler/GKernova.h"

void StartThreadTool(GKernova& modeler, ToolMode mode);
// A value edit (replay == ToolClick::Replay) takes the fixed values into the globals and nothing else; a
// click places the thread and ends the tool.
void ThreadToolEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick replay);
// A thread at the cursor in the preview pen of the TrueType-text kind.
void ThreadToolPreview(GKernova& modeler, const InputPoint& input, GDevice* device);
