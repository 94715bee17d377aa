// Loops of lines and arcs for the kernel's tests: drawn through corners with bulges, and
// measured exactly from the members as a compound stores them, so that a gap a reader would find
// is seen too.
#pragma once

#include <cmath>
#include <span>
#include <vector>

#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"

// A corner of a loop: the point and the bulge of the edge that leaves it (tan of a quarter of
// the edge's included angle, positive counter-clockwise; 0 for a straight edge).
struct BulgeCorner {
    double x;
    double y;
    double bulge;
};

// The closed loop through the corners, each edge a line or, with a bulge, the arc it gives; the
// arcs scaled in their bulge by `bulgeScale`.
inline GeoSeg BulgeLoop(std::span<const BulgeCorner> corners, double bulgeScale = 1.0) {
    std::vector<GeoSeg> edges;
    for (size_t k = 0; k < corners.size(); ++k) {
        const BulgeCorner& c = corners[k];
        const BulgeCorner& d = corners[(k + 1) % corners.size()];
        const GeoVec3 from{c.x, c.y, 0.0};
        const GeoVec3 to{d.x, d.y, 0.0};
        if (c.bulge == 0.0) {
            edges.push_back(GeoSegMakeLine(from, to));
            continue;
        }
        // The arc's middle lies off the chord's middle by sagitta = bulge * chord / 2, to the
        // right of the chord for a counter-clockwise (positive) bulge.
        const GeoVec3 chord = to - from;
        const GeoVec3 right{chord.y, -chord.x, 0.0};
        edges.push_back(GeoSegMakeArc3P(from, GeoVec3Midpoint(from, to) + right * (0.5 * c.bulge * bulgeScale), to));
    }
    return GeoSegMakeCompound(edges);
}

// The members of a loop as they are stored, none left out (taking a compound apart would drop
// members no longer than the tolerance), each over its own parameter from 0.
inline std::vector<GeoSeg> StoredMembers(const GeoSeg& loop) {
    std::vector<GeoSeg> members;
    if (const GeoVrb* compound = GeoSegCompoundCurve(loop)) {
        for (int i = 0; i < compound->pieceCount; ++i)
            members.emplace_back(0.0, compound->PieceEnd(i) - compound->PieceStart(i),
                                 *compound->pieces[static_cast<size_t>(i)]);
    } else {
        members.push_back(loop);
    }
    return members;
}

// Twice the signed area of a loop of lines and arcs, arcs exact, from its stored members; a
// joint that does not meet exactly is closed by its chord.
inline double DoubledLoopArea(const GeoSeg& loop) {
    double doubled = 0.0;
    const std::vector<GeoSeg> members = StoredMembers(loop);
    GeoVec3 previous = members.back().EndPoint();
    for (const GeoSeg& member : members) {
        const GeoVec3 start = member.StartPoint();
        const GeoVec3 end = member.EndPoint();
        doubled += GeoVec3Cross(previous, start).z + GeoVec3Cross(start, end).z;
        previous = end;
        if (member.CurveType() == CURVE_CIRCLE) {
            const auto& circle = static_cast<const GeoKrs&>(member.Curve());
            const double r = std::fabs(circle.radius);
            const double sense = GeoVec3Cross(start - circle.center, member.StartTangent()).z > 0.0 ? 1.0 : -1.0;
            const double sweep = sense * member.Length() / r;
            doubled += r * r * (sweep - std::sin(sweep));
        }
    }
    return doubled;
}
