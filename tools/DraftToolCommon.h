// What the creation tools of dimensions, notes, symbols and sheet objects share: adding the
// finished object (one undo step, into the drafting group when the options ask), and reading
// which curve a click picked and how a leader meets it.
#pragma once

#include <span>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"
#include "modeler/InputPoint.h"

class GDimNote;

// End-mark types a leader end gets (the codes of GDevice::DrawEndMark).
inline constexpr int kLeaderMarkNone = 0;
inline constexpr int kLeaderMarkArrow = 1;
inline constexpr int kLeaderMarkDot = 4;
inline constexpr int kLeaderMarkTriangle = 5;

// Adds a copy of the tool's temporary object with a new id as one undo step: into the active
// plane's drafting group when the option "folder_drawing" is on and a plane is active, else by
// the insertion rule (GKernova::AddObject); then ends the tool, which restarts a repeating
// command. The temporary object stays the caller's. Returns the object added.
GObject* AddDraftObject(GKernova& modeler, GObject& object);
// Offers the tool's temporary object in its property dialog: confirmed (changed or not), a copy
// is added with AddDraftObject (true); cancelled, nothing is added and the select tool follows
// (false).
bool FinishWithDialog(GKernova& modeler, GObject& object);

// The curve object under the input, by the input's object id: its category has a curve, guide,
// area, gear or operator bit and no point or sheet bit. Null for anything else.
GObject* CurveObjectUnderInput(const GKernova& modeler, const InputPoint& input);
// The input's snapped segment when the input lies on it (within gTolerance), the object hit is a
// curve object (CurveObjectUnderInput) and the input is none of the segment's start, end and
// middle point (a click snapped to one of those means the point); otherwise the empty segment.
GeoSeg SegmentUnderInput(const GKernova& modeler, const InputPoint& input);
// The input picked the curve itself: it snapped to the curve's nearest point, or the segment is
// a line, circle or arc and the input is none of its start, end and middle point.
bool PickIsOnCurve(const GeoSeg& segment, const InputPoint& input);
// Lines, polylines, arcs, circles, ellipses, Bézier curves, splines, paths and loops: objects
// whose contour is the curve the user sees.
bool IsPlainCurveObject(const GObject* object);
// The curve a leader ends on: the contour of a plain curve object under the input; the snapped
// segment of an area, a dimension or a note; else the contour of the input's second object when
// that is a plain curve object, its snapped segment when it is a dimension; else empty.
GeoSeg SegmentAtInput(const GKernova& modeler, const InputPoint& input);

// The end mark of a leader's end at points[index], which a tool ends on the segment: without a
// usable segment (no curve, an unbounded or a vanishing interval) a dot when `markFree` is on,
// else none; a filled triangle where the leader's last leg meets the curve at a right angle;
// an arrowhead where it meets it at any other angle or stops short of it.
int LeaderEndMark(const GeoSeg& segment, bool markFree, std::span<const GeoVec3> points, int index);

// The object under the input is a note (or a tolerance frame): a leader point there carries no
// end mark of its own.
bool PickedToleranceOrNote(const GKernova& modeler, const InputPoint& input);
// Gives both ends of a new note the leader style of the options (not local, automatic placement,
// the options' mark length, gap and overshoot) and their marks: LeaderEndMark of the first
// segment at point 0 and of the target segment at the last point.
void LeaderFinish(GDimNote& note, bool firstEndMarked, const GeoSeg& target, bool lastEndMarked,
                  const GeoSeg& firstSegment);
