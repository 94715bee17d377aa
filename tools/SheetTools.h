// The creation tools of sheet objects: the hatch of a clicked outline (1177), the drawing frame
// (1180), the title block from the template file (1179) and the objects of a native model file
// placed at a click (32800); and the dialog step the frame shares with other drafting tools.
#pragma once

#include <memory>
#include <string>

#include "drafting/sheet/GFrame.h"
#include "drafting/sheet/GTitle.h"
#include "modeler/GKernova.h"

// The number appended to the name of the next title block placed in a drawing: 0 in a new
// drawing, counted per drawing.
struct TitleBlockNumbering : ToolDocumentMemory {
    int next = 0;
};

// Hatch: a click on a closed curve, area or rigid group, or inside an outline traced from the
// curve under it (or around the point), adds a hatch of that region (AddDraftObject) and the
// tool starts again; anything else adds nothing. Pick radius three times the usual.
void StartHatchTool(GKernova& modeler, ToolMode mode);
// Drawing frame: the default frame (DIN A3) follows the cursor with its reference point (the
// inner frame's lower right corner); a click opens its dialog (FinishWithDialog), the whole
// placement one undo step.
void StartFrameTool(GKernova& modeler, ToolMode mode);
// Title block: the template (the run's own) is read from the file of the option "path_titleblock" into an
// empty title block (a file that does not open leaves it as it was) and previewed at paper
// scale; a click adds a copy moved to the click (the template stays where it is), named
// "titleblock" and the counter, at the end of the active plane's drafting group.
void StartTitleBlockTool(GKernova& modeler, ToolMode mode);
// Placing a model file: the modeler's open-file dialog, then StartPlaceFileTool with the path;
// a cancelled dialog leaves the select tool running.
void StartPlaceFileCommand(GKernova& modeler, ToolMode mode);
// As the title block (a template of the run's own), from the file at `path`, at model scale, as a plain group
// (AddObject); nothing to repeat.
void StartPlaceFileTool(GKernova& modeler, const std::string& path);
