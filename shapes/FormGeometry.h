// Small plane-geometry helpers shared by the straight-sided forms and the circle cap: the turn
// sense of a corner as seen in a frame, the nudge that keeps three arc points apart from one
// straight line, and the closed outline with treated corners.
#pragma once

#include <cstdint>
#include <span>

#include "kernel/GeoAxes.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// True when the path A -> B -> C turns clockwise as seen from the tip of the frame's z axis:
// ((B - A) x (C - B)) . zAxis < 0, the answer inverted for a mirrored frame (whose z axis
// points the other way round for the same handedness). A straight or reversing corner is not
// clockwise.
bool GeoCornerIsClockwise(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, const GeoAxes& frame);

// Three points given for an arc are made non-collinear: when B - A and C - B are parallel or
// opposite (a zero vector counts as parallel), B moves by 2 gTolerance to the left of the
// direction from A to C (along +Z x unit(C - A)); C - A shorter than the length floor is used
// as it is, so coincident ends move B by nothing. Otherwise nothing changes.
void GeoNudgeCollinearMiddle(const GeoVec3& a, GeoVec3& b, const GeoVec3& c);

// The arc from A through B to C, also when the three points lie so nearly on one line that the
// kernel's arc factory takes them for a straight line: the circle is then found from the chord
// and the height of B over it. Exactly collinear points (no height) give the straight segment.
GeoSeg GeoSegMakeFlatArc3P(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c);

// Corner treatments of the straight-sided forms. The stored field is three bits wide: the
// accessors keep the low two bits, a record may carry any of the eight values, and the codes
// with bit 2 set (4 to 7, read back as -4 to -1) build no outline.
enum class FormCorner : uint8_t {
    Sharp = 0,      // the corners as they are
    Round = 1,      // a tangent arc of the size as radius
    Chamfer = 2,    // a straight cut at the size from the corner on both sides
    ConcaveArc = 3, // the arc of the size as radius about the corner point, cut inwards
};
// The three-bit field as the signed value that records and getters give (-4 ... 3).
constexpr int FormCornerSigned(uint8_t field) {
    return (field & 4) != 0 ? static_cast<int>(field & 7) - 8 : static_cast<int>(field & 7);
}

// The closed outline through the corners in order, with every corner treated by the code (its
// low three bits) at the given size, as one segment that starts at the (trimmed) start of the
// side from corner 0 to corner 1. Sharp corners give the closed polyline; a code with bit 2 set
// and fewer than three corners give the empty segment. The size is used as given: each form
// limits it to what its sides allow first.
GeoSeg GeoClosedCornerOutline(std::span<const GeoVec3> corners, uint8_t code, double size);
