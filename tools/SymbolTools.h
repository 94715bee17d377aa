// The creation tools of the drawing symbols: roughness symbol (1168), edge symbol (1172), datum
// symbol (1169) and form tolerance frame (1170), with the datum letters they share.
#pragma once

#include <cstdint>
#include <string_view>

#include "kernel/GeoAxes.h"
#include "modeler/GKernova.h"

// The datum letters: A to Z without I and O.
inline constexpr std::string_view kDatumLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// The datum letters of one drawing: the index in kDatumLetters of the next one (wraps from 23
// to 0) and whether a datum was placed yet (after 24 datums the index stands at 0 again, yet
// the last letter placed is "Z", not "A").
struct DatumLettering : ToolDocumentMemory {
    uint32_t next = 0;
    bool placed = false;
};
// The letter a new tolerance frame of the drawing refers to: the datum placed last, "A" before
// any.
char FormTolReferenceLetter(GKernova& modeler);

// The frame of a symbol at the input: unit axes at the input position, laid along the snapped
// segment when it is a bounded curve longer than the tolerance.
GeoAxes SymbolFrameAtInput(const InputPoint& input);

// The roughness symbol at each click, laid along the curve under it.
void StartRoughnessTool(GKernova& modeler, ToolMode mode);
// The edge symbol: the first click places the mark, the second the leader point on the edge.
void StartEdgeSymTool(GKernova& modeler, ToolMode mode);
// The datum symbol at the clicked point of a feature, its square 10 away from the feature on
// the side of positive y (on a vertical feature the side its direction gives), lettered in turn.
void StartTolTargetTool(GKernova& modeler, ToolMode mode);
// The form tolerance frame at the click, referring to the last datum, through its property
// dialog.
void StartFormTolTool(GKernova& modeler, ToolMode mode);
