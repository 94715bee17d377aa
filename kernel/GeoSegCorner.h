// Corner operations at a joint: the chamfer, the relief corner arc and the fillet of two
// segments that meet end to start, and the same operations at a vertex of a compound contour
// (also at the vertex of a region loop nearest a point).
#pragma once

#include <optional>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

class GeoBer;

// ---- Two segments that meet end to start ----------------------------------------------------
//
// In all three operations the first segment a ends where the second segment b starts (the
// corner). Both are trimmed in place and the corner piece is returned; a failure gives the
// empty segment. Distances are parameter lengths (arc lengths on lines and arcs).

// Shortens a by distanceA at its end and b by distanceB at its start, and returns the line
// from a's new end to b's new start. A segment not longer than its distance plus gTolerance is
// left whole; the line then starts or ends at its old end. The trimming always happens.
GeoSeg GeoSegChamfer(GeoSeg& a, double distanceA, GeoSeg& b, double distanceB);

// The relief cut-out of an inside corner: the circle of the radius whose centre lies on the
// corner's inner bisector at the distance radius passes through the corner; a and b are cut
// back to its second crossings with them, and the arc from the cut on a through the corner to
// the cut on b is returned (XY plane). Each operand is trimmed when its own crossing exists;
// the result is empty unless both exist.
GeoSeg GeoSegCornerArc(GeoSeg& a, double radius, GeoSeg& b);

// The arc of the radius tangent to a and b, with a and b trimmed to the touching points. The
// arc lies in the plane of the corner and turns with it (normal a x b at the corner). stubA
// (stubB) continues the offset of a (b) round the far end of the operand, so that a radius
// too large for that operand still finds a circle, which then passes through the far end
// point. Empty, with a and b unchanged, for a radius not above the fine tolerance, for a
// corner that does not turn (tangents parallel or opposite) and when no centre is found.
GeoSeg GeoSegFillet(GeoSeg& a, GeoSeg& b, bool stubA, bool stubB, double radius);

// The segment with a straight stub of the length before its start (atStart) and after its end
// (atEnd), each perpendicular to the segment there: the start stub runs from
// start + length * (T0 x normal) to the start, the end stub from the end to
// end + length * (T1 x normal) (with the normal +Z on the right of the direction of travel).
// The result is a compound of the stubs and the segment's pieces; a closed segment, or no flag
// set, gives a copy.
GeoSeg GeoSegAddEndStubs(const GeoSeg& segment, const GeoVec3& normal, bool atStart, bool atEnd,
                         double length);

// ---- A vertex of a compound contour --------------------------------------------------------

// A compound contour taken apart at one joint. The chain before the joint and the chain after
// it grow from the two pieces at the joint along the contour as long as the next piece joins
// smoothly and still turns, against the other side of the joint, the way the joint turns: they
// are the stretches a fillet at the joint may touch. The remaining pieces keep their contour
// order. A chain without pieces is the empty segment.
struct GeoVertexSplit {
    GeoSeg before; // ends at the vertex
    GeoSeg after;  // starts at the vertex
    // Closed contour: from the end of after round to the start of before. Open contour: from
    // the end of after to the contour's end.
    GeoSeg rest;
    // Open contour only: from the contour's start to the start of before (empty when closed).
    GeoSeg head;
    // The far end of before (its start) or of after (its end) is a corner of the contour or an
    // open end, not a smooth joint.
    bool cornerBefore = false;
    bool cornerAfter = false;
};

// Splits the compound contour at the joint nearest the point. The point is first replaced by
// the nearest vertex (GeoSeg::NearestVertex; it keeps that value even when the split fails).
// Nothing (nullopt) for a contour that is not compound, for a vertex that is no joint between
// two pieces (the ends of an open contour) and when no piece starts at it. When before and
// after take in the whole closed contour, rest is empty and both flags are false. Contours of
// any number of pieces are handled.
std::optional<GeoVertexSplit> GeoSegSplitAtVertex(const GeoSeg& contour, GeoVec3& point);

// The corner operations applied at the joint of the compound contour nearest the point: the
// contour is split there, the operation runs on before and after, and before, the corner piece
// and after are joined with the rest again (rest first when it ends at the new start, after
// the new end when it starts there, else merged). Nothing happens to a contour that is not a
// compound, for a size not above the fine tolerance, when the joint cannot be found, and when
// the corner piece cannot be made (the contour then stays as it was).
void GeoSegCornerArcAtVertex(GeoSeg& contour, double radius, const GeoVec3& point);
// Chamfer with the lengths of the interactive tool, gChamferLength on the side before the
// joint and gChamferSecondLength after it.
void GeoSegChamferAtVertex(GeoSeg& contour, const GeoVec3& point);
// Fillet of the radius; the far ends of before and after get stubs when they are corners.
void GeoSegFilletAtVertex(GeoSeg& contour, double radius, const GeoVec3& point);

// The fillet at the joint nearest the point of the region's loop nearest the point, in place.
// Nothing for a region without loops.
void GeoBerFilletAtPoint(GeoBer& region, const GeoVec3& point, double radius);

// ---- Joined forms ----------------------------------------------------------------------------
//
// The corner operation, then a, the corner piece and b joined into one compound segment
// (GeoSegJoin3); the empty segment when the corner piece is not valid. a and b are trimmed as
// by the operation itself.
GeoSeg GeoSegCornerArcJoined(GeoSeg& a, GeoSeg& b, double radius);
GeoSeg GeoSegChamferJoined(GeoSeg& a, double distanceA, GeoSeg& b, double distanceB);
GeoSeg GeoSegFilletJoined(GeoSeg& a, GeoSeg& b, bool stubA, bool stubB, double radius);
