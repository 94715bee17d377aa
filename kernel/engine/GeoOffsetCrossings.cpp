// The crossing search of the winding offsets: pieces paired by their boxes, cut where they cross
// or where an end of one lies on the other, and the winding steps read off the cuts.
#include "kernel/engine/GeoOffsetCrossings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Visits the pairs of pieces whose boxes meet (the smaller index first) until `visit` returns
// false. The boxes are filed into horizontal strips a few boxes high (a box into every strip it
// reaches) and swept along x within each strip, so that a box meets only the boxes beside it,
// not every box above and below it; a pair is visited in the strip that holds the bottom of
// the part the two boxes share.
template <typename Visit> void ForBoxPairs(const std::vector<GeoBox3>& boxes, Visit&& visit) {
    const size_t n = boxes.size();
    if (n < 2)
        return;
    double ymin = boxes.front().ymin;
    double ymax = boxes.front().ymax;
    double heights = 0.0;
    for (const GeoBox3& box : boxes) {
        ymin = std::min(ymin, box.ymin);
        ymax = std::max(ymax, box.ymax);
        heights += box.ymax - box.ymin;
    }
    const double height =
        std::max({4.0 * heights / static_cast<double>(n), (ymax - ymin) / static_cast<double>(n), 1e-9});
    const auto strips = static_cast<size_t>((ymax - ymin) / height) + 1;
    auto strip = [&](double y) {
        return std::min(static_cast<size_t>(std::max(0.0, (y - ymin) / height)), strips - 1);
    };
    // `low` is the strip of the box's bottom: as strips rise with y, the strip of the bottom of
    // the part two boxes share is the higher of their two.
    struct Entry {
        double xmin, xmax, ymin, ymax;
        size_t index;
        size_t low;
    };
    // The entries of strip s are entries[start[s] .. start[s + 1]): counted first, then filed.
    std::vector<size_t> start(strips + 1, 0);
    for (const GeoBox3& box : boxes)
        for (size_t k = strip(box.ymin); k <= strip(box.ymax); ++k)
            ++start[k + 1];
    for (size_t k = 0; k < strips; ++k)
        start[k + 1] += start[k];
    std::vector<Entry> entries(start.back());
    std::vector<size_t> filled(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        const size_t low = strip(boxes[i].ymin);
        for (size_t k = low; k <= strip(boxes[i].ymax); ++k)
            entries[filled[k]++] = {boxes[i].xmin, boxes[i].xmax, boxes[i].ymin, boxes[i].ymax, i, low};
    }
    for (size_t k = 0; k < strips; ++k) {
        const auto first = entries.begin() + static_cast<std::ptrdiff_t>(start[k]);
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(start[k + 1]);
        std::sort(first, last, [](const Entry& a, const Entry& b) { return a.xmin < b.xmin; });
        for (auto a = first; a != last; ++a)
            for (auto b = a + 1; b != last && b->xmin <= a->xmax; ++b) {
                if (a->ymin > b->ymax || b->ymin > a->ymax || std::max(a->low, b->low) != k)
                    continue;
                if (!visit(std::min(a->index, b->index), std::max(a->index, b->index)))
                    return;
            }
    }
}

} // namespace

bool GeoIsArcPiece(const GeoSeg& piece) {
    return piece.CurveType() == CURVE_CIRCLE && dynamic_cast<const GeoKrs*>(piece.curve.get()) != nullptr;
}

GeoPieceShape GeoPieceShapeOf(const GeoSeg& piece) {
    GeoPieceShape shape;
    shape.start = piece.StartPoint();
    shape.end = piece.EndPoint();
    if (piece.IsLine()) {
        shape.line = true;
        shape.length = GeoVec3Distance(shape.start, shape.end);
        shape.along = GeoVec3Normalized(shape.end - shape.start);
        shape.flat = std::fabs(shape.end.z - shape.start.z) < GeoFineTolerance();
    } else if (GeoIsArcPiece(piece)) {
        const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
        shape.arc = true;
        shape.flat = std::fabs(circle.normal.z) > 1.0 - 1e-12;
        shape.centre = circle.center;
        shape.radius = std::fabs(circle.radius);
        if (circle.radius > 0.0 && piece.t1 >= piece.t0)
            shape.sense = circle.normal.z >= 0.0 ? 1.0 : -1.0;
    }
    return shape;
}

namespace {

// The piece's box grown by more than the tolerance, so that pieces within the tolerance of
// each other have boxes that meet: a line's is the box of its ends, an arc's in a plane
// parallel to XY the box of its ends and of the points where it passes the axis directions
// from its centre. Other curves' boxes come from a flattening, which may lie inside the curve
// by the chord tolerance, and grow by that as well.
GeoBox3 PieceBox(const GeoSeg& piece, const GeoPieceShape& shape) {
    const double grown = 3.0 * gTolerance;
    if (!shape.line && !(shape.arc && shape.flat && shape.sense != 0.0))
        return GeoBox3Grown(piece.BoundingBox(), gChordTolerance + 2.0 * gTolerance);
    double xmin = std::min(shape.start.x, shape.end.x);
    double xmax = std::max(shape.start.x, shape.end.x);
    double ymin = std::min(shape.start.y, shape.end.y);
    double ymax = std::max(shape.start.y, shape.end.y);
    if (shape.arc) {
        // The axis directions from the centre that the arc passes, by the directions to its
        // ends: within half a turn, a direction the arc's way round from the start whose cosine
        // with the start is no smaller than the end's; beyond half a turn, every direction but
        // those strictly inside the rest of the circle (from the end on round to the start).
        // Rounding can only take in a direction at an end, whose point the box holds already.
        const double sweep = std::fabs(piece.t1 - piece.t0) / shape.radius;
        const double sx = (shape.start.x - shape.centre.x) / shape.radius;
        const double sy = (shape.start.y - shape.centre.y) / shape.radius;
        const double ex = (shape.end.x - shape.centre.x) / shape.radius;
        const double ey = (shape.end.y - shape.centre.y) / shape.radius;
        const double endCosine = sx * ex + sy * ey;
        constexpr double kAxes[4][2] = {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}};
        for (const auto& [ax, ay] : kAxes) {
            const bool passes =
                sweep <= kPi ? shape.sense * (sx * ay - sy * ax) >= 0.0 && sx * ax + sy * ay >= endCosine
                             : !(shape.sense * (ex * ay - ey * ax) > 0.0 && ex * ax + ey * ay > endCosine);
            if (passes) {
                const double x = shape.centre.x + shape.radius * ax;
                const double y = shape.centre.y + shape.radius * ay;
                xmin = std::min(xmin, x);
                xmax = std::max(xmax, x);
                ymin = std::min(ymin, y);
                ymax = std::max(ymax, y);
            }
        }
    }
    GeoBox3 box;
    box.xmin = xmin - grown;
    box.xmax = xmax + grown;
    box.ymin = ymin - grown;
    box.ymax = ymax + grown;
    box.zmin = std::min(shape.start.z, shape.end.z) - grown;
    box.zmax = std::max(shape.start.z, shape.end.z) + grown;
    return box;
}

// The distance in the XY plane from the point to the line piece; never more than the distance
// in space.
double DistanceToLineXY(const GeoPieceShape& line, const GeoVec3& p) {
    const double dx = p.x - line.start.x;
    const double dy = p.y - line.start.y;
    const double s = std::clamp(dx * line.along.x + dy * line.along.y, 0.0, line.length);
    const double ax = dx - s * line.along.x;
    const double ay = dy - s * line.along.y;
    return std::sqrt(ax * ax + ay * ay);
}

// True when the two pieces are certainly more than `margin` apart in the XY plane, by their
// carriers: a line whose ends both lie beyond the margin on one side of the other line's
// carrier, a line that keeps off the circle of an arc (outside it or within it), two circles
// that neither meet nor lie one within the other. Nothing is claimed for other curves.
bool ApartBy(const GeoPieceShape& a, const GeoPieceShape& b, double margin) {
    auto sideOf = [](const GeoPieceShape& line, const GeoVec3& p) {
        return line.along.x * (p.y - line.start.y) - line.along.y * (p.x - line.start.x);
    };
    auto beyondCarrier = [&](const GeoPieceShape& line, const GeoPieceShape& other) {
        const double s0 = sideOf(line, other.start);
        const double s1 = sideOf(line, other.end);
        return (s0 > margin && s1 > margin) || (s0 < -margin && s1 < -margin);
    };
    auto distanceXY = [](const GeoVec3& p, const GeoVec3& q) {
        return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
    };
    auto offCircle = [&](const GeoPieceShape& line, const GeoPieceShape& arc) {
        const double nearest = DistanceToLineXY(line, arc.centre);
        const double farthest =
            std::max(distanceXY(line.start, arc.centre), distanceXY(line.end, arc.centre));
        return nearest > arc.radius + margin || farthest < arc.radius - margin;
    };
    if (!a.flat || !b.flat)
        return false;
    if (a.line && b.line)
        return beyondCarrier(a, b) || beyondCarrier(b, a);
    if (a.line && b.arc)
        return offCircle(a, b);
    if (a.arc && b.line)
        return offCircle(b, a);
    if (a.arc && b.arc) {
        const double apart = distanceXY(a.centre, b.centre);
        return apart > a.radius + b.radius + margin || apart < std::fabs(a.radius - b.radius) - margin;
    }
    return false;
}

// The crossings of two lines in one plane parallel to XY that are clearly not parallel (the
// common case of the search), as GeoSeg::Intersections finds them: the crossing of their
// carriers when it lies on both lines or within the tolerance beyond their ends, and the pairs
// of ends that coincide, each point once; their parameters on a and on b. -1 when the lines
// are not of that kind (the general search answers then).
int CrossFlatLines(const GeoPieceShape& a, double a0, double a1, const GeoPieceShape& b, double b0, double b1,
                   double* onA, double* onB) {
    const double tol = gTolerance;
    const double across = a.along.x * b.along.y - a.along.y * b.along.x;
    if (!a.line || !b.line || !a.flat || !b.flat || a1 < a0 || b1 < b0 || std::fabs(across) <= 2.0 * tol ||
        std::fabs(a.start.z - b.start.z) >= GeoFineTolerance())
        return -1;
    GeoVec3 points[5];
    int count = 0;
    const double wx = b.start.x - a.start.x;
    const double wy = b.start.y - a.start.y;
    const double s = a0 + (wx * b.along.y - wy * b.along.x) / across;
    // The crossing's parameter on b is that of its foot on b, as the general search finds it:
    // worked out on its own, it would lie along b by the rounding of s over the sine between
    // the lines, so that nearly parallel lines would be cut at points apart along them.
    const GeoVec3 crossing = a.start + a.along * (s - a0);
    const double u = b0 + (crossing.x - b.start.x) * b.along.x + (crossing.y - b.start.y) * b.along.y;
    if (a0 - tol <= s && s <= a1 + tol && b0 - tol <= u && u <= b1 + tol) {
        points[count] = crossing;
        onA[count] = s;
        onB[count] = u;
        ++count;
    }
    const std::pair<double, double> ends[4] = {{a0, b0}, {a0, b1}, {a1, b1}, {a1, b0}};
    for (const auto& [ta, tb] : ends) {
        const GeoVec3& mine = ta == a0 ? a.start : a.end;
        const GeoVec3& theirs = tb == b0 ? b.start : b.end;
        if (!GeoVec3Equal(mine, theirs) ||
            std::any_of(points, points + count, [&](const GeoVec3& p) { return GeoVec3Equal(p, mine); }))
            continue;
        points[count] = mine;
        onA[count] = ta;
        onB[count] = tb;
        ++count;
    }
    return count;
}

// The crossings of a line and an arc in one plane parallel to XY whose circle the line clearly
// cuts or clearly misses (the common case of the search besides two lines), as
// GeoSeg::Intersections finds them: the points where the line's carrier meets the circle that
// lie on both pieces or within the tolerance beyond their ends, with their parameters on the
// line and on the arc. Pairs of ends that coincide are left out: they would cut each piece at
// one of its ends, which cuts nothing. -1 when the pieces are not of that kind, and when the
// line touches the circle or passes it within the tolerance (the general search answers then).
int CrossFlatLineArc(const GeoSeg& linePiece, const GeoPieceShape& line, const GeoSeg& arcPiece,
                     const GeoPieceShape& arc, double* onLine, double* onArc) {
    const double tol = gTolerance;
    const double fine = GeoFineTolerance();
    if (!line.line || !line.flat || !arc.arc || !arc.flat || linePiece.t1 < linePiece.t0 ||
        arcPiece.t1 < arcPiece.t0 || !GeoIsStraightType(linePiece.Curve().TypeCode()))
        return -1;
    const auto& carrier = static_cast<const GeoGrd&>(linePiece.Curve());
    const auto& circle = static_cast<const GeoKrs&>(arcPiece.Curve());
    if (circle.radius <= 0.0)
        return -1;
    const GeoVec3& d = carrier.direction;
    const GeoVec3& n = circle.normal;
    // Clearly parallel to the circle's plane and clearly in it (a line that pierces the plane,
    // or runs near the tolerance above it, is left to the general search).
    if (std::fabs(d.x * n.x + d.y * n.y + d.z * n.z) >= 0.5 * fine)
        return -1;
    const double foot = carrier.ClosestParameter(circle.center);
    const GeoVec3 f = carrier.PointAt(foot);
    const GeoVec3 w = f - circle.center;
    if (std::fabs(w.x * n.x + w.y * n.y + w.z * n.z) >= 0.5 * tol)
        return -1;
    const double offset = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
    const double radius = circle.radius;
    if (offset > radius + tol + 2.0 * fine)
        return 0;
    const double square = radius * radius - offset * offset;
    if (offset >= radius - 2.0 * fine || square <= GeoLengthFloor())
        return -1;
    const double halfChord = std::sqrt(square);
    int count = 0;
    for (const double t : {foot - halfChord, foot + halfChord}) {
        if (t < linePiece.t0 - tol || t > linePiece.t1 + tol)
            continue;
        const double u = circle.ClosestParameter(carrier.PointAt(t));
        if (u < arcPiece.t0 - tol || u > arcPiece.t1 + tol)
            continue;
        onLine[count] = t;
        onArc[count] = u;
        ++count;
    }
    return count;
}

// True when two pieces that share an end can have no other point in common, so that the search
// for their crossings would find only that end, which cuts neither: two lines that do not run
// back along each other, or a line and an arc whose circle it touches (the parallel of a side
// and the round corner that follows it). Most pairs of neighbouring pieces are of these kinds.
bool OnlyMeetAtJoint(const GeoPieceShape& a, const GeoPieceShape& b) {
    if (!GeoVec3Equal(a.end, b.start) && !GeoVec3Equal(b.end, a.start))
        return false;
    if (a.line && b.line)
        return GeoVec3Dot(a.along, b.along) > -0.999;
    const GeoPieceShape* line = a.line ? &a : b.line ? &b : nullptr;
    const GeoPieceShape* arc = a.arc ? &a : b.arc ? &b : nullptr;
    if (!line || !arc)
        return false;
    // The line touches the circle: its carrier lies the radius away from the centre, up to
    // rounding (a line that cut the circle by h would leave it again sqrt(8 r h) along).
    const double away = GeoVec3Length(GeoVec3Cross(line->along, arc->centre - line->start));
    return std::fabs(away - arc->radius) <= 1e-12 * std::max(1.0, arc->radius);
}

// One cut of a piece: its parameter there, the other piece that makes it and the parameter of
// the point on that piece (for an end of the other piece lying on this one, that end's).
struct CutRecord {
    size_t piece;
    double t;
    size_t other;
    double otherT;
    bool byEnd; // an end of the other piece lies on this one

    bool operator<(const CutRecord& b) const { return piece != b.piece ? piece < b.piece : t < b.t; }
};

} // namespace

std::vector<GeoSeg> GeoCutAtCrossings(std::vector<GeoSeg> raw, bool& aborted, std::vector<size_t>* origin,
                                      std::vector<GeoPieceShape>* cutShapes,
                                      std::vector<GeoWindingStep>* steps) {
    std::vector<GeoBox3> boxes;
    std::vector<GeoPieceShape> shapes;
    boxes.reserve(raw.size());
    shapes.reserve(raw.size());
    for (const GeoSeg& piece : raw) {
        shapes.push_back(GeoPieceShapeOf(piece));
        boxes.push_back(PieceBox(piece, shapes.back()));
    }
    // Every cut in one list for all pieces; sorted by piece and parameter below, each piece's
    // cuts are then one run of it.
    std::vector<CutRecord> cuts;
    std::vector<GeoVec3> points(16);
    std::vector<double> onA(16);
    std::vector<double> onB(16);
    const double tol = gTolerance;
    // Pieces certainly farther apart than this have neither a crossing (the searches accept
    // crossings up to the tolerance beyond a piece's ends) nor an end on each other.
    const double apart = 2.0 * tol;
    // For each raw piece, whether its start (bit 1) or its end (bit 2) lies inside another
    // piece, away from that piece's own ends. A curve touching a joint's two pieces there
    // (running along both within the tolerance) need not cross either of them, and the
    // windings beside the joint then do not follow from one piece to the next.
    std::vector<uint8_t> endsInside(raw.size(), 0);
    auto addEnd = [&](size_t on, double t, size_t from, double endT, bool atStart) {
        cuts.push_back({on, t, from, endT, true});
        const GeoVec3& end = atStart ? shapes[from].start : shapes[from].end;
        if (GeoVec3Distance(end, shapes[on].start) > tol && GeoVec3Distance(end, shapes[on].end) > tol)
            endsInside[from] |= atStart ? 1 : 2;
    };
    auto addEndsOn = [&](size_t on, size_t from) {
        // An end outside the piece's box (grown by more than the tolerance) lies off it, and so
        // does one farther than that from a line in the plane.
        const GeoBox3& box = boxes[on];
        for (const bool atStart : {true, false}) {
            const GeoVec3& end = atStart ? shapes[from].start : shapes[from].end;
            const double endT = atStart ? raw[from].t0 : raw[from].t1;
            if (end.x < box.xmin || end.x > box.xmax || end.y < box.ymin || end.y > box.ymax)
                continue;
            const GeoPieceShape& shape = shapes[on];
            if (shape.line && shape.flat && std::fabs(end.z - shape.start.z) < GeoFineTolerance() &&
                raw[on].t1 >= raw[on].t0) {
                // A line in the end's plane: the distance and the nearest parameter (its length
                // along the line) directly.
                if (DistanceToLineXY(shape, end) <= tol)
                    addEnd(on,
                           raw[on].t0 + std::clamp((end.x - shape.start.x) * shape.along.x +
                                                       (end.y - shape.start.y) * shape.along.y,
                                                   0.0, shape.length),
                           from, endT, atStart);
                continue;
            }
            // An arc in the plane lies no nearer to a point than its circle does.
            if (shape.arc && shape.flat &&
                std::fabs(std::hypot(end.x - shape.centre.x, end.y - shape.centre.y) - shape.radius) >
                    1.001 * tol)
                continue;
            if (raw[on].DistanceTo(end) <= tol)
                addEnd(on, raw[on].NearestParameter(end), from, endT, atStart);
        }
    };
    size_t visited = 0;
    ForBoxPairs(boxes, [&](size_t a, size_t b) {
        if (visited++ % 256 == 0 && GeoAbortRequested()) {
            aborted = true;
            return false;
        }
        if (ApartBy(shapes[a], shapes[b], apart) || OnlyMeetAtJoint(shapes[a], shapes[b]))
            return true;
        int count = CrossFlatLines(shapes[a], raw[a].t0, raw[a].t1, shapes[b], raw[b].t0, raw[b].t1,
                                   onA.data(), onB.data());
        if (count < 0 && shapes[a].line && shapes[b].arc)
            count = CrossFlatLineArc(raw[a], shapes[a], raw[b], shapes[b], onA.data(), onB.data());
        else if (count < 0 && shapes[a].arc && shapes[b].line)
            count = CrossFlatLineArc(raw[b], shapes[b], raw[a], shapes[a], onB.data(), onA.data());
        while (count < 0) {
            const int found = raw[a].Intersections(raw[b], static_cast<int>(points.size()), points.data(),
                                                   onA.data(), onB.data());
            if (found < static_cast<int>(points.size())) {
                count = found;
                break;
            }
            points.resize(2 * points.size());
            onA.resize(points.size());
            onB.resize(points.size());
        }
        for (int i = 0; i < count; ++i) {
            const double ta = onA[static_cast<size_t>(i)];
            const double tb = onB[static_cast<size_t>(i)];
            cuts.push_back({a, ta, b, tb, false});
            cuts.push_back({b, tb, a, ta, false});
        }
        addEndsOn(a, b);
        addEndsOn(b, a);
        return true;
    });
    std::sort(cuts.begin(), cuts.end());
    constexpr double kBelowAll = std::numeric_limits<double>::lowest();
    constexpr double kAboveAll = std::numeric_limits<double>::max();
    // The raw pieces' intervals and shapes outlive the pieces, which move on as they are cut.
    std::vector<std::pair<double, double>> intervals(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        intervals[i] = {raw[i].t0, raw[i].t1};
    // The cuts of piece i are cuts[runStart[i] .. runStart[i + 1]).
    std::vector<size_t> runStart(raw.size() + 1, 0);
    for (const CutRecord& cut : cuts)
        ++runStart[cut.piece + 1];
    for (size_t i = 0; i < raw.size(); ++i)
        runStart[i + 1] += runStart[i];
    // The cuts of piece i from parameter `from` to `to`.
    auto cutsOf = [&](size_t i, double from, double to) {
        const auto begin = cuts.begin() + static_cast<std::ptrdiff_t>(runStart[i]);
        const auto end = cuts.begin() + static_cast<std::ptrdiff_t>(runStart[i + 1]);
        const auto first = std::find_if(begin, end, [from](const CutRecord& cut) { return cut.t >= from; });
        const auto last = std::find_if(first, end, [to](const CutRecord& cut) { return cut.t > to; });
        return std::pair(first, last);
    };
    // A winding step needs pieces whose parameter is their length (lines, and arcs in the plane
    // well wider than the tolerance, run along their curve), so that parameters measure the
    // distances of cuts. Cuts within the tolerance of a kept cut (or of an end) are merged into
    // it and always follow it: `reach` takes in all cuts one point of a piece stands for.
    const double reach = 2.0 * tol;
    auto steppable = [&](size_t i) {
        const GeoPieceShape& shape = shapes[i];
        return (shape.line || (shape.arc && shape.sense != 0.0 && shape.radius > 4.0 * tol)) && shape.flat &&
               intervals[i].second >= intervals[i].first;
    };
    // The joint from raw piece i - 1 into raw piece i: they meet, and no cut of either lies at
    // it but those the two make at the joint itself (any other piece that comes near a joint
    // cuts one of its two pieces there), nor do the two meet anywhere else (a line that runs
    // back along the one before it has its left where that one has its right).
    auto jointIsClear = [&](size_t i) {
        if (i == 0 || !steppable(i - 1) || !steppable(i) ||
            GeoVec3Distance(shapes[i - 1].end, shapes[i].start) > GeoFineTolerance() ||
            (endsInside[i - 1] & 2) != 0 || (endsInside[i] & 1) != 0)
            return false;
        const double end = intervals[i - 1].second;
        const double start = intervals[i].first;
        const auto before = cutsOf(i - 1, kBelowAll, kAboveAll);
        for (auto cut = before.first; cut != before.second; ++cut)
            if ((cut->t >= end - reach || cut->other == i) &&
                (cut->other != i || cut->t < end - reach || cut->otherT > start + reach))
                return false;
        const auto after = cutsOf(i, kBelowAll, kAboveAll);
        for (auto cut = after.first; cut != after.second; ++cut)
            if ((cut->t <= start + reach || cut->other == i - 1) &&
                (cut->other != i - 1 || cut->t > start + reach || cut->otherT < end - reach))
                return false;
        return true;
    };
    // The direction of a line, or of an arc at the point (its sense turned a quarter from the
    // radius).
    auto directionAt = [&](size_t i, const GeoVec3& point) {
        const GeoPieceShape& shape = shapes[i];
        if (shape.line)
            return shape.along;
        const GeoVec3 radial = GeoVec3Normalized(point - shape.centre);
        return GeoVec3{-radial.y * shape.sense, radial.x * shape.sense, 0.0};
    };
    // The winding change at the kept cut t of raw piece i, the next kept cut at `next`: where
    // the cuts it stands for are all crossings of other pieces that pass clearly across it and
    // on (no end of theirs near), each once, and nothing but these pieces cuts them there, the
    // windings on both sides of piece i change by -1 for each that runs from its right to its
    // left and by +1 for each the other way. Nothing otherwise.
    std::vector<size_t> crossers;
    auto crossingChange = [&](size_t i, double t, double next) -> std::optional<int> {
        if (!steppable(i) || t < intervals[i].first + reach || next < t + 2.0 * reach)
            return std::nullopt;
        const auto [first, last] = cutsOf(i, t, t + reach);
        crossers.clear();
        for (auto cut = first; cut != last; ++cut) {
            const size_t q = cut->other;
            if (cut->byEnd || q == i || !steppable(q) || cut->otherT < intervals[q].first + reach ||
                cut->otherT > intervals[q].second - reach ||
                std::find(crossers.begin(), crossers.end(), q) != crossers.end())
                return std::nullopt;
            crossers.push_back(q);
        }
        const GeoVec3 point = raw[i].PointAt(t);
        const GeoVec3 mine = directionAt(i, point);
        int change = 0;
        for (auto cut = first; cut != last; ++cut) {
            const size_t q = cut->other;
            const auto [firstOther, lastOther] = cutsOf(q, cut->otherT - reach, cut->otherT + reach);
            for (auto other = firstOther; other != lastOther; ++other)
                if (other->other != i &&
                    std::find(crossers.begin(), crossers.end(), other->other) == crossers.end())
                    return std::nullopt;
            // Clearly across: the crossing is found to the rounding, and the middle of the next
            // part keeps well off the other piece (the rays take a piece within the fine
            // tolerance of a middle for one running along it).
            const GeoVec3 theirs = directionAt(q, point);
            const double across = mine.x * theirs.y - mine.y * theirs.x;
            constexpr double kClearSine = 1e-3;
            if (std::fabs(across) < kClearSine || 0.5 * (next - t) * std::fabs(across) < tol)
                return std::nullopt;
            change += across > 0.0 ? -1 : 1;
        }
        return change;
    };

    // Every cut makes at most one more piece.
    const size_t mostPieces = raw.size() + cuts.size();
    std::vector<GeoSeg> pieces;
    pieces.reserve(mostPieces);
    if (origin)
        origin->reserve(origin->size() + mostPieces);
    if (cutShapes)
        cutShapes->reserve(cutShapes->size() + mostPieces);
    if (steps)
        steps->reserve(steps->size() + mostPieces);
    std::vector<double> kept;
    for (size_t i = 0; i < raw.size(); ++i) {
        GeoSeg& piece = raw[i];
        const double lo = std::min(piece.t0, piece.t1);
        const double hi = std::max(piece.t0, piece.t1);
        const auto [firstCut, lastCut] = cutsOf(i, kBelowAll, kAboveAll);
        if (steps)
            steps->push_back({jointIsClear(i), 0});
        // Cuts at or beyond the ends cut nothing.
        if (std::none_of(firstCut, lastCut, [&](const CutRecord& cut) { return cut.t > lo && cut.t < hi; })) {
            // Uncut: the piece itself goes on (nothing reads the raw pieces any more).
            if (origin)
                origin->push_back(i);
            if (cutShapes)
                cutShapes->push_back(shapes[i]);
            pieces.push_back(std::move(piece));
            continue;
        }
        // Cut points that fall within the tolerance of an end or of the previous cut are one
        // point: no piece shorter than that is made.
        kept.assign(1, lo);
        GeoVec3 last = piece.PointAt(lo);
        const GeoVec3 end = piece.PointAt(hi);
        for (auto cut = firstCut; cut != lastCut; ++cut) {
            const double t = cut->t;
            if (t <= lo || t >= hi)
                continue;
            const GeoVec3 p = piece.PointAt(t);
            if (GeoVec3Distance(p, last) <= tol || GeoVec3Distance(p, end) <= tol)
                continue;
            kept.push_back(t);
            last = p;
        }
        kept.push_back(hi);
        if (origin)
            origin->insert(origin->end(), kept.size() - 1, i);
        if (kept.size() == 2) {
            // Uncut: the piece itself goes on (nothing reads the raw pieces any more).
            if (cutShapes)
                cutShapes->push_back(shapes[i]);
            pieces.push_back(std::move(piece));
            continue;
        }
        const bool forward = piece.t1 >= piece.t0;
        for (size_t k = 0; k + 1 < kept.size(); ++k) {
            // Copied in place: a moved segment leaves a new empty curve behind.
            GeoSeg& part = pieces.emplace_back(piece);
            if (forward)
                part.SetInterval(kept[k], kept[k + 1]);
            else
                part.SetInterval(kept[kept.size() - 1 - k], kept[kept.size() - 2 - k]);
            if (cutShapes)
                cutShapes->push_back(GeoPieceShapeOf(part));
            if (steps && k > 0) {
                const std::optional<int> change =
                    forward ? crossingChange(i, kept[k], kept[k + 1]) : std::nullopt;
                steps->push_back({change.has_value(), change.value_or(0)});
            }
        }
    }
    return pieces;
}
