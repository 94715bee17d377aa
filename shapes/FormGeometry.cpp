// The corner sense, the collinear nudge and the treated-corner outline of the forms.
#include "shapes/FormGeometry.h"

#include <vector>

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
