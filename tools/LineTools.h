// The line and centre-line tools: a line from a first to a second point, each click placed by
// the tool values angle, relative angle and length (fixed in the value entry or following the
// mouse), with tangential and perpendicular starts from a curve and Tab mirroring of a fixed
// angle. The placement rules here are shared by the polyline tool.
#pragma once

#include <memory>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

// The tool value fields of the line tools (and of the polyline): the absolute angle and the
// angle relative to the reference direction (degrees), and the length.
inline constexpr int kLineAngleField = 1;
inline constexpr int kLineRelAngleField = 2;
inline constexpr int kLineLengthField = 3;

// The angles (radians) and the length (mm) a line placement works with and updates.
struct LineAngles {
    double angle = 0.0;    // absolute direction
    double relAngle = 0.0; // direction relative to refAngle
    double refAngle = 0.0; // direction of the reference curve or piece
    double length = 0.0;
};

// The remembered values as line angles (gToolAngle, gToolRelAngle, gToolRefAngle, gToolLength),
// and the placement's angle, relative angle and length written back (the reference angle is
// the tool's own business).
LineAngles RememberedLineAngles();
void RememberLineAngles(const LineAngles& angles);

// The three fields of the line tools with locks 0 and the angles in degrees.
ToolValues LineToolValues(const LineAngles& angles);

// ---- Placement -------------------------------------------------------------------------------
// Each reads the locks and values of the modeler's current tool values: a fixed field sets its
// angle or the length, a free one (lock 0 or -1) shows the placed value.

// The end of a line from `first` towards the cursor. No angle fixed: in the cursor's direction.
// An angle fixed: on the nearer of the two lines through `first` at +angle and -angle (a
// relative angle: refAngle +- relAngle), so the line takes one of four directions mirrored about
// the axes (the reference direction). A fixed length then scales it to that length. The cursor
// on the first point gives the first point itself.
GeoVec3 PlaceLineEnd(GKernova& modeler, const GeoVec3& first, const GeoVec3& cursor, LineAngles& angles);
// Angle and length fixed before the first point: the line from the cursor at the fixed angle
// (the relative one when only that is fixed) with the fixed length.
GeoVec3 PlaceFixedLineEnd(GKernova& modeler, const GeoVec3& cursor, LineAngles& angles);

struct LinePoints {
    GeoVec3 first;
    GeoVec3 second;
};
// How the second point of a line is placed, from the press that gave the first point.
enum class LineStart { Free = 0, Tangent = 1, Perpendicular = 2 };
// The first point of a start from a curve for the cursor: a perpendicular start takes the foot
// of the cursor on the reference (held within its ends), a tangential one the point whose
// tangent passes through the cursor, nearest the previous first point. The previous first point
// stays for a free start, a straight reference of a tangential start, a reference that is not
// valid (or unbounded, for a tangential start) and a cursor with no tangent point.
GeoVec3 CurveStartPoint(LineStart start, const GeoSeg& reference, const GeoVec3& previousFirst,
                        const GeoVec3& cursor);
// A perpendicular start: the first point is the foot of the cursor on the reference curve, the
// line runs to the cursor (or the fixed length towards it).
LinePoints PlacePerpendicularLine(GKernova& modeler, const GeoSeg& reference, const GeoVec3& previousFirst,
                                  const GeoVec3& cursor, LineAngles& angles);
// A tangential start: the first point moves to where a line from the cursor touches the
// reference curve (from the previous first point on); a straight reference places as a free
// first point; a reference that is not valid or unbounded keeps the previous first point.
LinePoints PlaceTangentLine(GKernova& modeler, const GeoSeg& reference, const GeoVec3& previousFirst,
                            const GeoVec3& cursor, LineAngles& angles);

// The next mirror image of an angle in degrees for the Tab key: a -> 180 - a -> 180 + a ->
// 360 - a -> a, returned in (-180, 180].
double AngleMirrorNext(double degrees);

// ---- The tools -------------------------------------------------------------------------------

// One run of the line tool: from the first click to the line.
struct LineRun : ToolRunState {
    bool centreLine = false; // make a GCenter instead of a GLine
    bool firstPlaced = false;
    LineStart start = LineStart::Free;
    GeoVec3 first = gUndefinedPoint;
    GeoVec3 second = gUndefinedPoint;
    GeoSeg reference; // the curve under the first point
};

void StartLineTool(GKernova& modeler, ToolMode mode);
void StartCentreLineTool(GKernova& modeler, ToolMode mode);
// Places the run's points for the cursor as the next click would (nothing before the first
// point unless angle and length are fixed) and draws the rubber band on the device (when given).
void LineToolPreview(LineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
// Tab mirrors both angles (see AngleMirrorNext) into the tool values and redraws.
void LineToolKey(GKernova& modeler, int key, const InputPoint& input, GDevice* device);
