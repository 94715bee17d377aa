// The drag transform: the state of an interactive move, rotation or scaling driven by the
// cursor or by typed values, with its step (since the last update) and total quantities.
#pragma once

#include <cstdint>

#include "kernel/GeoGrd.h"
#include "kernel/GeoVec3.h"

// The kind of drag. Stored as a 32-bit value; a value outside these three makes the updates
// leave every quantity but the step move alone.
enum class GDragMode : int32_t {
    Move = 0,
    Rotate = 1,
    Scale = 2,
};

// One instance lives in each modeler. At the start of a drag the modeler sets startPoint,
// previousPoint, centre and mode; on every cursor move it sets currentPoint and calls
// GDragTransformUpdate. Angles are in radians, counter-clockwise about +Z through the centre,
// as GeoAngleOf returns them: 0, pi/2 or 3pi/2 when the two directions are perpendicular to
// within the angle floor, otherwise atan2 in (-pi, pi].
struct GDragTransform {
    GeoVec3 stepMove;                     // current - previous point
    GeoVec3 startPoint = gUndefinedPoint; // where the drag began
    GeoVec3 previousPoint;                // current point of the last update
    GeoVec3 currentPoint = gUndefinedPoint;
    GeoGrd referenceLine;             // kept for the modeler; not used here
    GeoVec3 centre = gUndefinedPoint; // centre of rotation or scaling
    // The axis about which typed rotations turn the start point; each update in rotation mode
    // sets it to the line through the centre along +Z.
    GeoGrd rotationAxis;
    double stepAngle = 0.0;  // previous -> current direction about the centre
    double stepScale = 1.0;  // current / previous distance from the centre
    GeoVec3 totalMove;       // current - start point
    double totalAngle = 0.0; // start -> current direction about the centre
    double totalScale = 1.0; // current / start distance from the centre
    int32_t mappedFlag = 0;  // set by the modeler when the point was mapped through a frame
    uint8_t extraFlag = 0;   // kept for the modeler; not used here
    GDragMode mode = GDragMode::Move;
};

// Sets the current point from two typed values, then updates (GDragTransformUpdate).
// Move: currentPoint := startPoint + (first, second, 0).
// Rotate: currentPoint := centre + (startPoint - centre) turned by `first` degrees about the
// direction of rotationAxis. Before the first update of a rotation that axis has no direction
// yet; the turn is then about +Z, the axis the update would set.
// Scale: currentPoint := centre + (startPoint - centre) * first, unless |first| is below the
// fine tolerance, in which case the current point stays (a zero factor would collapse the
// selection onto the centre).
// The second value is used only by a move.
void GDragTransformApplyInput(GDragTransform& drag, double first, double second);

// Recomputes the step and total quantities after currentPoint changed. stepMove is always
// set. Move: totalMove, and previousPoint := currentPoint. Rotate: rotationAxis, stepAngle and
// totalAngle; with the cursor on the centre only stepAngle is set (to 0) and previousPoint is
// kept. Scale: stepScale and totalScale; when the previous or the current point lies on the
// centre only stepScale is set (to 1) and previousPoint is kept; a start point on the centre
// gives the total scale 1.
void GDragTransformUpdate(GDragTransform& drag);
