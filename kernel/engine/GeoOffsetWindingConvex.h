// The offset of a convex loop of lines whose raw offset curve cannot cut itself: the polygon the
// shifted half-planes of its sides leave (or, grown round, its sides and corner arcs), found
// directly instead of by cutting the raw curve at its crossings and casting winding rays. A
// shortcut of GeoOffsetLoopsByWinding for the small polygons most calls offset; it answers only
// where it gives that function's loops.
#pragma once

#include <optional>
#include <span>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "kernel/engine/GeoOffsetWinding.h"

// The offset of one loop and the sense it runs in about the normal it was given.
struct GeoConvexLoopOffset {
    // The loops GeoOffsetLoopsByWinding gives for the loop about sense * normal by
    // sense * distance: counter-clockwise about that normal (none when the loop vanishes).
    GeoWindingOffset offset;
    // +1 when the loop runs counter-clockwise about the normal, -1 when clockwise; the same
    // sense GeoSegWinding finds.
    int sense = 0;
};

// `pieces` are the simple pieces of one closed loop in order; `normal` +Z or -Z; distance and
// corner mode as GeoOffsetLoopsByWinding takes them. Answers for a strictly convex loop of 3 to
// 32 plain lines (GeoGrd itself, no class derived from it) in a plane parallel to XY, every side
// long against the tolerance and every corner turning by at least twice the nearly straight
// threshold (and clearly less than a reversal), offset by at least 100 gTolerance:
//   - shrunk (either corner mode): the polygon of the sides shifted inward, sides that vanish
//     left out, or nothing when the whole loop vanishes;
//   - grown with sharp corners: the polygon of the sides shifted outward, mitred at every corner;
//   - grown with round corners: the sides shifted outward, joined by arcs about the corners.
// Nothing is answered (std::nullopt) where any corner, side or crossing of the result comes
// within 100 gTolerance of a piece of the raw offset curve it does not lie on, or while the
// abort flag is set, so that the crossings the general path would find, and the loops it would
// walk, are the ones found here. A convex loop grown outward has a convex raw curve that cuts
// nothing.
std::optional<GeoConvexLoopOffset> GeoOffsetConvexLoop(std::span<const GeoSeg> pieces, const GeoVec3& normal,
                                                       int cornerMode, double distance);
