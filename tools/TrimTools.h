// The cutting tools: trim to a point or another contour (1100), trim two contours to their
// corner (1101), delete the section between the crossings around the cursor (1102) and split a
// contour into two objects (1106). Each looks its objects up again by id when it applies a
// change, so an object removed meanwhile (undo, deletion) ends the step without a change.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"
#include "modeler/ToolCallbacks.h"

class GDevice;
class GObject;

// Pick filter of the cutting tools: lines and polylines, arcs, ellipses, Bézier curves, splines,
// paths and loops.
inline constexpr uint32_t kTrimPickMask = 0x31F000u;
// The same with the construction guides, which may serve as the cutting element of a trim.
inline constexpr uint32_t kTrimCutterPickMask = 0x37F000u;
// Everything but guides, dimensions, hatches, images, machining sets and groups: what may split.
inline constexpr uint32_t kSplitterPickMask = 0xC1F1FFFFu;

// The run of the trim and the split: the picked element, its object and the working pieces.
struct CutRun : ToolRunState {
    bool picked = false;
    uint64_t objectId = 0;
    GeoVec3 pick;  // the first click
    GeoSeg source; // the element as picked
    GeoSeg kept;   // trim: the kept piece; split: the piece before the cut
    GeoSeg cutOff; // split: the piece after the cut
};

// The corner trim: the first element and its object, the two trimmed pieces.
struct CornerTrimRun : ToolRunState {
    bool picked = false;
    uint64_t firstId = 0;
    GeoVec3 firstPick;
    GeoSeg first;
    GeoSeg firstTrimmed;
    GeoSeg secondTrimmed;
};

// The delete section's ends of the section around the cursor, before and after it along the
// contour (the contour's own ends where nothing crosses).
struct SectionRun : ToolRunState {
    GeoVec3 sectionStart = gUndefinedPoint;
    GeoVec3 sectionEnd = gUndefinedPoint;
};

void StartTrimTool(GKernova& modeler, ToolMode mode);
void StartTrimCornerTool(GKernova& modeler, ToolMode mode);
void StartDeleteSectionTool(GKernova& modeler, ToolMode mode);
void StartSplitTool(GKernova& modeler, ToolMode mode);

// A bounded element of some length: the snapped element of a click that a trim, or a measuring
// click, can work on (unbounded guides and empty pieces are not).
bool IsBoundedElement(const GeoSeg& segment);

// A new object (new id, empty name) holding the piece, of the class of the source in this order:
// line, arc, ellipse, Bézier curve, spline (from the source spline), polyline, path (a loop's
// open piece becomes a path), a form group, else a plain curve object. It has the source's pen.
std::unique_ptr<GObject> PieceLikeSource(const GObject& source, const GeoSeg& piece);
// Gives the object the contour; a loop that is to hold an open piece is replaced by a path of
// the loop's pen in its place. Returns the object that now holds the piece.
GObject* SetContourKeepingKind(GKernova& modeler, GObject& object, const GeoSeg& contour);
