// Corner operations at a joint: chamfer, relief corner arc and fillet of two segments meeting
// end to start, the split of a compound contour at a vertex and the operations at a vertex.
#include "kernel/GeoSegCorner.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCornerPick.h"
#include "kernel/GeoSegFactory.h"

namespace {

// Appends the simple pieces of the segment (nothing for an invalid one).
void AppendPieces(std::vector<GeoSeg>& pieces, const GeoSeg& segment) {
    if (!segment.IsValid())
        return;
    for (GeoSeg& piece : segment.Explode())
        pieces.push_back(std::move(piece));
}

// The pieces [first, first + count) joined into one segment; the empty segment for no pieces.
// Indices are taken modulo the piece count, so a chain of a closed contour may run over its
// seam.
GeoSeg ChainOf(const std::vector<GeoSeg>& pieces, int first, int count) {
    const int n = static_cast<int>(pieces.size());
    std::vector<GeoSeg> chain;
    chain.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k)
        chain.push_back(pieces[static_cast<size_t>(((first + k) % n + n) % n)]);
    return GeoSegMakeCompound(chain);
}

bool IsCompound(const GeoSeg& segment) {
    return segment.CurveType() == CURVE_COMPOUND;
}

// The corner operation run on a split contour. On success the contour becomes the chains
// before and after the vertex joined through the corner piece, with the rest joined on again;
// when the piece cannot be made the contour is left as it was, so no side of the contour is
// lost to a failed corner.
template <typename CornerOperation>
void ApplyAtVertex(GeoSeg& contour, const GeoVec3& point, CornerOperation operation) {
    GeoVec3 vertex = point;
    std::optional<GeoVertexSplit> split = GeoSegSplitAtVertex(contour, vertex);
    if (!split)
        return;
    const GeoSeg piece = operation(*split);
    if (!piece.IsValid())
        return;

    if (!split->head.IsValid() && !split->rest.IsValid()) {
        contour = GeoSegJoin3(split->before, piece, split->after);
        return;
    }
    if (!contour.IsClosed()) {
        // An open contour: head, the new corner and the tail, in contour order.
        std::vector<GeoSeg> pieces;
        AppendPieces(pieces, split->head);
        AppendPieces(pieces, split->before);
        AppendPieces(pieces, piece);
        AppendPieces(pieces, split->after);
        AppendPieces(pieces, split->rest);
        contour = GeoSegMakeCompound(pieces);
        return;
    }
    GeoSeg joined = GeoSegJoin3(split->before, piece, split->after);
    const GeoSeg& rest = split->rest;
    if (GeoVec3Equal(rest.EndPoint(), joined.StartPoint()))
        joined = GeoSegJoin2(rest, joined);
    else if (GeoVec3Equal(joined.EndPoint(), rest.StartPoint()))
        joined = GeoSegJoin2(joined, rest);
    else
        joined.MergeWith(rest, true);
    contour = std::move(joined);
}

} // namespace

// ---- Two segments that meet end to start -----------------------------------------------------

GeoSeg GeoSegChamfer(GeoSeg& a, double distanceA, GeoSeg& b, double distanceB) {
    if (a.t1 - a.t0 > distanceA + gTolerance)
        a.SetInterval(a.t0, a.t1 - distanceA);
    if (b.t1 - b.t0 > distanceB + gTolerance)
        b.SetInterval(b.t0 + distanceB, b.t1);
    return GeoSegMakeLine(a.Curve().PointAt(a.t1), b.Curve().PointAt(b.t0));
}

// The circle through the corner with its centre on the inner bisector at the distance r
// meets each side a second time at 2 r cos(half the corner angle) from the corner; a search
// started r back along each side finds that crossing rather than the corner itself. When the
// second crossing lies beyond the side, the search can only find the corner: that is no cut
// (an arc through the corner twice would degenerate into a straight line).
GeoSeg GeoSegCornerArc(GeoSeg& a, double radius, GeoSeg& b) {
    const GeoVec3 tangentA = a.TangentAt(a.t1);
    const GeoVec3 tangentB = b.TangentAt(b.t0);
    const GeoVec3 toCentre = GeoVec3Normalized(tangentB - tangentA) * radius;
    const GeoVec3 corner = b.StartPoint();
    const GeoSeg circle = GeoSegMakeCircle(corner + toCentre, radius);

    GeoVec3 guessA = a.PointAt(a.t1 - radius);
    GeoVec3 guessB = b.PointAt(b.t0 + radius);
    const GeoVec3 cutA = a.IntersectionPoint(circle, guessA);
    const GeoVec3 cutB = b.IntersectionPoint(circle, guessB);
    const bool foundA = GeoVec3IsValid(cutA) && !GeoVec3Equal(cutA, corner);
    const bool foundB = GeoVec3IsValid(cutB) && !GeoVec3Equal(cutB, corner);
    if (foundA)
        a.SetEndPoints(a.StartPoint(), cutA);
    if (foundB)
        b.SetEndPoints(cutB, b.EndPoint());
    if (!foundA || !foundB)
        return GeoSeg();
    return GeoSegMakeArc3P(cutA, corner, cutB);
}

// The centre of the fillet is where the parallels of a and b at the radius, on the inner side
// of the corner, cross. The normal n = a x b at the corner points up for a left turn, so the
// positive offset about n (toward n x T) lies inside the corner for both operands. Tangents
// are read a tolerance inside each operand, away from the shared end point.
GeoSeg GeoSegFillet(GeoSeg& a, GeoSeg& b, bool stubA, bool stubB, double radius) {
    if (radius <= GeoFineTolerance())
        return GeoSeg();
    const GeoVec3 corner = b.StartPoint();
    const double insideA = a.NearestParameter(corner) - gTolerance;
    const double insideB = b.NearestParameter(corner) + gTolerance;
    const GeoVec3 turnNormal = GeoVec3Normalized(GeoVec3Cross(a.TangentAt(insideA), b.TangentAt(insideB)));
    // Segments that run on (or turn back) along the same direction form no corner: their
    // parallels are the same curve or never meet in a point.
    if (GeoVec3Length(turnNormal) == 0.0)
        return GeoSeg();

    const GeoSeg stubbedA = GeoSegAddEndStubs(a, turnNormal, stubA, false, radius);
    const GeoSeg stubbedB = GeoSegAddEndStubs(b, turnNormal, false, stubB, radius);
    GeoBer parallelA;
    GeoBer parallelB;
    stubbedA.Offset(parallelA, turnNormal, 0, radius);
    stubbedB.Offset(parallelB, turnNormal, 0, radius);
    GeoVec3 guess = corner;
    const GeoVec3 centre = parallelA.SegmentAt(0).IntersectionPoint(parallelB.SegmentAt(0), guess);
    if (!GeoVec3IsValid(centre))
        return GeoSeg();

    const double touchA = a.NearestParameter(centre);
    const double touchB = b.NearestParameter(centre);
    const GeoVec3 startPoint = a.PointAt(touchA);
    GeoVec3 endPoint = b.PointAt(touchB);
    a.SetInterval(a.t0, touchA);
    b.SetInterval(touchB, b.t1);
    return GeoSegMakeArcCenterStartEndSnap(centre, startPoint, endPoint, turnNormal);
}

GeoSeg GeoSegAddEndStubs(const GeoSeg& segment, const GeoVec3& normal, bool atStart, bool atEnd,
                         double length) {
    if (segment.IsClosed() || (!atStart && !atEnd))
        return segment;
    const GeoVec3 start = segment.StartPoint();
    const GeoVec3 end = segment.EndPoint();
    const GeoVec3 startSide = GeoVec3Cross(segment.TangentAt(segment.t0), normal) * length;
    const GeoVec3 endSide = GeoVec3Cross(segment.TangentAt(segment.t1), normal) * length;

    std::vector<GeoSeg> pieces;
    if (atStart)
        pieces.push_back(GeoSegMakeLine(start + startSide, start));
    for (GeoSeg& piece : segment.ExplodeOneLevel())
        pieces.push_back(std::move(piece));
    if (atEnd)
        pieces.push_back(GeoSegMakeLine(end, end + endSide));
    return GeoSegMakeCompound(pieces);
}

// ---- A vertex of a compound contour ----------------------------------------------------------

// The chains grow one piece at a time away from the joint. A candidate piece joins when the
// joint between it and the chain is smooth and it still turns against the piece on the other
// side of the vertex the way the vertex turns (the cross product of the two directions
// points along the vertex's turning normal); the stretch so collected is what a fillet at the
// vertex can touch. The walk that meets a corner records it, so that the fillet knows to
// continue the chain's parallel round that corner. On an open contour the walks stop at the
// contour's ends, which count as corners.
std::optional<GeoVertexSplit> GeoSegSplitAtVertex(const GeoSeg& contour, GeoVec3& point) {
    if (!IsCompound(contour))
        return std::nullopt;
    point = contour.NearestVertex(point);

    const std::vector<GeoSeg> pieces = contour.Explode();
    const int n = static_cast<int>(pieces.size());
    if (n < 2)
        return std::nullopt;
    std::vector<GeoVec3> startTangents(static_cast<size_t>(n));
    std::vector<GeoVec3> endTangents(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const GeoSeg& piece = pieces[static_cast<size_t>(j)];
        startTangents[static_cast<size_t>(j)] = GeoVec3Normalized(piece.TangentAt(piece.t0));
        endTangents[static_cast<size_t>(j)] = GeoVec3Normalized(piece.TangentAt(piece.t1));
    }

    int vertexPiece = -1; // J: the piece that starts at the vertex
    for (int j = n - 1; j >= 0; --j) {
        if (GeoVec3Equal(pieces[static_cast<size_t>(j)].StartPoint(), point)) {
            vertexPiece = j;
            break;
        }
    }
    const bool closed = contour.IsClosed();
    // The start of an open contour is an end, not a joint between two pieces.
    if (vertexPiece < 0 || (!closed && vertexPiece == 0))
        return std::nullopt;

    auto wrap = [n](int i) { return ((i % n) + n) % n; };
    auto startTangent = [&](int i) { return startTangents[static_cast<size_t>(wrap(i))]; };
    auto endTangent = [&](int i) { return endTangents[static_cast<size_t>(wrap(i))]; };
    auto smooth = [&](int from) { return GeoVec3NearlyEqual(endTangent(from), startTangent(from + 1)); };

    const int J = vertexPiece;
    const int jp = J - 1; // the piece that ends at the vertex (wrapped when J = 0)
    const GeoVec3 turn = GeoVec3Normalized(GeoVec3Cross(endTangent(jp), startTangent(J)));
    const double limit = gTolerance - GeoFineTolerance();
    auto turnsAlike = [&](const GeoVec3& from, const GeoVec3& to) {
        return GeoVec3Dot(turn, GeoVec3Normalized(GeoVec3Cross(from, to))) >= limit;
    };

    GeoVertexSplit split;
    int taken = 2; // pieces in before and after together
    int firstBefore = jp;
    int lastAfter = J;
    // Backward: candidates jp - 1, jp - 2, ...
    while (true) {
        const int candidate = firstBefore - 1;
        if (taken >= n)
            break;
        if (!closed && candidate < 0) {
            split.cornerBefore = true;
            break;
        }
        const bool smoothJoint = smooth(candidate);
        if (!smoothJoint || !turnsAlike(endTangent(candidate), startTangent(J))) {
            split.cornerBefore = !smoothJoint;
            break;
        }
        firstBefore = candidate;
        ++taken;
    }
    // Forward: candidates J + 1, J + 2, ...
    while (true) {
        const int candidate = lastAfter + 1;
        if (taken >= n)
            break;
        if (!closed && candidate >= n) {
            split.cornerAfter = true;
            break;
        }
        const bool smoothJoint = smooth(lastAfter);
        if (!smoothJoint || !turnsAlike(endTangent(jp), startTangent(candidate))) {
            split.cornerAfter = !smoothJoint;
            break;
        }
        lastAfter = candidate;
        ++taken;
    }
    if (taken >= n) {
        // Before and after take in the whole loop: nothing is left whose corners would count.
        split.cornerBefore = false;
        split.cornerAfter = false;
    }

    split.before = ChainOf(pieces, firstBefore, jp - firstBefore + 1);
    split.after = ChainOf(pieces, J, lastAfter - J + 1);
    if (closed) {
        split.rest = ChainOf(pieces, lastAfter + 1, n - taken);
    } else {
        split.head = ChainOf(pieces, 0, firstBefore);
        split.rest = ChainOf(pieces, lastAfter + 1, n - 1 - lastAfter);
    }
    return split;
}

void GeoSegCornerArcAtVertex(GeoSeg& contour, double radius, const GeoVec3& point) {
    if (!IsCompound(contour) || !(radius > GeoFineTolerance()))
        return;
    ApplyAtVertex(contour, point, [radius](GeoVertexSplit& split) {
        return GeoSegCornerArc(split.before, radius, split.after);
    });
}

void GeoSegChamferAtVertex(GeoSeg& contour, const GeoVec3& point) {
    const double fine = GeoFineTolerance();
    if (!IsCompound(contour) || !(gChamferLength > fine) || !(gChamferSecondLength > fine))
        return;
    ApplyAtVertex(contour, point, [](GeoVertexSplit& split) {
        return GeoSegChamfer(split.before, gChamferLength, split.after, gChamferSecondLength);
    });
}

void GeoSegFilletAtVertex(GeoSeg& contour, double radius, const GeoVec3& point) {
    if (!IsCompound(contour) || !(radius > GeoFineTolerance()))
        return;
    ApplyAtVertex(contour, point, [radius](GeoVertexSplit& split) {
        return GeoSegFillet(split.before, split.after, split.cornerBefore, split.cornerAfter, radius);
    });
}

void GeoBerFilletAtPoint(GeoBer& region, const GeoVec3& point, double radius) {
    const GeoBerNearest nearest = GeoBerNearestSegmentIndex(region, point);
    if (nearest.index < 0)
        return;
    GeoSegFilletAtVertex(region.segments[static_cast<size_t>(nearest.index)], radius, point);
}

// ---- Joined forms ------------------------------------------------------------------------------

GeoSeg GeoSegCornerArcJoined(GeoSeg& a, GeoSeg& b, double radius) {
    const GeoSeg piece = GeoSegCornerArc(a, radius, b);
    return piece.IsValid() ? GeoSegJoin3(a, piece, b) : GeoSeg();
}

GeoSeg GeoSegChamferJoined(GeoSeg& a, double distanceA, GeoSeg& b, double distanceB) {
    const GeoSeg piece = GeoSegChamfer(a, distanceA, b, distanceB);
    return piece.IsValid() ? GeoSegJoin3(a, piece, b) : GeoSeg();
}

GeoSeg GeoSegFilletJoined(GeoSeg& a, GeoSeg& b, bool stubA, bool stubB, double radius) {
    const GeoSeg piece = GeoSegFillet(a, b, stubA, stubB, radius);
    return piece.IsValid() ? GeoSegJoin3(a, piece, b) : GeoSeg();
}
