// The records through which the modeler's interaction machinery talks to model objects: the
// pick context and hit, the snap query and result, the pending transform of the selection, the
// handle drag and the edit-guide context. The modeler fills them; objects read and answer.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/GBox2.h"
#include "kernel/GDragTransform.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "model/Fwd.h"

// One pick or snap hit. The head of the modeler's hit list is also the pick context: it carries
// the pick box, the excluded objects, the pick unit and the masks, and a list's Pick leaves the
// best hit found in it. The modeler keeps the list itself (sorted by distance, at most nine).
struct PickHit {
    GModelContainer* container = nullptr;   // the model container of the pick, null without one
    GBox2 pickBox;                          // empty = nothing is picked
    const GObject* excludedFirst = nullptr; // objects that never answer this pick
    const GObject* excludedSecond = nullptr;
    double pickUnit = 1.0;    // model length by which hit distances are biased
    double catchRadius = 0.0; // the snap catch radius: point hits count 3 radii nearer
    uint64_t filterMask = 0;  // object kinds that may be picked (bits 0-11 kinds, 23 gears, ...)
    uint32_t wantedSnaps = 0;
    // kPickOptionControlPoints: curve objects offer their control points as snap points.
    uint32_t pickOptions = 0;
    GObject* hitObject = nullptr; // the result a Pick returns
    double hitDistance = 1e8;
    GeoVec3 hitPoint = gUndefinedPoint;
    GeoSeg hitSegment;
    GObject* snappedPart = nullptr; // the snapped sub-object (a curve object), not owned
    uint64_t categoryBits = 0;
    uint64_t snapKind = 0;
    std::string infoText; // starts as the hit object's name

    // The modeler's share of the context (copied from the head into every hit of its list) and
    // of the hit. Objects need not read them.
    GeoGrd pickLine;                          // through the cursor, in working-plane coordinates
    int16_t hoverDrawMode = 2;                // GDrawMode of the hovered object
    int16_t referenceCurveMode = 0;           // 0 from the point, 1 common tangent, 2 shortest link
    int16_t dragSnapState = 0;                // 0 free, 1 tangent, 2 perpendicular
    GeoVec3 referencePoint = gUndefinedPoint; // the running tool's first reference point
    GeoVec3 secondReferencePoint = gUndefinedPoint;
    GeoVec3 referenceDirection;           // zero: none
    GeoSeg referenceSegment;              // for referenceCurveMode 1 and 2
    GeoVec3 cursorPoint;                  // as given to the pick (x, y, 0)
    GeoVec3 planePoint = gUndefinedPoint; // where the pick line meets the working plane
    GObject* secondObject = nullptr;      // the second curve of an intersection, not owned
    GeoVec3 direction;                    // zero: none
    GeoSeg secondSegment;
    GeoAxes frame; // of the hit object, or the working frame
};

// The pick option with which Bezier curves, splines and polylines answer a pick with their
// control points (vertices) as snap points.
inline constexpr uint32_t kPickOptionControlPoints = 0x08;
// The snap kind of a control point hit.
inline constexpr uint64_t kSnapKindControlPoint = 8;

// The question of a snap search: where the user picks and how close a snap must lie.
struct SnapQuery {
    GeoGrd pickLine;      // the line of sight through the cursor
    double tolerance = 0; // largest distance from the pick line, model units
    PickHit* context = nullptr;
    double startValue = 1e8; // the best distance found so far; a snap must beat it
    // The asker reads only found, object and pickMark of the answer (a pick marking its parts).
    bool markOnly = false;
};

// The answer of a snap search. pickMark: 0 nothing found, 3 the curve itself, otherwise the
// number of the snap point (curve objects read 1 as the start point and 2 as the end point).
struct SnapResult {
    bool found = false;
    GObject* object = nullptr;
    uint64_t snapKind = 0;
    double distance = 1e8;
    GeoVec3 point = gUndefinedPoint;
    GeoSeg segment;
    uint32_t pickMark = 0;
};

// The pending transform of the selection: a move by a vector, a rotation about an axis line by
// an angle (radians), or a scaling about a centre by a factor.
struct TransformRequest {
    GDragMode kind = GDragMode::Move;
    GeoVec3 moveVector;
    GeoVec3 scaleCentre;
    GeoGrd rotationAxis;
    double rotationAngle = 0.0;
    double scaleFactor = 1.0;
    // Handle drags (the axes of a plane): the point dragged to, the line of sight through the
    // cursor, and how the target is projected (1 orthogonally, otherwise along the line).
    GeoVec3 targetPoint = gUndefinedPoint;
    GeoGrd pickLine;
    int projectionMode = 0;
};

// The record of an interactive handle drag passed to TrackHandle and ApplyHandle.
struct GHandleDrag {
    GeoVec3 inputPoint = gUndefinedPoint; // the current input point
    GeoSeg segment;                       // the snapped segment under the input, empty when none
    uint64_t categoryBits = 0;            // of the snapped object (0x20000, 0x40000: a guide)
    GObject* snapped = nullptr;           // the object the input point snapped to, if any
};

// The context of the automatic construction guides at the input point.
struct GEditGuideContext {
    GModelContainer* container = nullptr; // no guides without a container
    GObject* object = nullptr;            // the object that asks for guides
    GeoVec3 inputPoint = gUndefinedPoint; // the current input point
};

// The two intersections of an object's contour with its neighbours around a point; either is
// gUndefinedPoint when the contour meets nothing on that side.
struct GTrimPoints {
    GeoVec3 before = gUndefinedPoint;
    GeoVec3 after = gUndefinedPoint;
};
