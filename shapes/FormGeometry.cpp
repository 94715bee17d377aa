// The corner sense, the collinear nudge and the treated-corner outline of the forms.
#include "shapes/FormGeometry.h"

#include <cmath>
#include <memory>
#include <vector>

#include "kernel/GeoKrs.h"

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCorner.h"
#include "kernel/GeoSegFactory.h"

bool GeoCornerIsClockwise(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, const GeoAxes& frame) {
    const double turn = GeoVec3Dot(GeoVec3Cross(b - a, c - b), frame.zAxis);
    const bool clockwise = turn < 0.0;
    return frame.mirrored ? !clockwise : clockwise;
}

void GeoNudgeCollinearMiddle(const GeoVec3& a, GeoVec3& b, const GeoVec3& c) {
    if (!GeoVec3IsParallel(b - a, c - b))
        return;
    const GeoVec3 along = GeoVec3Normalized(c - a);
    b += GeoVec3Cross(gUnitZ, along) * (2.0 * gTolerance);
}

GeoSeg GeoClosedCornerOutline(std::span<const GeoVec3> corners, uint8_t code, double size) {
    const size_t count = corners.size();
    if (count < 3 || (code & 4) != 0)
        return GeoSeg();
    const auto corner = static_cast<FormCorner>(code & 3);
    if (corner == FormCorner::Sharp) {
        std::vector<GeoVec3> closed(corners.begin(), corners.end());
        closed.push_back(corners.front());
        return GeoSegMakePolylineChain(closed);
    }
    std::vector<GeoSeg> sides;
    sides.reserve(count);
    for (size_t k = 0; k < count; ++k)
        sides.push_back(GeoSegMakeLine(corners[k], corners[(k + 1) % count]));
    // Side k, then the piece at its end corner; the last corner piece closes the chain at
    // corner 0. Every corner trims the end of one side and the start of the next.
    std::vector<GeoSeg> cornerPieces(count);
    for (size_t k = 0; k < count; ++k) {
        GeoSeg& before = sides[k];
        GeoSeg& after = sides[(k + 1) % count];
        switch (corner) {
        case FormCorner::Round:
            cornerPieces[k] = GeoSegFillet(before, after, false, false, size);
            break;
        case FormCorner::Chamfer:
            cornerPieces[k] = GeoSegChamfer(before, size, after, size);
            break;
        case FormCorner::ConcaveArc:
            cornerPieces[k] = GeoSegCornerArc(before, size, after);
            break;
        case FormCorner::Sharp:
            break;
        }
    }
    std::vector<GeoSeg> chain;
    chain.reserve(2 * count);
    for (size_t k = 0; k < count; ++k) {
        chain.push_back(std::move(sides[k]));
        if (cornerPieces[k].IsValid())
            chain.push_back(std::move(cornerPieces[k]));
    }
    return GeoSegMakeCompoundTaking(std::move(chain));
}

GeoSeg GeoSegMakeFlatArc3P(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c) {
    GeoSeg arc = GeoSegMakeArc3P(a, b, c);
    if (arc.IsCircle())
        return arc;
    const GeoVec3 chord = c - a;
    const double chordLength = GeoVec3Length(chord);
    const GeoVec3 middle = GeoVec3Midpoint(a, c);
    const GeoVec3 along = chordLength > GeoLengthFloor() ? chord * (1.0 / chordLength) : gUnitX;
    const GeoVec3 offset = (b - a) - along * GeoVec3Dot(b - a, along);
    const double height = GeoVec3Length(offset);
    if (height <= GeoLengthFloor() || chordLength <= GeoLengthFloor())
        return arc;
    // Radius from the chord and the height of the arc over its middle; the centre lies on the
    // far side of the chord from B.
    const double radius = (0.25 * chordLength * chordLength + height * height) / (2.0 * height);
    const GeoVec3 towardB = offset * (1.0 / height);
    const GeoVec3 centre = middle + towardB * (height - radius);
    const double angle = 2.0 * std::atan2(0.5 * chordLength, radius - height);
    // B to the left of A -> C makes the arc turn clockwise about the chord's plane normal.
    const GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(b - a, chord));
    return GeoSeg(0.0, radius * angle, std::make_unique<GeoKrs>(centre, normal, a - centre));
}
