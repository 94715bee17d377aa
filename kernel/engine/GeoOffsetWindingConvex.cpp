// The offset of a convex loop of lines as the intersection of its shifted half-planes. A convex
// polygon is the intersection of the half-planes left of its sides, and shrinking or (with
// mitred corners) growing it by d is the intersection of those half-planes shifted by d; the
// winding offset finds the same polygon from the raw offset curve. Grown with round corners, the
// raw curve (parallels and corner arcs) is convex and is the offset itself. The work here is the
// crossings of neighbouring sides, or a clip of a box by at most 32 half-planes on the stack
// where sides vanish, followed by checks that every corner and side of the polygon keeps clear
// of the raw curve's other pieces, so that the general path could not have cut or joined
// anything differently.
#include "kernel/engine/GeoOffsetWindingConvex.h"

#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoCornerMode.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/engine/GeoOffsetCorner.h"
#include "kernel/engine/GeoPointXY.h"

namespace {

constexpr size_t kMaxSides = 32;
// Clipping a convex polygon by a half-plane adds at most one corner: a box clipped by every
// side, with room for the two corners one edge may give.
constexpr size_t kMaxCorners = kMaxSides + 6;
// Sharp corners are mitred up to a turn of about 170 degrees; this shortcut stays well below.
constexpr double kMostOpposedSides = -0.98;
// Sides of the result meeting at a shallower angle than this give too unsteady a crossing.
constexpr double kLeastCrossingSine = 0.01;

// Points in the loop's plane, mirrored when the loop runs clockwise so that it always runs
// counter-clockwise here and "inward" is left of every side.
using Point = GeoPointXY;

// A side shifted by the distance: a point on it, its unit direction and the unit normal to its
// left (toward the inside).
struct Side {
    Point origin;
    Point along;
    Point inward;

    // How far the point lies on the inner side of the shifted side (negative: outside).
    double Slack(Point p) const { return GeoXYDot(inward, p - origin); }
};

// The crossing of two shifted sides; false when they are too nearly parallel.
bool CrossSides(const Side& a, const Side& b, Point& crossing) {
    const double denominator = GeoXYDot(b.inward, a.along);
    if (std::fabs(denominator) < kLeastCrossingSine)
        return false;
    crossing = a.origin + a.along * (GeoXYDot(b.inward, b.origin - a.origin) / denominator);
    return true;
}

// A corner of the clipped polygon and the side its outgoing edge lies on (-1: the box).
struct Corner {
    Point point;
    int side = -1;
};

struct Polygon {
    std::array<Corner, kMaxCorners> corners;
    size_t count = 0;
    bool complete = true; // false when a clip ran out of room (rounding made it non-convex)
};

// Sutherland-Hodgman against one half-plane: corners inside are kept, an edge leaving the
// half-plane continues along the side, an edge entering it keeps its own side.
void Clip(const Polygon& in, const Side& side, int sideIndex, Polygon& out) {
    out.count = 0;
    out.complete = in.complete;
    for (size_t i = 0; i < in.count; ++i) {
        if (out.count + 2 > kMaxCorners) {
            out.complete = false;
            return;
        }
        const Corner& a = in.corners[i];
        const Corner& b = in.corners[(i + 1) % in.count];
        const double sa = side.Slack(a.point);
        const double sb = side.Slack(b.point);
        if (sa >= 0.0)
            out.corners[out.count++] = a;
        if ((sa >= 0.0) != (sb >= 0.0)) {
            const Point at = a.point + (b.point - a.point) * (sa / (sa - sb));
            out.corners[out.count++] = {at, sa >= 0.0 ? sideIndex : a.side};
        }
    }
}

// The shifted half-planes clipped out of a box that holds them all; count 0 when nothing is left,
// not complete when a clip ran out of room.
Polygon Intersection(std::span<const Side> sides, Point low, Point high) {
    std::array<Polygon, 2> buffers;
    Polygon* polygon = &buffers[0];
    Polygon* clipped = &buffers[1];
    polygon->corners[0] = {{low.x, low.y}, -1};
    polygon->corners[1] = {{high.x, low.y}, -1};
    polygon->corners[2] = {{high.x, high.y}, -1};
    polygon->corners[3] = {{low.x, high.y}, -1};
    polygon->count = 4;
    for (size_t k = 0; k < sides.size() && polygon->count >= 3 && polygon->complete; ++k) {
        Clip(*polygon, sides[k], static_cast<int>(k), *clipped);
        std::swap(polygon, clipped);
    }
    if (polygon->count < 3)
        polygon->count = 0;
    return *polygon;
}

struct Loop {
    std::array<Point, kMaxSides> start; // of every side, mirrored
    std::array<Point, kMaxSides> end;
    std::array<Side, kMaxSides> sides; // as they lie (origin unset)
    size_t count = 0;
};

std::array<Side, kMaxSides> ShiftedSides(const Loop& source, double distance) {
    std::array<Side, kMaxSides> shifted;
    for (size_t k = 0; k < source.count; ++k) {
        shifted[k] = source.sides[k];
        shifted[k].origin = source.start[k] + source.sides[k].inward * distance;
    }
    return shifted;
}

GeoVec3 OffsetPoint(const GeoVec3& point, const GeoVec3& tangent, const GeoVec3& normal, double distance) {
    return point + GeoVec3Normalized(GeoVec3Cross(normal, tangent)) * distance;
}

// A convex loop grown with round corners: every side's parallel, then the arc about the corner
// from the end of that parallel, tangent to it, to the start of the next one, as the raw curve
// has them. Grown outward, a convex loop's raw curve is itself convex and cuts nothing.
std::optional<GeoConvexLoopOffset> GrownRound(std::span<const GeoSeg> pieces, const GeoVec3& normal,
                                              int sense, double distance) {
    const size_t n = pieces.size();
    const GeoVec3 about = normal * static_cast<double>(sense);
    std::vector<GeoSeg> loop;
    loop.reserve(2 * n);
    const GeoVec3 firstStart = pieces.front().StartPoint();
    GeoVec3 start =
        OffsetPoint(firstStart, GeoVec3Normalized(pieces.front().EndPoint() - firstStart), about, distance);
    const GeoVec3 loopStart = start;
    for (size_t k = 0; k < n; ++k) {
        const GeoSeg& next = pieces[(k + 1) % n];
        const GeoVec3 end = pieces[k].EndPoint();
        const GeoVec3 nextStart = next.StartPoint();
        const GeoVec3 t1 = GeoVec3Normalized(end - pieces[k].StartPoint());
        const GeoVec3 t2 = GeoVec3Normalized(next.EndPoint() - nextStart);
        const GeoVec3 p1 = OffsetPoint(end, t1, about, distance);
        const GeoVec3 p2 = k + 1 < n ? OffsetPoint(nextStart, t2, about, distance) : loopStart;
        loop.push_back(GeoSegMakeLine(start, p1));
        GeoSeg arc = GeoSegMakeArcStartDirEnd(p1, t1, p2);
        if (!arc.IsValid() || !(arc.Length() > 0.0))
            return std::nullopt;
        loop.push_back(std::move(arc));
        start = p2;
    }
    GeoConvexLoopOffset result;
    result.sense = sense;
    GeoSeg offsetLoop = GeoSegMakeCompoundTaking(std::move(loop));
    if (!offsetLoop.IsValid())
        return std::nullopt;
    result.offset.loops.push_back(std::move(offsetLoop));
    return result;
}

} // namespace

std::optional<GeoConvexLoopOffset> GeoOffsetConvexLoop(std::span<const GeoSeg> pieces, const GeoVec3& normal,
                                                       int cornerMode, double distance) {
    const size_t n = pieces.size();
    if (n < 3 || n > kMaxSides)
        return std::nullopt;
    if (normal.x != 0.0 || normal.y != 0.0 || std::fabs(normal.z) != 1.0)
        return std::nullopt;
    const double margin = 100.0 * gTolerance;
    if (!(std::fabs(distance) >= margin) || GeoAbortRequested())
        return std::nullopt;

    // The sides as they lie, each a line of its own length, meeting end to start.
    Loop loop;
    loop.count = n;
    const double z = pieces.front().StartPoint().z;
    for (size_t k = 0; k < n; ++k) {
        const GeoSeg& piece = pieces[k];
        // Plain lines only: a curve class of its own may do more when it is offset.
        if (!piece.curve)
            return std::nullopt;
        const GeoKrv& pieceCurve = *piece.curve;
        if (typeid(pieceCurve) != typeid(GeoGrd))
            return std::nullopt;
        const GeoVec3 s = piece.StartPoint();
        const GeoVec3 e = piece.EndPoint();
        if (s.z != z || e.z != z)
            return std::nullopt;
        if (GeoVec3Distance(e, pieces[(k + 1) % n].StartPoint()) > GeoFineTolerance())
            return std::nullopt;
        loop.start[k] = {s.x, s.y};
        loop.end[k] = {e.x, e.y};
    }

    // The sense the loop would run in if it is convex, from its first corner: a grown loop with
    // round corners is left to the general path before anything else is done.
    const double firstTurn = GeoXYCross(loop.end[0] - loop.start[0], loop.end[1] - loop.start[1]);
    const int turnSign = firstTurn > 0.0 ? 1 : -1;
    const bool mirrored = turnSign < 0;
    const int sense = (turnSign > 0) == (normal.z > 0.0) ? 1 : -1;
    const double inward = sense * distance;
    const bool grows = inward < 0.0;

    // Every corner turns that way, clearly, and the turns add up to one full turn: a convex
    // loop that does not run round twice. Turning one way by less than a half turn at every
    // corner, the direction passes +X once per full turn, always from one side of the X axis
    // to the other. Clockwise loops are mirrored; the offset about the normal the loop runs
    // counter-clockwise about moves to the inside for a positive distance.
    int fullTurns = 0;
    for (size_t k = 0; k < n; ++k) {
        const Point u = loop.end[k] - loop.start[k];
        const Point v = loop.end[(k + 1) % n] - loop.start[(k + 1) % n];
        const double lu = GeoXYLength(u);
        const double lv = GeoXYLength(v);
        if (!(lu > margin) || !(lv > margin))
            return std::nullopt;
        const double sine = GeoXYCross(u, v) / (lu * lv);
        const double cosine = GeoXYDot(u, v) / (lu * lv);
        if (!(turnSign * sine >= 2.0 * kOffsetNearStraightSine) || cosine <= kMostOpposedSides)
            return std::nullopt;
        if (turnSign > 0 ? u.y < 0.0 && v.y >= 0.0 : u.y >= 0.0 && v.y < 0.0)
            ++fullTurns;
    }
    if (fullTurns != 1)
        return std::nullopt;

    if (grows && !GeoCornerIsSharp(cornerMode))
        return GrownRound(pieces, normal, sense, inward);

    Point low = loop.start[0];
    Point high = loop.start[0];
    for (size_t k = 0; k < n; ++k) {
        if (mirrored) {
            loop.start[k].y = -loop.start[k].y;
            loop.end[k].y = -loop.end[k].y;
        }
        const Point along = loop.end[k] - loop.start[k];
        Side& side = loop.sides[k];
        side.along = along * (1.0 / GeoXYLength(along));
        side.inward = {-side.along.y, side.along.x};
        low = {std::fmin(low.x, loop.start[k].x), std::fmin(low.y, loop.start[k].y)};
        high = {std::fmax(high.x, loop.start[k].x), std::fmax(high.y, loop.start[k].y)};
    }
    const Point reach{std::fabs(inward) + 1.0, std::fabs(inward) + 1.0};
    low = low - reach;
    high = high + reach;

    const std::array<Side, kMaxSides> shifted = ShiftedSides(loop, inward);
    const std::span<const Side> sides(shifted.data(), n);
    GeoConvexLoopOffset result;
    result.sense = sense;

    // Usually every side is left: the crossings of neighbouring sides, each side running
    // forward from one to the next, bound a convex polygon with the loop's turns, which is the
    // intersection when no other side cuts into it (checked below with the others).
    std::array<int, kMaxSides> kept{};
    std::array<Point, kMaxSides> corners;
    size_t m = n;
    bool everySide = true;
    for (size_t k = 0; k < n && everySide; ++k) {
        kept[k] = static_cast<int>(k);
        everySide = CrossSides(sides[(k + n - 1) % n], sides[k], corners[k]);
    }
    for (size_t k = 0; k < n && everySide; ++k)
        everySide = GeoXYDot(corners[(k + 1) % n] - corners[k], sides[k].along) > 0.0;
    if (!everySide && grows)
        return std::nullopt;
    if (!everySide) {
        const Polygon clipped = Intersection(sides, low, high);
        if (!clipped.complete)
            return std::nullopt;
        if (clipped.count == 0) {
            // The loop vanishes; answered only when it would still vanish at a clearly smaller
            // distance.
            const std::array<Side, kMaxSides> nearer = ShiftedSides(loop, inward - margin);
            const Polygon left = Intersection(std::span<const Side>(nearer.data(), n), low, high);
            if (left.count != 0 || !left.complete)
                return std::nullopt;
            return result;
        }

        // The sides that are left, in loop order from the first one, each once.
        size_t first = 0;
        for (size_t i = 0; i < clipped.count; ++i) {
            if (clipped.corners[i].side < 0)
                return std::nullopt;
            if (clipped.corners[i].side < clipped.corners[first].side)
                first = i;
        }
        m = clipped.count;
        if (m > n)
            return std::nullopt;
        for (size_t j = 0; j < m; ++j) {
            kept[j] = clipped.corners[(first + j) % m].side;
            if (j > 0 && kept[j] <= kept[j - 1])
                return std::nullopt;
        }
        // Corner j starts side kept[j]: the crossing of it with the side before.
        for (size_t j = 0; j < m; ++j)
            if (!CrossSides(sides[static_cast<size_t>(kept[(j + m - 1) % m])],
                            sides[static_cast<size_t>(kept[j])], corners[j]))
                return std::nullopt;
    }
    double doubledArea = 0.0;
    double perimeter = 0.0;
    for (size_t j = 0; j < m; ++j) {
        const Point next = corners[(j + 1) % m];
        const double length = GeoXYLength(next - corners[j]);
        if (!(length > margin))
            return std::nullopt;
        perimeter += length;
        doubledArea += GeoXYCross(corners[j], next);
    }
    if (!(0.5 * doubledArea > 10.0 * gTolerance * perimeter))
        return std::nullopt;
    // Every side that does not bound a corner keeps clear of it: no third raw piece passes
    // near a crossing.
    for (size_t j = 0; j < m; ++j) {
        const int before = kept[(j + m - 1) % m];
        for (size_t k = 0; k < n; ++k)
            if (static_cast<int>(k) != before && static_cast<int>(k) != kept[j] &&
                !(sides[k].Slack(corners[j]) > margin))
                return std::nullopt;
    }
    if (!grows) {
        // A shrunk loop's raw curve also leads from the end of every shifted side out to the
        // source corner and back to the start of the next one. Those lines lie nearer the
        // source than the distance except at their ends on the shifted sides, the feet, which
        // must keep clear of the result's corners and sides; and the feet of one corner must lie
        // far enough apart for the raw curve to go round through the corner.
        for (size_t k = 0; k < n; ++k) {
            const Side& side = sides[k];
            const Side& next = sides[(k + 1) % n];
            const Point endFoot = loop.end[k] + side.inward * inward;
            const Point startFoot = loop.start[(k + 1) % n] + next.inward * inward;
            if (!(GeoXYLength(endFoot - startFoot) > 20.0 * gTolerance))
                return std::nullopt;
            for (const Point foot : {endFoot, startFoot})
                for (size_t j = 0; j < m; ++j)
                    if (!(GeoXYLength(foot - corners[j]) > 2.0 * margin) ||
                        !(GeoXYDistanceToSegment(foot, corners[j], corners[(j + 1) % m]) > margin))
                        return std::nullopt;
        }
    }

    std::vector<GeoSeg> lines;
    lines.reserve(m);
    const double flip = mirrored ? -1.0 : 1.0;
    for (size_t j = 0; j < m; ++j) {
        const Point a = corners[j];
        const Point b = corners[(j + 1) % m];
        lines.push_back(GeoSegMakeLine({a.x, flip * a.y, z}, {b.x, flip * b.y, z}));
    }
    GeoSeg offsetLoop = GeoSegMakeCompoundTaking(std::move(lines));
    if (!offsetLoop.IsValid())
        return std::nullopt;
    result.offset.loops.push_back(std::move(offsetLoop));
    return result;
}
