// The offset region by winding numbers. A point lies in the offset of a region grown or shrunk by
// |d| exactly when the closed raw offset curves (each piece's parallel, convex corners filled,
// concave corners led out and back through the corner point, or between two lines cut at the
// crossing of their parallels) wind around it positively, so the region's boundary is made of
// the pieces of those curves, cut at all their crossings, that have positive winding on their
// left and none on their right.
#include "kernel/engine/GeoOffsetWinding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <typeinfo>
#include <utility>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoCircleConstruct.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"
#include "kernel/engine/GeoBerBooleanEngine.h"
#include "kernel/engine/GeoOffsetCornerJoin.h"
#include "kernel/engine/GeoOffsetCrossings.h"
#include "kernel/engine/GeoOffsetRaw.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The two directions winding rays are cast in: each piece uses the one more nearly across it.
// Odd angles keep rays off the axis-parallel edges and corners that drawings are full of.
constexpr double kRayAngle = 0.3183098861837907;

// Curves stood in for by polylines (arcs shrinking through their centre, curves without a
// parallel, and other curves when winding rays are cast) are flattened this finely, so that
// the offset they give lies within the tolerance of the exact one.
double FlatteningTolerance() {
    return gTolerance;
}

// ---- Raw offset curve --------------------------------------------------------------------------

// The parallel of one simple piece at the distance: the curve's own parallel (exact for lines),
// arcs re-sized about their centre here. An arc offset toward its centre by its radius or more
// has none (empty).
GeoSeg PieceParallel(const GeoSeg& piece, const GeoVec3& normal, double distance) {
    if (GeoIsArcPiece(piece)) {
        const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
        const double forward = piece.t1 >= piece.t0 ? 1.0 : -1.0;
        const double sense = GeoVec3Dot(circle.normal, normal) >= 0.0 ? forward : -forward;
        const double radius = std::fabs(circle.radius);
        if (radius < GeoFineTolerance())
            return GeoSeg();
        const double shifted = radius - sense * distance;
        if (shifted < GeoFineTolerance())
            return GeoSeg();
        auto parallel = std::make_unique<GeoKrs>(circle);
        parallel->radius = shifted;
        parallel->startVector = circle.startVector * (shifted / radius);
        const double scale = shifted / radius;
        return GeoSeg(piece.t0 * scale, piece.t1 * scale, std::move(parallel));
    }
    // A simple curve's own parallel, as GeoSeg::Offset gives it, without the region around it.
    double start = piece.t0;
    double end = piece.t1;
    std::unique_ptr<GeoKrv> parallel = piece.Curve().OffsetCurve(distance, normal, start, end);
    if (!parallel || parallel->TypeCode() == CURVE_VOID)
        return GeoSeg();
    return GeoSeg(start, end, std::move(parallel));
}

// An arc offset toward its centre by more than its radius: the parallel runs on through the
// centre, as the arc of radius |r - d| on the far side, turning the same way. Empty for any
// other piece.
GeoSeg ParallelBeyondCentre(const GeoSeg& piece, const GeoVec3& normal, double distance) {
    if (!GeoIsArcPiece(piece))
        return GeoSeg();
    const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
    const double forward = piece.t1 >= piece.t0 ? 1.0 : -1.0;
    const double sense = GeoVec3Dot(circle.normal, normal) >= 0.0 ? forward : -forward;
    const double radius = std::fabs(circle.radius);
    const double shifted = radius - sense * distance;
    if (radius < GeoFineTolerance() || shifted > -GeoFineTolerance())
        return GeoSeg();
    auto parallel = std::make_unique<GeoKrs>(circle);
    parallel->radius = -shifted;
    parallel->startVector = circle.startVector * (shifted / radius);
    const double scale = -shifted / radius;
    return GeoSeg(piece.t0 * scale, piece.t1 * scale, std::move(parallel));
}

// The closed sector from the centre along the arc and back, run against the arc.
void AddReversedSector(std::vector<GeoSeg>& out, const GeoVec3& centre, const GeoSeg& arc) {
    if (!arc.IsValid() || arc.Length() < GeoFineTolerance())
        return;
    if (GeoVec3Distance(centre, arc.EndPoint()) >= GeoFineTolerance())
        out.push_back(GeoSegMakeLine(centre, arc.EndPoint()));
    out.push_back(GeoSegReversed(arc));
    if (GeoVec3Distance(centre, arc.StartPoint()) >= GeoFineTolerance())
        out.push_back(GeoSegMakeLine(arc.StartPoint(), centre));
}

// The pieces the raw offset is made of: lines, arcs and other curves with a parallel of their
// own. Curves without a parallel are replaced by a polyline within the tolerance.
std::vector<GeoSeg> SimplePieces(std::span<const GeoSeg> pieces, const GeoVec3& normal, double distance) {
    std::vector<GeoSeg> simple;
    simple.reserve(pieces.size());
    for (const GeoSeg& piece : pieces) {
        if (piece.Length() < GeoFineTolerance())
            continue;
        if (piece.IsLine() || GeoIsArcPiece(piece) || PieceParallel(piece, normal, distance).IsValid()) {
            simple.push_back(piece);
            continue;
        }
        std::vector<GeoVec3> points(static_cast<size_t>(kCurveSampleCapacity));
        const int count =
            piece.Polygonize(2, static_cast<int>(points.size()), points.data(), FlatteningTolerance());
        for (int k = 0; k + 1 < count; ++k)
            if (GeoVec3Distance(points[k], points[k + 1]) >= GeoFineTolerance())
                simple.push_back(GeoSegMakeLine(points[k], points[k + 1]));
    }
    return simple;
}

// The crossing of the line through p along u with the line through q along v, in the plane of
// the normal; nothing when they are too nearly parallel.
bool CrossLines(const GeoVec3& p, const GeoVec3& u, const GeoVec3& q, const GeoVec3& v, const GeoVec3& normal,
                GeoVec3& crossing) {
    const double denominator = GeoVec3Dot(GeoVec3Cross(u, v), normal);
    if (std::fabs(denominator) < 1e-9)
        return false;
    const double s = GeoVec3Dot(GeoVec3Cross(q - p, v), normal) / denominator;
    crossing = p + u * s;
    return true;
}

GeoVec3 OffsetPoint(const GeoVec3& point, const GeoVec3& tangent, const GeoVec3& normal, double distance) {
    return point + GeoVec3Normalized(GeoVec3Cross(normal, tangent)) * distance;
}

// Sharp corners: an arc that shrinks through its centre between two lines whose offsets meet
// in an outer mitre is passed over, and the lines are mitred to each other, where the mitre
// keeps the distance from the whole arc (the arc then lies inside the corner it would have cut).
std::vector<GeoSeg> WithoutMitredArcs(std::span<const GeoSeg> source, const GeoVec3& normal,
                                      double distance) {
    const size_t n = source.size();
    std::vector<GeoSeg> kept;
    for (size_t i = 0; i < n; ++i) {
        const GeoSeg& arc = source[i];
        const GeoSeg& before = source[(i + n - 1) % n];
        const GeoSeg& after = source[(i + 1) % n];
        bool skip = n >= 3 && GeoIsArcPiece(arc) && before.IsLine() && after.IsLine() &&
                    GeoOffsetArcCollapses(
                        arc, OffsetPoint(arc.EndPoint(), arc.EndTangent(), normal, distance), distance);
        if (skip) {
            const GeoVec3 t1 = before.EndTangent();
            const GeoVec3 t2 = after.StartTangent();
            const GeoVec3 p1 = OffsetPoint(before.EndPoint(), t1, normal, distance);
            const GeoVec3 p2 = OffsetPoint(after.StartPoint(), t2, normal, distance);
            const double turn = GeoOffsetCornerTurn(distance, t1, t2, normal);
            GeoVec3 mitre;
            skip = turn < 0.0 && GeoVec3Dot(t1, t2) > -0.996 && CrossLines(p1, t1, p2, t2, normal, mitre);
            if (skip) {
                const GeoSeg sides[] = {GeoSegMakeLine(p1, mitre), GeoSegMakeLine(mitre, p2)};
                constexpr int kSamples = 32;
                for (int k = 0; k <= kSamples && skip; ++k) {
                    const GeoVec3 q = arc.PointAt(arc.t0 + (arc.t1 - arc.t0) * k / kSamples);
                    for (const GeoSeg& side : sides)
                        if (side.DistanceTo(q) < std::fabs(distance) - gTolerance)
                            skip = false;
                }
            }
        }
        if (!skip)
            kept.push_back(arc);
    }
    return kept;
}

// True when the line from `from` to `to` runs straight on from the line `before` ends with:
// `to` lies on before's carrier. The test is by distance, not by angle: lines that turn by
// less than an angular tolerance still part by their length times the turn, and a line
// lengthened along the wrong carrier would end that far from where the next piece starts.
bool ContinuesLine(const GeoSeg& before, const GeoVec3& from, const GeoVec3& to) {
    if (!before.IsLine() || !GeoVec3Equal(before.EndPoint(), from))
        return false;
    const GeoVec3 along = GeoVec3Normalized(before.EndPoint() - before.StartPoint());
    const GeoVec3 onward = to - from;
    return GeoVec3Dot(along, onward) > 0.0 &&
           GeoVec3Length(GeoVec3Cross(along, to - before.StartPoint())) <= GeoFineTolerance();
}

// A line of the raw curve; one that runs straight on from the line before it (a mitre after
// the parallel of a line) lengthens that line instead, so that the crossings and windings
// are found for fewer pieces.
void AddLine(std::vector<GeoSeg>& out, const GeoVec3& from, const GeoVec3& to) {
    if (GeoVec3Distance(from, to) < GeoFineTolerance())
        return;
    if (!out.empty() && ContinuesLine(out.back(), from, to)) {
        // A line's parameter is its length: running on by the new line's length ends at `to`.
        GeoSeg& line = out.back();
        line.SetInterval(line.t0, line.t1 + GeoVec3Distance(from, to));
        return;
    }
    out.push_back(GeoSegMakeLine(from, to));
}

// The arc about the centre from p1 to p2, both on its circle, turning the way `side` points:
// the circle through p1 about the centre, from its start (its parameter 0) to the parameter of
// p2. One angle is measured, where the snapping factory measures three for the same arc.
GeoSeg ArcAboutCorner(const GeoVec3& centre, const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& side) {
    const GeoKrs circle = GeoKrsFromCenterStartDir(centre, p1, p2, side);
    return GeoSeg(0.0, circle.ClosestParameter(p2), std::make_unique<GeoKrs>(circle));
}

// The pieces that lead from the offset of one piece (ending at p1, the corner's tangent t1) to
// the offset of the next (starting at p2, tangent t2) about the source corner point. The corner
// is classified by the chain joiner's rules (GeoOffsetCornerJoin.h); the joining differs where a
// winding curve needs it: the curve must stay closed through every corner, because its pieces
// are never trimmed against their neighbours, so concave corners are led through the corner
// point instead of being left to overlap, and nearly straight lines are mitred exactly.
//
// `pastReversal`: the loop turns at the corner by more than half a turn, so that its tangents
// show the turn the other way round (see CornersPastReversal); the corner is then convex where
// they look concave and the other way round, and a convex one is rounded (no mitre reaches it).
void JoinCorner(std::vector<GeoSeg>& out, const GeoVec3& corner, const GeoVec3& t1, const GeoVec3& t2,
                const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& normal, int cornerMode, double distance,
                bool bothLines, bool pastReversal) {
    const double gap = GeoVec3Distance(p1, p2);
    if (gap < GeoFineTolerance())
        return;
    const double turn = GeoOffsetCornerTurn(distance, t1, t2, normal);
    const double along = GeoVec3Dot(t1, t2);
    const bool convex = pastReversal ? turn > 0.0 : turn < -1e-12 || (turn <= 1e-12 && along < 0.0);
    if (convex && pastReversal) {
        GeoSeg arc = GeoSegMakeArcStartDirEnd(p1, t1, p2);
        if (arc.IsValid() && arc.Length() > 0.0)
            out.push_back(std::move(arc));
        else
            AddLine(out, p1, p2);
        return;
    }
    if (!convex) {
        // The offsets overlap: out to the corner and back keeps the winding of the curve right
        // around the corner; the crossing of the two offsets is found later. Offsets that meet
        // within a few tolerances are joined directly.
        if (gap <= 10.0 * gTolerance) {
            AddLine(out, p1, p2);
        } else {
            AddLine(out, p1, corner);
            AddLine(out, corner, p2);
        }
        return;
    }
    GeoVec3 mitre;
    // A mitre is used up to a turn of about 170 degrees; nearer reversals stay round, as the
    // tangent lines would meet too far out.
    // Two lines turning by less than 2 degrees meet at their crossing in either mode: the
    // corner the chain joiner lengthens both lines at, here closed exactly at the crossing,
    // since nothing trims a raw curve of the winding offset.
    const bool nearlyStraight = GeoOffsetClassifyCorner(turn, along, bothLines) == GeoOffsetCornerKind::Lines;
    if ((GeoCornerIsSharp(cornerMode) || nearlyStraight) && along > -0.996 &&
        CrossLines(p1, t1, p2, t2, normal, mitre)) {
        AddLine(out, p1, mitre);
        AddLine(out, mitre, p2);
        return;
    }
    // Round: the arc about the corner point from p1 to p2, both the distance away from it when
    // the pieces meet exactly there; otherwise the arc leaving p1 along t1 through p2.
    const double radius = std::fabs(distance);
    GeoSeg arc = std::fabs(GeoVec3Distance(p1, corner) - radius) <= 1e-12 * std::max(1.0, radius) &&
                         std::fabs(GeoVec3Distance(p2, corner) - radius) <= 1e-12 * std::max(1.0, radius)
                     ? ArcAboutCorner(corner, p1, p2, GeoVec3Cross(t1, GeoVec3Normalized(p2 - p1)))
                     : GeoSegMakeArcStartDirEnd(p1, t1, p2);
    if (arc.IsValid() && arc.Length() > 0.0)
        out.push_back(std::move(arc));
    else
        AddLine(out, p1, p2);
}

// The signed turn from direction a to direction b about the normal, in (-pi, pi].
double TurnAngle(const GeoVec3& a, const GeoVec3& b, const GeoVec3& normal) {
    return std::atan2(GeoVec3Dot(GeoVec3Cross(a, b), normal), GeoVec3Dot(a, b));
}

// The closed bands of radius |distance| about the piece, flattened into lines, one band per
// line: each the line's two parallels joined by half circles about its ends. They wind about
// the normal the way the offset region takes in what lies within |distance| of the piece:
// counter-clockwise where the region grows (negative distance), clockwise where it shrinks.
void AddBands(std::vector<std::vector<GeoSeg>>& out, const GeoSeg& piece, const GeoVec3& normal,
              double distance) {
    const double r = std::fabs(distance);
    const bool counterClockwise = (normal.z >= 0.0) == (distance < 0.0);
    std::vector<GeoVec3> points(static_cast<size_t>(kCurveSampleCapacity));
    const int count =
        piece.Polygonize(2, static_cast<int>(points.size()), points.data(), FlatteningTolerance());
    for (int k = 0; k + 1 < count; ++k) {
        const GeoVec3 a = points[static_cast<size_t>(k)];
        const GeoVec3 b = points[static_cast<size_t>(k) + 1];
        if (GeoVec3Distance(a, b) < GeoFineTolerance())
            continue;
        const GeoVec3 along = GeoVec3Normalized(b - a);
        const GeoVec3 right{along.y, -along.x, 0.0};
        std::vector<GeoSeg> band{GeoSegMakeLine(a + right * r, b + right * r),
                                 GeoSegMakeArcStartDirEnd(b + right * r, along, b - right * r),
                                 GeoSegMakeLine(b - right * r, a - right * r),
                                 GeoSegMakeArcStartDirEnd(a - right * r, -along, a + right * r)};
        if (!counterClockwise) {
            std::reverse(band.begin(), band.end());
            for (GeoSeg& side : band)
                side.Reverse();
        }
        out.push_back(std::move(band));
    }
}

// The bands of the two pieces meeting at a tip, each from their crossing nearest the tip to the
// tip; none when the pieces do not cross before it.
void AddTipBands(std::vector<std::vector<GeoSeg>>& out, const GeoSeg& piece, const GeoSeg& next,
                 const GeoVec3& normal, double distance) {
    const GeoVec3 tip = piece.EndPoint();
    std::optional<GeoSeg::Crossing> nearest;
    for (const GeoSeg::Crossing& crossing : piece.IntersectionList(next)) {
        const double away = GeoVec3Distance(crossing.point, tip);
        if (away > gTolerance && (!nearest || away < GeoVec3Distance(nearest->point, tip)))
            nearest = crossing;
    }
    if (!nearest)
        return;
    GeoSeg before = piece;
    before.SetInterval(nearest->thisParam, piece.t1);
    GeoSeg after = next;
    after.SetInterval(next.t0, nearest->otherParam);
    AddBands(out, before, normal, distance);
    AddBands(out, after, normal, distance);
}

// At a concave corner between two lines, the crossing of the offset line `before` (ending at
// its corner point p1) with the next offset line (from p2 along `along`), when it lies inside
// both: the two offsets overlap there, and cut at their crossing they join without the way out
// to the corner and back, whose two lines of length |distance| would cross the offsets of every
// neighbour within that reach. Nothing for any other corner, or where the next line is too short
// to reach the crossing (the way through the corner point keeps the curve closed then).
std::optional<GeoVec3> ConcaveCrossing(const GeoSeg& before, const GeoVec3& p2, const GeoVec3& along,
                                       const GeoVec3& normal, double distance) {
    const GeoVec3 t1 = GeoVec3Normalized(before.EndPoint() - before.StartPoint());
    const GeoVec3 t2 = GeoVec3Normalized(along);
    const double turn = GeoOffsetCornerTurn(distance, t1, t2, normal);
    // Concave by more than the nearly straight corners (those are mitred) and well short of a
    // reversal.
    if (turn < kOffsetNearStraightSine || GeoVec3Dot(t1, t2) < -0.5)
        return std::nullopt;
    GeoVec3 crossing;
    if (!CrossLines(before.EndPoint(), t1, p2, t2, normal, crossing))
        return std::nullopt;
    const double back = GeoVec3Dot(before.EndPoint() - crossing, t1);
    const double ahead = GeoVec3Dot(crossing - p2, t2);
    const double tol = gTolerance;
    if (back < tol || back > before.Length() - tol || ahead < tol || ahead > GeoVec3Length(along) - tol)
        return std::nullopt;
    return crossing;
}

// ---- Winding numbers -----------------------------------------------------------------------

// A piece of a raw curve in the coordinates of one ray direction: u along the ray, v across it
// (counter-clockwise of u about +Z). Lines, or arcs split so that v runs monotonic along each.
// One cache line each: a ray reads every primitive of its band.
struct alignas(64) RayPrimitive {
    double ua = 0.0, va = 0.0, ub = 0.0, vb = 0.0; // end points
    double cu = 0.0, cv = 0.0, radius = 0.0;       // arcs: centre and radius
    uint32_t piece = 0;
    bool arc = false;
    bool beyond = false; // arcs: the arc lies at u beyond its centre (else before it)

    double VMin() const { return std::min(va, vb); }
    double VMax() const { return std::max(va, vb); }
};

// All primitives of the pieces in one ray frame, filed into bands of v so that a ray meets
// only the primitives of its own band.
class RayFrame {
public:
    // With `heights` (sorted), only the pieces that reach across a ray at one of these v are
    // taken in: the frame then answers rays at those heights only.
    RayFrame(double angle, const std::vector<GeoSeg>& pieces, std::span<const GeoPieceShape> shapes,
             std::span<const double> heights = {})
        : cos_(std::cos(angle)), sin_(std::sin(angle)) {
        primitives_.reserve(2 * pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i)
            if (heights.empty() || ReachesAHeight(pieces[i], shapes[i], heights))
                AddPiece(i, pieces[i], shapes[i], angle);
        if (primitives_.empty())
            return;
        vlo_ = primitives_.front().VMin();
        double vhi = primitives_.front().VMax();
        double spans = 0.0;
        for (const RayPrimitive& p : primitives_) {
            vlo_ = std::min(vlo_, p.VMin());
            vhi = std::max(vhi, p.VMax());
            spans += p.VMax() - p.VMin();
        }
        // Bands as narrow as a few primitives' spans across the ray: a ray then meets a handful
        // of primitives besides those it crosses. A primitive is filed in every band it spans,
        // so the bands are kept wide enough that all primitives together fill no more than
        // about four times their number of places; at most one band per primitive.
        const double count = static_cast<double>(primitives_.size());
        const double byFill = spans > 0.0 ? 3.0 * count * (vhi - vlo_) / spans : count;
        const size_t bandCount = static_cast<size_t>(std::clamp(std::min(byFill, count), 1.0, count));
        width_ = std::max((vhi - vlo_) / static_cast<double>(bandCount), 1e-9);
        bandCount_ = bandCount;
        // The primitives of band b are bandItems_[bandStart_[b] .. bandStart_[b + 1]): counted
        // first, then filed, so that all bands share one array.
        bandStart_.assign(bandCount + 1, 0);
        std::vector<std::pair<size_t, size_t>> spanned(primitives_.size());
        for (size_t k = 0; k < primitives_.size(); ++k) {
            spanned[k] = {Band(primitives_[k].VMin()), Band(primitives_[k].VMax())};
            for (size_t b = spanned[k].first; b <= spanned[k].second; ++b)
                ++bandStart_[b + 1];
        }
        for (size_t b = 0; b < bandCount; ++b)
            bandStart_[b + 1] += bandStart_[b];
        bandItems_.resize(bandStart_[bandCount]);
        std::vector<size_t> filled(bandStart_.begin(), bandStart_.end() - 1);
        for (size_t k = 0; k < primitives_.size(); ++k)
            for (size_t b = spanned[k].first; b <= spanned[k].second; ++b)
                bandItems_[filled[b]++] = static_cast<uint32_t>(k);
    }

    double U(const GeoVec3& p) const { return p.x * cos_ + p.y * sin_; }
    double V(const GeoVec3& p) const { return -p.x * sin_ + p.y * cos_; }
    GeoVec3 Direction() const { return {cos_, sin_, 0.0}; }

    // A crossing of the ray within reach of its point: the piece, its direction across the
    // ray (+1 toward +v) and whether the winding counted it (it lies ahead of the point).
    struct NearCrossing {
        size_t piece;
        int direction;
        bool counted;
    };

    // The winding about +Z at the point, counting every primitive the ray from it crosses
    // ahead of it. The crossings within `reach` of the point (the point's own piece among
    // them) are reported in `close`, for the caller to tell which pieces run along the point's.
    int Winding(const GeoVec3& point, double reach, std::vector<NearCrossing>& close) const {
        close.clear();
        if (bandCount_ == 0)
            return 0;
        const double u0 = U(point);
        const double v0 = V(point);
        if (v0 < vlo_ || v0 > vlo_ + width_ * static_cast<double>(bandCount_))
            return 0;
        int winding = 0;
        const size_t band = Band(v0);
        for (size_t item = bandStart_[band]; item < bandStart_[band + 1]; ++item) {
            const RayPrimitive& p = primitives_[bandItems_[item]];
            const double va = p.va - v0;
            const double vb = p.vb - v0;
            int direction = 0;
            if (va <= 0.0 && vb > 0.0)
                direction = 1;
            else if (vb <= 0.0 && va > 0.0)
                direction = -1;
            if (direction == 0)
                continue;
            double u = 0.0;
            if (!p.arc) {
                u = p.ua + (p.ub - p.ua) * (va / (va - vb));
            } else {
                const double dv = v0 - p.cv;
                const double h = std::sqrt(std::max(0.0, p.radius * p.radius - dv * dv));
                // Of the two points of the circle at this v, the one on the arc's side.
                u = p.beyond ? p.cu + h : p.cu - h;
            }
            const double off = std::fabs(u - u0);
            if (off <= reach)
                close.push_back({p.piece, direction, u > u0});
            if (u > u0)
                winding += direction;
        }
        return winding;
    }

private:
    // True unless the piece certainly lies wholly above or below every height: a line between
    // the heights of its ends, an arc of at most half a turn within its sagitta of its chord's,
    // any other arc within its radius of its centre's. Other curves are always taken in.
    bool ReachesAHeight(const GeoSeg& piece, const GeoPieceShape& shape,
                        std::span<const double> heights) const {
        double low = 0.0;
        double high = 0.0;
        if (shape.line) {
            low = std::min(V(shape.start), V(shape.end));
            high = std::max(V(shape.start), V(shape.end));
        } else if (shape.arc) {
            const double sweep = std::fabs(piece.t1 - piece.t0) / shape.radius;
            if (sweep <= kPi) {
                const double sagitta = shape.radius * (1.0 - std::cos(0.5 * sweep));
                low = std::min(V(shape.start), V(shape.end)) - sagitta;
                high = std::max(V(shape.start), V(shape.end)) + sagitta;
            } else {
                low = V(shape.centre) - shape.radius;
                high = V(shape.centre) + shape.radius;
            }
        } else {
            return true;
        }
        const double margin = 1e-9 * (1.0 + std::fabs(low) + std::fabs(high));
        const auto above = std::lower_bound(heights.begin(), heights.end(), low - margin);
        return above != heights.end() && *above <= high + margin;
    }

    size_t Band(double v) const {
        const double k = std::floor((v - vlo_) / width_);
        return static_cast<size_t>(std::clamp(k, 0.0, static_cast<double>(bandCount_ - 1)));
    }

    void AddLine(size_t piece, const GeoVec3& a, const GeoVec3& b) {
        RayPrimitive p;
        p.piece = static_cast<uint32_t>(piece);
        p.ua = U(a);
        p.va = V(a);
        p.ub = U(b);
        p.vb = V(b);
        primitives_.push_back(p);
    }

    void AddPiece(size_t index, const GeoSeg& piece, const GeoPieceShape& shape, double angle) {
        if (shape.line) {
            AddLine(index, shape.start, shape.end);
            return;
        }
        if (shape.arc) {
            const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
            const double r = std::fabs(circle.radius);
            const double forward = piece.t1 >= piece.t0 ? 1.0 : -1.0;
            const double sweep = forward * (circle.normal.z >= 0.0 ? 1.0 : -1.0) * piece.Length() / r;
            const GeoVec3 c = circle.center;
            const GeoVec3 s = shape.start;
            const double start = std::atan2(s.y - c.y, s.x - c.x);
            // Cut at the angles where v turns (and where u turns, for the other frame): the
            // quarter turns from the ray's angle, 17 of them around the start, and both ends.
            constexpr int kQuarterTurns = 8;
            std::array<double, 2 * kQuarterTurns + 3> cutAt{};
            size_t cutCount = 0;
            cutAt[cutCount++] = 0.0;
            const double step = 0.5 * kPi;
            for (int k = -kQuarterTurns; k <= kQuarterTurns; ++k) {
                const double a = angle + k * step;
                const double rel = (a - start) * (sweep >= 0.0 ? 1.0 : -1.0);
                if (rel > 1e-12 && rel < std::fabs(sweep) - 1e-12)
                    cutAt[cutCount++] = rel;
            }
            cutAt[cutCount++] = std::fabs(sweep);
            const std::span<double> at(cutAt.data(), cutCount);
            std::sort(at.begin(), at.end());
            const double sign = sweep >= 0.0 ? 1.0 : -1.0;
            auto pointAt = [&](double rel) {
                const double a = start + sign * rel;
                return GeoVec3{c.x + r * std::cos(a), c.y + r * std::sin(a), s.z};
            };
            for (size_t k = 0; k + 1 < at.size(); ++k) {
                if (at[k + 1] - at[k] <= 0.0)
                    continue;
                const GeoVec3 a = k == 0 ? s : pointAt(at[k]);
                const GeoVec3 b = k + 2 == at.size() ? shape.end : pointAt(at[k + 1]);
                RayPrimitive p;
                p.piece = static_cast<uint32_t>(index);
                p.arc = true;
                p.ua = U(a);
                p.va = V(a);
                p.ub = U(b);
                p.vb = V(b);
                p.cu = U(c);
                p.cv = V(c);
                p.radius = r;
                // Cut at the turns of u as well, each part lies on one side of the centre.
                p.beyond = U(pointAt(0.5 * (at[k] + at[k + 1]))) > p.cu;
                primitives_.push_back(p);
            }
            return;
        }
        std::vector<GeoVec3> points(static_cast<size_t>(kCurveSampleCapacity));
        const int count =
            piece.Polygonize(2, static_cast<int>(points.size()), points.data(), FlatteningTolerance());
        for (int k = 0; k + 1 < count; ++k)
            AddLine(index, points[k], points[k + 1]);
    }

    double cos_;
    double sin_;
    double vlo_ = 0.0;
    double width_ = 1.0;
    std::vector<RayPrimitive> primitives_;
    size_t bandCount_ = 0;
    std::vector<size_t> bandStart_;
    std::vector<uint32_t> bandItems_;
};

// ---- Loops ---------------------------------------------------------------------------------

// Twice the signed area about +Z of a closed chain, its arcs counted exactly. Pieces that
// meet only within the tolerance are joined by their chord, so that the area does not depend
// on where the chain lies (a gap of 1e-4 at 100 mm from the origin would add 0.01 mm^2).
double DoubledArea(std::span<const GeoSeg> chain) {
    double sum = 0.0;
    GeoVec3 previous = chain.empty() ? GeoVec3{} : chain.back().EndPoint();
    for (const GeoSeg& piece : chain) {
        const GeoVec3 p0 = piece.StartPoint();
        const GeoVec3 p1 = piece.EndPoint();
        sum += GeoVec3Cross(previous, p0).z + GeoVec3Cross(p0, p1).z;
        previous = p1;
        if (GeoIsArcPiece(piece)) {
            const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
            const double r = std::fabs(circle.radius);
            const double forward = piece.t1 >= piece.t0 ? 1.0 : -1.0;
            const double sweep = forward * (circle.normal.z >= 0.0 ? 1.0 : -1.0) * piece.Length() / r;
            // The circular segment between the chord and the arc.
            sum += r * r * (sweep - std::sin(sweep));
        }
    }
    return sum;
}

// The turn of a piece along itself about the normal: an arc's signed sweep, 0 for a line, and
// for any other curve the sum of the turns between tangents at close samples.
double OwnTurn(const GeoSeg& piece, const GeoVec3& normal) {
    if (piece.IsLine())
        return 0.0;
    if (GeoIsArcPiece(piece)) {
        const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
        const double forward = piece.t1 >= piece.t0 ? 1.0 : -1.0;
        return forward * (GeoVec3Dot(circle.normal, normal) >= 0.0 ? 1.0 : -1.0) * piece.Length() /
               std::fabs(circle.radius);
    }
    constexpr int kSamples = 64;
    double turn = 0.0;
    GeoVec3 before = piece.StartTangent();
    for (int k = 1; k <= kSamples; ++k) {
        const GeoVec3 tangent = piece.TangentAt(piece.t0 + (piece.t1 - piece.t0) * k / kSamples);
        turn += TurnAngle(before, tangent, normal);
        before = tangent;
    }
    return turn;
}

// For each corner (from piece k to piece k + 1) whether the loop turns there by more than half a
// turn, so that its tangents show the turn the other way round: 190 degrees to the left look like
// 170 to the right. A sharp tip between two arcs bowing inward turns that far (the arcs cross
// just before it); taken as a concave corner, the offset would run through the tip itself. A
// closed loop turns by exactly one full turn in its own sense, the turns along its pieces and at
// its corners together: when the corners as the tangents show them fall a full turn short, the
// corner nearest a reversal is the one that turns past it.
std::vector<bool> CornersPastReversal(std::span<const GeoSeg> pieces, const GeoVec3& normal) {
    const size_t n = pieces.size();
    std::vector<bool> past(n, false);
    if (n < 2)
        return past;
    // Only a corner that nearly reverses can be read the wrong way round: one whose tangents
    // turn by more than three quarters of half a turn. A loop without such a corner has none
    // past a reversal, and its turns need not be added up.
    std::vector<GeoVec3> ends(n);
    std::vector<GeoVec3> starts(n);
    bool nearlyReverses = false;
    for (size_t k = 0; k < n; ++k) {
        ends[k] = pieces[k].EndTangent();
        starts[k] = pieces[(k + 1) % n].StartTangent();
        const double along = GeoVec3Dot(ends[k], starts[k]);
        const double across = GeoVec3Dot(GeoVec3Cross(ends[k], starts[k]), normal);
        // |atan2(across, along)| > 3/4 pi exactly when along < 0 and |across| < -along; the
        // margin keeps rounding on the safe side.
        nearlyReverses = nearlyReverses || (along < 0.0 && std::fabs(across) <= -1.01 * along);
    }
    if (!nearlyReverses)
        return past;
    const double area = GeoVec3Dot(GeoVec3{0.0, 0.0, DoubledArea(pieces)}, normal);
    if (area == 0.0)
        return past;
    std::vector<double> corners(n);
    double total = 0.0;
    for (size_t k = 0; k < n; ++k) {
        corners[k] = TurnAngle(ends[k], starts[k], normal);
        total += OwnTurn(pieces[k], normal) + corners[k];
    }
    // Short by a full turn: a corner turns farther left than its tangents show; over by one:
    // farther right.
    const double missing = (area > 0.0 ? kTwoPi : -kTwoPi) - total;
    if (std::fabs(std::fabs(missing) - kTwoPi) > 0.25 * kPi)
        return past;
    const double sense = missing > 0.0 ? -1.0 : 1.0;
    size_t nearest = 0;
    for (size_t k = 1; k < n; ++k)
        if (sense * corners[k] > sense * corners[nearest])
            nearest = k;
    if (sense * corners[nearest] > 0.75 * kPi)
        past[nearest] = true;
    return past;
}

// Chains the kept boundary pieces into closed loops. Where several pieces leave one point the
// one turning most to the right is taken; when the chain comes back to such a point, the pieces
// since it are a loop of their own and the chain goes on from there, so that loops that touch
// at a point stay apart (touching holes by the turn alone, touching outer loops by the split).
// A chain that cannot be closed is counted as open. `knownEnds`, when given, holds each
// piece's start and end point as the pieces give them.
std::vector<std::vector<GeoSeg>> ChainLoops(std::vector<GeoSeg> pieces, const GeoVec3& normal,
                                            int& openChains,
                                            std::span<const std::pair<GeoVec3, GeoVec3>> knownEnds = {},
                                            double closeWithin = 0.0) {
    const double cell = 4.0 * gTolerance;
    auto key = [cell](const GeoVec3& p) {
        const int64_t x = static_cast<int64_t>(std::floor(p.x / cell));
        const int64_t y = static_cast<int64_t>(std::floor(p.y / cell));
        return std::pair<int64_t, int64_t>{x, y};
    };
    // The ends of every piece, read once: the search below reads them for every candidate.
    // Tangents are needed only where two pieces leave one point, and are read there (from
    // pieces not yet taken into a loop, which are still in place).
    const size_t count = pieces.size();
    std::vector<GeoVec3> starts(count);
    std::vector<GeoVec3> ends(count);
    for (size_t i = 0; i < count; ++i) {
        starts[i] = knownEnds.empty() ? pieces[i].StartPoint() : knownEnds[i].first;
        ends[i] = knownEnds.empty() ? pieces[i].EndPoint() : knownEnds[i].second;
    }
    // A handful of pieces is searched directly: the grid would cost more to build than the
    // scans it saves. The grid files the pieces by the cell of their start into buckets by a
    // hash of the cell, each bucket's pieces in their order.
    constexpr size_t kScannedPieces = 48;
    const bool useGrid = count > kScannedPieces;
    // Each bucket entry carries its piece's cell, so that a search compares cells without
    // reaching into a second array.
    struct BucketItem {
        std::pair<int64_t, int64_t> cell;
        size_t piece;
    };
    std::vector<std::pair<int64_t, int64_t>> cells;
    std::vector<size_t> bucketStart;
    std::vector<BucketItem> bucketItems;
    size_t bucketMask = 0;
    auto bucketOf = [&bucketMask](const std::pair<int64_t, int64_t>& k) {
        const uint64_t hash =
            static_cast<uint64_t>(k.first) * 73856093u ^ static_cast<uint64_t>(k.second) * 19349663u;
        return static_cast<size_t>(hash) & bucketMask;
    };
    if (useGrid) {
        size_t buckets = 1;
        while (buckets < 2 * count)
            buckets *= 2;
        bucketMask = buckets - 1;
        cells.resize(count);
        bucketStart.assign(buckets + 1, 0);
        for (size_t i = 0; i < count; ++i) {
            cells[i] = key(starts[i]);
            ++bucketStart[bucketOf(cells[i]) + 1];
        }
        for (size_t b = 0; b < buckets; ++b)
            bucketStart[b + 1] += bucketStart[b];
        bucketItems.resize(count);
        std::vector<size_t> filled(bucketStart.begin(), bucketStart.end() - 1);
        for (size_t i = 0; i < count; ++i)
            bucketItems[filled[bucketOf(cells[i])]++] = {cells[i], i};
    }
    std::vector<bool> used(count, false);

    // How many unused pieces the last search found leaving the point.
    size_t leaving = 0;
    // The next piece from the end of piece `from`.
    auto nextFrom = [&](size_t from) -> std::optional<size_t> {
        const GeoVec3& end = ends[from];
        std::optional<size_t> best;
        // The turn onto the best piece is worked out only once a second piece competes.
        std::optional<double> bestTurn;
        double bestGap = 0.0;
        std::optional<GeoVec3> tangent;
        leaving = 0;
        auto consider = [&](size_t i) {
            if (used[i])
                return;
            const double gap = GeoVec3Distance(starts[i], end);
            if (gap > 2.0 * gTolerance)
                return;
            ++leaving;
            if (!best) {
                best = i;
                bestGap = gap;
                return;
            }
            if (!tangent)
                tangent = pieces[from].EndTangent();
            if (!bestTurn)
                bestTurn = TurnAngle(*tangent, pieces[*best].StartTangent(), normal);
            const double turn = TurnAngle(*tangent, pieces[i].StartTangent(), normal);
            if (turn < *bestTurn - 1e-9 || (turn <= *bestTurn + 1e-9 && gap < bestGap)) {
                best = i;
                bestTurn = turn;
                bestGap = gap;
            }
        };
        if (!useGrid) {
            for (size_t i = 0; i < count; ++i)
                consider(i);
            return best;
        }
        // Starts within 2 tolerances of the end lie in the cells that the square of that half
        // width about it reaches (a little wider against rounding): one or two across and up,
        // as the cells are 4 tolerances wide.
        const double reach = 2.01 * gTolerance;
        const auto [xlo, ylo] = key(end - GeoVec3{reach, reach, 0.0});
        const auto [xhi, yhi] = key(end + GeoVec3{reach, reach, 0.0});
        for (int64_t x = xlo; x <= xhi; ++x)
            for (int64_t y = ylo; y <= yhi; ++y) {
                const std::pair<int64_t, int64_t> around{x, y};
                const size_t bucket = bucketOf(around);
                for (size_t item = bucketStart[bucket]; item < bucketStart[bucket + 1]; ++item)
                    if (bucketItems[item].cell == around)
                        consider(bucketItems[item].piece);
            }
        return best;
    };

    std::vector<std::vector<GeoSeg>> loops;
    auto takeLoop = [&](std::span<const size_t> chain) {
        // All pieces in their order (one outline, the usual answer): the list itself is the
        // loop, without moving each piece (a moved segment leaves a new empty curve behind).
        if (loops.empty() && chain.size() == count && chain.front() == 0 &&
            std::adjacent_find(chain.begin(), chain.end(), [](size_t a, size_t b) { return b != a + 1; }) ==
                chain.end()) {
            loops.push_back(std::move(pieces));
            pieces.clear();
            return;
        }
        std::vector<GeoSeg> loop;
        loop.reserve(chain.size());
        for (size_t i : chain)
            loop.push_back(std::move(pieces[i]));
        loops.push_back(std::move(loop));
    };
    for (size_t first = 0; first < pieces.size(); ++first) {
        if (used[first])
            continue;
        used[first] = true;
        std::vector<size_t> chain{first};
        // The places in the chain whose piece was chosen among several leaving its start.
        std::vector<size_t> junctions;
        const GeoVec3 start = starts[first];
        bool closed = false;
        for (;;) {
            const size_t last = chain.back();
            if (chain.size() > 1 && GeoVec3Distance(ends[last], start) <= 2.0 * gTolerance) {
                closed = true;
                break;
            }
            const auto back = std::find_if(junctions.begin(), junctions.end(), [&](size_t k) {
                return GeoVec3Distance(starts[chain[k]], ends[last]) <= 2.0 * gTolerance;
            });
            if (back != junctions.end()) {
                const size_t k = *back;
                takeLoop(std::span<const size_t>(chain).subspan(k));
                chain.resize(k);
                junctions.erase(back, junctions.end());
                continue;
            }
            const std::optional<size_t> next = nextFrom(last);
            if (!next) {
                // A lone piece is a loop only when it is a closed curve: a piece shorter than
                // a few tolerances has its ends within the tolerance too and bounds nothing.
                closed = chain.size() == 1 && pieces[last].IsClosed();
                // A chain that no piece continues and that ends within the caller's tolerance
                // of its start is closed there: the pieces between those points (corners of
                // both operands a few rounding steps apart along one edge) are too short for
                // their winding to be told apart.
                closed = closed || (chain.size() > 1 && GeoVec3Distance(ends[last], start) <= closeWithin);
                break;
            }
            if (leaving > 1)
                junctions.push_back(chain.size());
            used[*next] = true;
            chain.push_back(*next);
        }
        if (!closed) {
            // Pieces of no length (below the tolerance) cannot leave a gap anybody could see;
            // nor, for a caller with a coarser tolerance, pieces no longer than that in all (the
            // stretch between a corner and its copy's a few rounding steps along the same edge,
            // where two arcs leave it), which its readers leave out of a loop anyway.
            double length = 0.0;
            for (size_t i : chain)
                length += pieces[i].Length();
            if (length > std::max(10.0 * gTolerance, closeWithin))
                ++openChains;
            continue;
        }
        takeLoop(chain);
    }
    return loops;
}

// Gaps between the pieces of a loop longer than this many tolerances are bridged by a line (a
// compound keeps every member longer than the tolerance).
constexpr double kBridgedGap = 1.0;

// One segment of a loop's pieces, its seam moved to a corner so that pieces of one carrier on
// both sides of the seam become one piece, and every joint made exact. With `bridgeGaps` a gap
// longer than the tolerance between two pieces is closed by a short line instead of moving a
// line's end across it: a loop only a few tolerances wide (the strip between two edges that lie
// that far apart) would lose its width, and its area, to the moved ends. Without it, only gaps
// longer than the tolerance between two curved pieces are bridged. A positive `shortest` takes
// out the members of that length or less where that keeps the area (GeoChainWithoutShortMembers),
// for a caller whose tolerance is coarser than the one the loop was chained at; the area that
// takes away is booked in the report as slivers.
GeoSeg LoopSegment(std::vector<GeoSeg> pieces, bool bridgeGaps, double shortest, GeoBoolReport& report) {
    const size_t n = pieces.size();
    size_t seam = 0;
    for (size_t k = 0; k < n; ++k) {
        const GeoSeg& before = pieces[(k + n - 1) % n];
        if (!pieces[k].OnSameCurve(before) ||
            GeoVec3Dot(before.EndTangent(), pieces[k].StartTangent()) < 1.0 - 1e-9) {
            seam = k;
            break;
        }
    }
    std::rotate(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(seam), pieces.end());
    if (bridgeGaps) {
        std::vector<GeoSeg> bridged;
        bridged.reserve(n + 4);
        for (size_t k = 0; k < n; ++k) {
            // The seam's joint leads to the first piece, which has moved to the bridged list.
            GeoSeg& next = k + 1 < n ? pieces[k + 1] : bridged.empty() ? pieces[0] : bridged.front();
            const GeoVec3 from = pieces[k].EndPoint();
            const GeoVec3 to = next.StartPoint();
            // A compound keeps no member of the tolerance or less: a shorter gap is closed by
            // moving the end of the shorter line beside it, which sweeps the least area. A gap
            // between two curved pieces has no line to move and is bridged all the same.
            const double gap = GeoVec3Distance(from, to);
            const bool curvedBoth = !pieces[k].IsLine() && !next.IsLine();
            if (!(from == to) && gap <= kBridgedGap * gTolerance && next.IsLine() &&
                (!pieces[k].IsLine() || next.Length() < pieces[k].Length()))
                next = GeoSegMakeLine(from, next.EndPoint());
            bridged.push_back(std::move(pieces[k]));
            if (gap > kBridgedGap * gTolerance || (curvedBoth && !(from == to)))
                bridged.push_back(GeoSegMakeLine(from, to));
        }
        pieces = std::move(bridged);
    } else {
        // Two curved pieces cut where they cross at a shallow angle are cut at points found a
        // little apart on each, up to twice the tolerance: no line beside the gap can be moved
        // to close it, and a gap longer than the tolerance would leave the loop open (at the
        // seam) or broken. A short line bridges it. From the back, so that the insertions keep
        // the places of the pieces still to be looked at.
        for (size_t k = n; k-- > 0;) {
            const GeoSeg& next = pieces[(k + 1) % n];
            if (pieces[k].IsLine() || next.IsLine())
                continue;
            const GeoVec3 from = pieces[k].EndPoint();
            const GeoVec3 to = next.StartPoint();
            if (GeoVec3Distance(from, to) > gTolerance)
                pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(k + 1), GeoSegMakeLine(from, to));
        }
    }
    const size_t count = pieces.size();
    // Neighbouring pieces met within the chaining reach; lines are moved onto the exact joint:
    // a line's end onto the start of the next piece, and the start of a line that follows a
    // curved piece onto that piece's end (which no line end reaches), so that no joint keeps
    // a gap of more than the tolerance.
    for (size_t k = 0; k < count; ++k) {
        GeoSeg& piece = pieces[k];
        const GeoSeg& before = pieces[(k + count - 1) % count];
        if (piece.IsLine() && !before.IsLine() && count > 1 && !(before.EndPoint() == piece.StartPoint()))
            piece = GeoSegMakeLine(before.EndPoint(), piece.EndPoint());
    }
    for (size_t k = 0; k < count; ++k) {
        GeoSeg& piece = pieces[k];
        const GeoVec3 end = pieces[(k + 1) % count].StartPoint();
        if (piece.IsLine() && !(piece.EndPoint() == end))
            piece = GeoSegMakeLine(piece.StartPoint(), end);
    }
    if (shortest > 0.0) {
        const double removed = GeoChainWithoutShortMembers(pieces, shortest);
        if (removed > 0.0)
            report.AddSliver(removed);
    }
    return GeoSegMakeCompoundTaking(std::move(pieces));
}

// The loops of the closed chains, slivers left out: with `reportSlivers` the loops narrower
// than gTolerance on average, counted in the report (GeoLoopIsSliver); otherwise the loops of
// less than twice that mean width, silently. With `reportSlivers` a loop is kept with the area
// its chain encloses: gaps longer than the tolerance are bridged, and a loop whose joints would
// collapse its area is booked as a sliver of the chain's area.
void AddChainLoops(std::vector<std::vector<GeoSeg>>& chains, GeoWindingOffset& result, bool reportSlivers,
                   double sliverWidth) {
    // GeoLoopIsSliver at the width the caller judges slivers by.
    auto isSliver = [sliverWidth](double doubledArea, double length) {
        return std::fabs(doubledArea) < sliverWidth * length;
    };
    for (std::vector<GeoSeg>& chain : chains) {
        double length = 0.0;
        for (const GeoSeg& piece : chain)
            length += piece.Length();
        // Slivers between pieces that run back along each other enclose nothing.
        const double doubledArea = DoubledArea(chain);
        if (reportSlivers && isSliver(doubledArea, length)) {
            result.report.AddSliver(doubledArea);
            continue;
        }
        if (!reportSlivers && std::fabs(0.5 * doubledArea) <= gTolerance * length)
            continue;
        // A caller that chains at a finer tolerance than its own gets no member that its
        // tolerance leaves out where it can.
        GeoSeg loop = LoopSegment(std::move(chain), reportSlivers,
                                  reportSlivers && sliverWidth > gTolerance ? sliverWidth : 0.0, result.report);
        if (!loop.IsValid())
            continue;
        // Joints closed by moving line ends must not have swept the loop's area away: a loop
        // left without it is booked with the area of its chain.
        if (reportSlivers && isSliver(DoubledArea(loop.Explode()), loop.Length())) {
            result.report.AddSliver(doubledArea);
            continue;
        }
        result.loops.push_back(std::move(loop));
    }
}

// True when the pieces, none of them cut by another, follow each other end to start into one
// closed chain whose corners all lie apart: a simple closed curve, around which the winding is
// the loop's sense inside and 0 outside. Only short chains are checked (corner by corner).
bool IsSimpleChain(const std::vector<GeoSeg>& pieces) {
    constexpr size_t kCheckedPieces = 64;
    const size_t n = pieces.size();
    if (n == 0 || n > kCheckedPieces)
        return false;
    const double joint = 2.0 * gTolerance;
    for (size_t k = 0; k < n; ++k)
        if (GeoVec3Distance(pieces[k].EndPoint(), pieces[(k + 1) % n].StartPoint()) > joint)
            return false;
    for (size_t i = 0; i < n; ++i) {
        const GeoVec3 corner = pieces[i].StartPoint();
        for (size_t j = i + 1; j < n; ++j)
            if (GeoVec3Distance(corner, pieces[j].StartPoint()) <= joint)
                return false;
    }
    return true;
}

} // namespace

std::vector<GeoSeg> GeoOffsetClosedRawCurve(std::span<const GeoSeg> source, const GeoVec3& normal,
                                            int cornerMode, double distance) {
    // Lines and arcs of some length are the simple pieces themselves and are not copied.
    const bool simple = std::all_of(source.begin(), source.end(), [](const GeoSeg& piece) {
        return (piece.IsLine() || GeoIsArcPiece(piece)) && piece.Length() >= GeoFineTolerance();
    });
    std::vector<GeoSeg> converted;
    if (GeoCornerIsSharp(cornerMode))
        converted = SimplePieces(WithoutMitredArcs(source, normal, distance), normal, distance);
    else if (!simple)
        converted = SimplePieces(source, normal, distance);
    const std::span<const GeoSeg> pieces = GeoCornerIsSharp(cornerMode) || !simple ? converted : source;
    std::vector<GeoSeg> raw;
    std::vector<std::vector<GeoSeg>> fans;
    const size_t n = pieces.size();
    if (n == 0)
        return raw;
    raw.reserve(3 * n);
    const std::vector<bool> pastReversals = CornersPastReversal(pieces, normal);
    // Every piece's ends, end tangents and the ends' offset points, taken once: each corner
    // reads those of the pieces on both sides, and a line's parallel runs between its offset
    // points (a line's tangent is the same at both ends).
    struct PieceEnds {
        GeoVec3 start, end, startTangent, endTangent, offsetStart, offsetEnd;
    };
    std::vector<PieceEnds> pieceEnds(n);
    for (size_t i = 0; i < n; ++i) {
        PieceEnds& e = pieceEnds[i];
        e.start = pieces[i].StartPoint();
        e.end = pieces[i].EndPoint();
        e.startTangent = pieces[i].StartTangent();
        e.endTangent = pieces[i].EndTangent();
        e.offsetStart = OffsetPoint(e.start, e.startTangent, normal, distance);
        e.offsetEnd = OffsetPoint(e.end, e.endTangent, normal, distance);
    }
    // Where the last corner trimmed two line parallels at their crossing: the next parallel
    // starts there.
    std::optional<GeoVec3> trimmedStart;
    for (size_t i = 0; i < n; ++i) {
        const GeoSeg& piece = pieces[i];
        const GeoSeg& next = pieces[(i + 1) % n];
        const PieceEnds& ends = pieceEnds[i];
        const PieceEnds& nextEnds = pieceEnds[(i + 1) % n];
        // A line's parallel is the line between its ends moved across it (a curve of another
        // straight type may offset itself in its own way).
        const GeoKrv& curve = piece.Curve();
        const bool line = typeid(curve) == typeid(GeoGrd) && piece.t1 >= piece.t0;
        GeoSeg parallel = line ? GeoSeg() : PieceParallel(piece, normal, distance);
        if (line) {
            AddLine(raw, trimmedStart ? *trimmedStart : ends.offsetStart, ends.offsetEnd);
        } else if (trimmedStart && parallel.IsLine()) {
            parallel = GeoSegMakeLine(*trimmedStart, parallel.EndPoint());
        }
        trimmedStart.reset();
        if (!line && !parallel.IsValid() && GeoIsArcPiece(piece)) {
            // An arc offset through its centre: its raw offset is the parallel beyond the
            // centre together with the fan of normals from the arc through the centre to that
            // parallel, whose winding runs against the arc's. The fan is the two sectors about
            // the centre, of the arc and of its parallel, each run against the arc.
            parallel = ParallelBeyondCentre(piece, normal, distance);
            fans.push_back({});
            AddReversedSector(fans.back(), piece.Center(), piece);
            AddReversedSector(fans.back(), piece.Center(), parallel);
        }
        if (parallel.IsValid() && parallel.Length() >= GeoFineTolerance()) {
            if (parallel.IsLine())
                AddLine(raw, parallel.StartPoint(), parallel.EndPoint());
            else
                raw.push_back(std::move(parallel));
        }
        const GeoVec3& t1 = ends.endTangent;
        const GeoVec3& t2 = nextEnds.startTangent;
        const GeoVec3& corner = ends.end;
        const GeoVec3& p1 = ends.offsetEnd;
        const GeoVec3& p2 = nextEnds.offsetStart;
        const bool pastReversal = pastReversals[i];
        if (!pastReversal && i + 1 < n && piece.IsLine() && next.IsLine() && !raw.empty() &&
            raw.back().IsLine() && GeoVec3Equal(raw.back().EndPoint(), p1)) {
            if (const std::optional<GeoVec3> crossing =
                    ConcaveCrossing(raw.back(), p2, next.EndPoint() - next.StartPoint(), normal, distance)) {
                raw.back() = GeoSegMakeLine(raw.back().StartPoint(), *crossing);
                trimmedStart = crossing;
                continue;
            }
        }
        JoinCorner(raw, corner, t1, t2, p1, p2, normal, cornerMode, distance, piece.IsLine() && next.IsLine(),
                   pastReversal);
        if (pastReversal && (GeoOffsetCornerTurn(distance, t1, t2, normal) > 0.0)) {
            // A convex tip that turns past half a turn: its two pieces cross just before it,
            // and the small loop between the crossing and the tip runs the other way round, so
            // that its pieces are offset to the wrong side there. The bands of both pieces
            // from the crossing to the tip keep the whole tip at the distance.
            AddTipBands(fans, piece, next, normal, distance);
        }
    }
    // The last line may run straight on into the first one, through the loop's start.
    if (raw.size() > 2 && ContinuesLine(raw.back(), raw.back().EndPoint(), raw.front().EndPoint()) &&
        GeoVec3Equal(raw.back().EndPoint(), raw.front().StartPoint()) && raw.front().IsLine()) {
        raw.front() = GeoSegMakeLine(raw.back().StartPoint(), raw.front().EndPoint());
        raw.pop_back();
    }
    for (std::vector<GeoSeg>& fan : fans)
        raw.insert(raw.end(), std::make_move_iterator(fan.begin()), std::make_move_iterator(fan.end()));
    return raw;
}

GeoWindingOffset GeoOffsetLoopsByWinding(std::span<const std::vector<GeoSeg>> loops, const GeoVec3& normal,
                                         int cornerMode, double distance) {
    GeoWindingOffset result;
    if (std::fabs(distance) < GeoFineTolerance()) {
        // No offset: the loops themselves.
        for (const std::vector<GeoSeg>& loop : loops)
            if (!loop.empty())
                result.loops.push_back(GeoSegMakeCompound(loop));
        return result;
    }
    std::vector<GeoSeg> raw;
    for (const std::vector<GeoSeg>& loop : loops) {
        if (GeoAbortRequested()) {
            result.report.status = GeoBoolStatus::Aborted;
            return result;
        }
        std::vector<GeoSeg> curve = GeoOffsetClosedRawCurve(loop, normal, cornerMode, distance);
        // The first curve is taken whole: moving each piece would leave a new empty curve behind.
        if (raw.empty())
            raw = std::move(curve);
        else
            raw.insert(raw.end(), std::make_move_iterator(curve.begin()),
                       std::make_move_iterator(curve.end()));
    }
    return GeoLoopsOfWinding(std::move(raw), normal, 1);
}

GeoWindingOffset GeoLoopsOfWinding(std::vector<GeoSeg> raw, const GeoVec3& normal, int threshold,
                                   bool reportSlivers, double sliverWidth) {
    GeoWindingOffset result;
    bool aborted = false;
    const size_t rawCount = raw.size();
    std::vector<GeoPieceShape> shapes;
    std::vector<GeoWindingStep> steps;
    std::vector<GeoSeg> pieces = GeoCutAtCrossings(std::move(raw), aborted, nullptr, &shapes, &steps);
    if (aborted) {
        result.report.status = GeoBoolStatus::Aborted;
        return result;
    }

    // Winding about the normal: about +Z, negated when the normal points down.
    const double up = normal.z >= 0.0 ? 1.0 : -1.0;
    // A raw curve that nothing cut and that is one simple loop (a convex outline grown, or
    // shrunk a little) winds once around its inside when it runs about the normal, and is then
    // its own boundary; running the other way it winds -1 and bounds nothing. No rays needed.
    if (threshold == 1 && pieces.size() == rawCount && IsSimpleChain(pieces)) {
        if (up * DoubledArea(pieces) > 0.0) {
            std::vector<std::vector<GeoSeg>> chains(1);
            chains.front() = std::move(pieces);
            AddChainLoops(chains, result, reportSlivers, sliverWidth > 0.0 ? sliverWidth : gTolerance);
        }
        return result;
    }
    // A ray from the middle of every piece whose winding does not follow from the piece before,
    // in the frame whose ray runs more nearly across the piece.
    const double rayAngles[2] = {kRayAngle, kRayAngle + 0.5 * kPi};
    const GeoVec3 rayDirections[2] = {{std::cos(rayAngles[0]), std::sin(rayAngles[0]), 0.0},
                                      {std::cos(rayAngles[1]), std::sin(rayAngles[1]), 0.0}};
    struct Ray {
        GeoVec3 middle;
        GeoVec3 tangent;
        int frame;
    };
    auto rayOf = [&](size_t i) {
        const GeoSeg& piece = pieces[i];
        const GeoPieceShape& shape = shapes[i];
        const double middle = 0.5 * (piece.t0 + piece.t1);
        // A line's middle and direction from its ends (its curve's tangent is the segment's
        // direction unless the segment runs against its curve).
        const bool line = shape.line && piece.t1 >= piece.t0;
        const GeoVec3 m = line ? GeoVec3Midpoint(shape.start, shape.end) : piece.PointAt(middle);
        const GeoVec3 t = line ? shape.along : piece.TangentAt(middle);
        return Ray{
            m, t,
            std::fabs(GeoVec3Dot(t, rayDirections[0])) <= std::fabs(GeoVec3Dot(t, rayDirections[1])) ? 0 : 1};
    };
    // The rays are known before the frames are made, so that a frame takes in only the pieces
    // that reach across one of its rays. A piece whose winding was to follow from one that
    // turned out to have others along it casts a ray nobody foresaw: the full frames answer it.
    // The foreseen rays, in the order of their pieces.
    std::vector<Ray> rays;
    std::vector<double> rayHeights[2];
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!steps[i].follows) {
            const Ray& ray = rays.emplace_back(rayOf(i));
            const GeoVec3& d = rayDirections[ray.frame];
            rayHeights[ray.frame].push_back(-ray.middle.x * d.y + ray.middle.y * d.x);
        }
    size_t nextRay = 0;
    std::optional<RayFrame> frames[2];
    std::optional<RayFrame> fullFrames[2];
    auto frame = [&](int k, bool foreseen) -> const RayFrame& {
        std::optional<RayFrame>& made = foreseen ? frames[k] : fullFrames[k];
        if (!made) {
            std::sort(rayHeights[k].begin(), rayHeights[k].end());
            made.emplace(rayAngles[k], pieces, shapes,
                         foreseen ? std::span<const double>(rayHeights[k]) : std::span<const double>());
        }
        return *made;
    };
    const double near = GeoFineTolerance();
    // Pieces are cut where they come within the tolerance of each other: pieces whose ends
    // lie that close have the same ends.
    const double sameEnds = gTolerance;
    std::vector<std::pair<size_t, int>> touching;
    std::vector<RayFrame::NearCrossing> close;
    // What becomes of each piece, decided before any piece moves (a frame may still be made
    // from them): left out, kept, or kept reversed.
    enum class Side : uint8_t { Out, Kept, Reversed };
    std::vector<Side> sides(pieces.size(), Side::Out);
    // The winding about +Z left of the previous piece, known when no other piece runs along it.
    int previousLeft = 0;
    bool previousKnown = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i % 256 == 0 && GeoAbortRequested()) {
            result.report.status = GeoBoolStatus::Aborted;
            return result;
        }
        int left = 0;
        int right = 0;
        bool alone = true;
        if (steps[i].follows && previousKnown) {
            // A lone piece has one winding more on its left than on its right.
            left = previousLeft + steps[i].change;
            right = left - 1;
        } else {
            const bool foreseen = !steps[i].follows;
            const Ray ray = foreseen ? rays[nextRay++] : rayOf(i);
            const GeoVec3& t = ray.tangent;
            const RayFrame& frameOfRay = frame(ray.frame, foreseen);
            int winding = frameOfRay.Winding(ray.middle, sameEnds, close);
            // The pieces that run along this one: the cut made every overlap into pieces with
            // the same ends, so these are the pieces with this one's ends whose middle and this
            // one's each lie within `near` of the other. Judged by both middles, whichever ray
            // meets them, both rays decide alike: where a line and an arc touch over a few
            // microns, the ray from the one may pass the other within the rounding and the ray
            // from the other not. Either piece then stands for both, or neither does. Any other
            // piece the ray meets is counted by its side, however near: at a sharp spike the
            // piece after a short one passes its middle within the rounding, and runs along
            // it no more than any piece crossing there.
            touching.clear();
            for (const RayFrame::NearCrossing& crossing : close) {
                const size_t j = crossing.piece;
                bool along = j == i;
                if (j != i) {
                    const GeoPieceShape& a = shapes[i];
                    const GeoPieceShape& b = shapes[j];
                    const bool sameEndsAs =
                        (GeoVec3Distance(a.start, b.start) <= sameEnds && GeoVec3Distance(a.end, b.end) <= sameEnds) ||
                        (GeoVec3Distance(a.start, b.end) <= sameEnds && GeoVec3Distance(a.end, b.start) <= sameEnds);
                    if (sameEndsAs)
                        along = pieces[j].DistanceTo(ray.middle) <= near &&
                                pieces[i].DistanceTo(rayOf(j).middle) <= near;
                }
                if (!along)
                    continue;
                touching.emplace_back(j, crossing.direction);
                if (crossing.counted)
                    winding -= crossing.direction;
            }
            // Pieces through the same point: an equal piece earlier in the list stands for all
            // of them; the jump of the winding across them is the sum of their directions.
            const GeoVec3 dir = frameOfRay.Direction();
            const GeoVec3 across{-dir.y, dir.x, 0.0};
            const int own = GeoVec3Dot(t, across) > 0.0 ? 1 : -1;
            int jump = own;
            bool represented = false;
            for (const auto& [other, direction] : touching) {
                if (other < i)
                    represented = true;
                if (other != i) {
                    jump += direction;
                    alone = false;
                }
            }
            previousKnown = false;
            if (represented)
                continue;
            // Just beside the piece, the ray from the side it runs away from crosses the stack
            // of pieces here and the ray from the other side does not.
            const double alongRay = GeoVec3Dot(GeoVec3{-t.y, t.x, 0.0}, dir); // > 0: ray runs to the left
            left = alongRay > 0.0 ? winding : winding + jump;
            right = alongRay > 0.0 ? winding + jump : winding;
        }
        previousLeft = left;
        previousKnown = alone;
        // About the normal: left of a piece about -Z is its right about +Z, windings negate.
        const int inside = up > 0.0 ? left : -right;
        const int outside = up > 0.0 ? right : -left;
        if (inside >= threshold && outside < threshold)
            sides[i] = Side::Kept;
        else if (outside >= threshold && inside < threshold)
            sides[i] = Side::Reversed;
    }
    // The boundary pieces are gathered at the front of `pieces`, in their order. They trade
    // places with the pieces they pass (a move would leave a new empty curve behind for each).
    // Their ends go along: a piece kept as it runs ends where its shape says.
    size_t kept = 0;
    std::vector<std::pair<GeoVec3, GeoVec3>> keptEnds;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (sides[i] == Side::Out)
            continue;
        GeoSeg& piece = pieces[i];
        if (sides[i] == Side::Reversed) {
            piece.Reverse();
            keptEnds.emplace_back(piece.StartPoint(), piece.EndPoint());
        } else {
            keptEnds.emplace_back(shapes[i].start, shapes[i].end);
        }
        GeoSeg& slot = pieces[kept++];
        if (&slot == &piece)
            continue;
        std::swap(slot.t0, piece.t0);
        std::swap(slot.t1, piece.t1);
        std::swap(slot.curve, piece.curve);
    }
    pieces.resize(kept);

    std::vector<std::vector<GeoSeg>> chains = ChainLoops(std::move(pieces), normal, result.report.openChains,
                                                         keptEnds, reportSlivers ? sliverWidth : 0.0);
    AddChainLoops(chains, result, reportSlivers, sliverWidth > 0.0 ? sliverWidth : gTolerance);
    return result;
}

std::vector<GeoSeg> GeoOffsetKeepDistanceFromChain(const GeoSeg& offset, std::span<const GeoSeg> chain,
                                                   double distance) {
    const double reach = std::fabs(distance);
    std::vector<GeoSeg> runs;
    if (!offset.IsValid() || chain.empty() || reach < GeoFineTolerance()) {
        if (offset.IsValid())
            runs.push_back(offset);
        return runs;
    }
    // The band around the chain: the chain there and back, grown by the distance.
    std::vector<std::vector<GeoSeg>> thereAndBack(1);
    std::vector<GeoSeg>& loop = thereAndBack.front();
    loop.assign(chain.begin(), chain.end());
    for (auto piece = chain.rbegin(); piece != chain.rend(); ++piece)
        loop.push_back(GeoSegReversed(*piece));
    const GeoWindingOffset band = GeoOffsetLoopsByWinding(thereAndBack, gUnitZ, 0, -reach);

    std::vector<GeoSeg> cutters;
    for (const GeoSeg& bandLoop : band.loops)
        for (GeoSeg& piece : bandLoop.Explode())
            cutters.push_back(std::move(piece));
    std::vector<GeoSeg> parts = offset.Explode();
    std::vector<GeoSeg> all = parts;
    all.insert(all.end(), cutters.begin(), cutters.end());
    bool aborted = false;
    // Cut the curve's own pieces at the band boundary (and at each other, which does no harm).
    std::vector<size_t> origin;
    const std::vector<GeoSeg> cut = GeoCutAtCrossings(std::move(all), aborted, &origin);
    auto nearest = [&](const GeoVec3& p) {
        double best = gInfinite;
        for (const GeoSeg& piece : chain)
            best = std::min(best, piece.DistanceTo(p));
        return best;
    };
    std::vector<GeoSeg> run;
    auto flush = [&] {
        if (!run.empty())
            runs.push_back(run.size() == 1 ? run.front() : GeoSegMakeCompound(run));
        run.clear();
    };
    bool whole = true;
    for (size_t k = 0; k < cut.size() && origin[k] < parts.size(); ++k) {
        const GeoSeg& piece = cut[k];
        const GeoVec3 middle = piece.PointAt(0.5 * (piece.t0 + piece.t1));
        if (nearest(middle) < reach - 10.0 * gTolerance) {
            whole = false;
            flush();
            continue;
        }
        if (!run.empty() && !GeoVec3Equal(run.back().EndPoint(), piece.StartPoint()))
            flush();
        run.push_back(piece);
    }
    flush();
    if (whole && runs.size() == 1) {
        runs.front() = offset;
    }
    return runs;
}

const GeoVrb* GeoLoopWholeCompound(const GeoSeg& loop) {
    const GeoVrb* compound = GeoSegCompoundCurve(loop);
    if (!compound || compound->IsEmpty())
        return nullptr;
    const double fine = GeoFineTolerance();
    const double s = compound->parameterShift;
    if (std::fabs(loop.t0 + s) > fine || std::fabs(loop.t1 + s - compound->TotalLength()) > fine)
        return nullptr;
    for (int i = 0; i < compound->pieceCount; ++i)
        if (compound->pieces[static_cast<size_t>(i)]->TypeCode() == CURVE_COMPOUND)
            return nullptr;
    return compound;
}

namespace {

// The members of a loop as its compound stores them, each over its own parameter from 0, also
// those of gTolerance or less that taking the loop apart leaves out. A loop over part of its
// compound, or holding nested compounds, is taken apart instead.
std::vector<GeoSeg> StoredMembers(const GeoSeg& loop) {
    const GeoVrb* compound = GeoLoopWholeCompound(loop);
    if (!compound)
        return GeoSegCompoundCurve(loop) ? loop.Explode() : std::vector<GeoSeg>{loop};
    const double fine = GeoFineTolerance();
    std::vector<GeoSeg> members;
    members.reserve(static_cast<size_t>(compound->pieceCount));
    for (int i = 0; i < compound->pieceCount; ++i) {
        const double length = compound->PieceEnd(i) - compound->PieceStart(i);
        if (length > fine)
            members.emplace_back(0.0, length, *compound->pieces[static_cast<size_t>(i)]);
    }
    return members;
}

// True when taking the loop apart gives the members its compound stores, all of them: none of
// gTolerance or less, none nested, the loop over the whole compound. Its joints between members
// are then the ones the offset chained it by, each within the tolerance it ran at.
bool ReadsAsStored(const GeoSeg& loop) {
    const GeoVrb* compound = GeoLoopWholeCompound(loop);
    if (!compound)
        return false;
    for (int i = 0; i < compound->pieceCount; ++i)
        if (!(compound->PieceEnd(i) - compound->PieceStart(i) > gTolerance))
            return false;
    return true;
}

} // namespace

void GeoOffsetMendLoops(std::vector<GeoSeg>& loops, GeoBoolReport& report) {
    size_t kept = 0;
    for (size_t k = 0; k < loops.size(); ++k) {
        GeoSeg& loop = loops[k];
        // Only a loop that taking apart changes needs its whole chain checked, as the booleans
        // check theirs; any other must close. Empty slots stay.
        const bool chains = ReadsAsStored(loop) ? loop.IsClosed() : GeoSegLoopChains(loop);
        if (!chains && loop.IsValid()) {
            std::vector<GeoSeg> members = StoredMembers(loop);
            const double removed = GeoChainWithoutShortMembers(members, gTolerance);
            GeoSeg mended = GeoSegMakeCompoundTaking(std::move(members));
            if (!mended.IsValid() || !GeoSegLoopChains(mended)) {
                ++report.openChains;
                continue;
            }
            if (removed > 0.0)
                report.AddSliver(removed);
            loop = std::move(mended);
        }
        if (kept != k)
            loops[kept] = std::move(loop);
        ++kept;
    }
    loops.resize(kept);
}

GeoBoolResult GeoBerBooleanByWinding(const GeoBer& a, const GeoBer& b, BoolMode mode) {
    // Cut, wound and chained at a much finer tolerance than the caller's: edges that lie apart
    // by more than that are distinct edges, so that a strip between them keeps its width where
    // it narrows below the tolerance, and its loop is kept whole or dropped whole as a sliver,
    // by its width on average at the caller's tolerance. The operands' loops are closed within
    // the caller's tolerance only: their gaps are bridged by short lines first, so that every
    // loop is a closed curve at the finer tolerance too.
    const double sliverWidth = gTolerance;
    const double cutTolerance = GeoBooleanCutTolerance();
    std::vector<GeoSeg> pieces;
    for (const GeoBer* operand : {&a, &b}) {
        for (const GeoSeg& loop : operand->segments) {
            if (!loop.IsValid() || !loop.IsClosed())
                continue;
            const size_t first = pieces.size();
            for (GeoSeg& piece : loop.Explode())
                if (piece.Length() >= GeoFineTolerance())
                    pieces.push_back(std::move(piece));
            const size_t count = pieces.size() - first;
            for (size_t k = 0; k < count && count > 0; ++k) {
                const GeoVec3 end = pieces[first + k].EndPoint();
                const GeoVec3 next = pieces[first + (k + 1) % count].StartPoint();
                if (GeoVec3Distance(end, next) > 0.5 * cutTolerance)
                    pieces.push_back(GeoSegMakeLine(end, next));
            }
        }
    }
    GeoWindingOffset loops;
    {
        const GeoToleranceScope fine(cutTolerance);
        loops = GeoLoopsOfWinding(std::move(pieces), gUnitZ, mode == BOOL_INTERSECTION ? 2 : 1, true,
                                  sliverWidth);
    }
    GeoBoolResult result;
    result.region = GeoBer(gUnitZ);
    result.report = loops.report;
    // Checked at the caller's tolerance, the one its readers take the loops apart and join their
    // pieces at: a loop whose pieces do not follow each other there is open, and left out.
    for (GeoSeg& loop : loops.loops) {
        if (GeoSegLoopChains(loop))
            result.region.segments.push_back(std::move(loop));
        else
            ++result.report.openChains;
    }
    return result;
}
