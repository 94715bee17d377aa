// Approximation of segments by lines and arcs: biarc fitting with recursive halving, the
// straight-line flattening used for non-planar curves and as the last resort, and the
// self-crossing check of a contour.
#include "kernel/GeoSegApproximate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "kernel/GeoEll.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoHlx.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

GeoSeg gSelfCrossSegment;
GeoVec3 gSelfCrossPoints[kSelfCrossMaxPoints];

namespace {

// Halvings after which a piece is no longer fitted by biarcs but flattened.
constexpr int kMaxFitDepth = 15;
// Point budget of the flattening of a whole non-planar curve.
constexpr int kNonPlanarLinePoints = kCurveSampleCapacity;
// Point budget of the flattening of a piece left unfitted at the depth limit: such a piece is
// at most 1/65536 of the curve, so a small budget still keeps its chords within tolerance.
constexpr int kDepthLimitLinePoints = 1024;

void AppendPieces(std::vector<GeoSeg>& out, std::vector<GeoSeg>&& pieces) {
    out.insert(out.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
}

bool NearSegment(const GeoSeg& segment, const GeoVec3& point, double limit) {
    return segment.DistanceTo(point) <= limit;
}

// ---- Two-way check of a fit ------------------------------------------------------------------
//
// A fit stands for its curve only when each lies near the other everywhere: a curve that runs
// out beyond its end (control points past the end of a Bezier) or round a tip that the fit cuts
// off is as wrong as a fit that bulges away from its curve. Test points on the fit see only the
// second fault. The check below bounds the distance both ways over the whole piece.
//
// The curve is cut into parameter intervals. On an interval from A to B the points at its thirds
// give the control points C1, C2 of the cubic through A, the thirds and B; the curve (exactly
// when it is a cubic or quadratic polynomial, to fourth order otherwise) lies in the hull of A,
// C1, C2, B, so within dev = the larger distance of C1 and C2 from the chord AB of that chord,
// and every chord point lies within dev of the curve (the curve's shadow on the chord's line
// covers the chord). The fit between the feet A', B' of A and B (their nearest fit points) lies
// within its sagitta of the chord A'B', and the chords AB and A'B' lie within the larger end
// distance of each other. So over the interval the curve and the fit are within
// max(|AA'|, |BB'|) + dev + sagitta of each other both ways. As the intervals cover the curve
// and their feet cover the fit from its start to its end, that bound over all intervals holds
// for the whole piece. An interval whose bound is too large is cut in three, at its thirds.

// A line or arc of a fit, ready for nearest-point queries.
struct FitPiece {
    bool arc = false;
    GeoVec3 start;
    GeoVec3 end;
    double length = 0.0;
    double curvature = 0.0;
    GeoVec3 direction;    // line: unit direction
    GeoVec3 centre;       // arc
    GeoVec3 xAxis, yAxis; // arc: towards the start, and the direction of travel there
    double radius = 0.0;
    double sweep = 0.0;   // arc: the angle it turns through
};

FitPiece MakeFitPiece(const GeoSeg& piece) {
    FitPiece out;
    out.start = piece.StartPoint();
    out.end = piece.EndPoint();
    out.length = piece.Length();
    if (!piece.IsCircle()) {
        out.direction = out.length > 0.0 ? (out.end - out.start) * (1.0 / out.length) : GeoVec3{};
        return out;
    }
    const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
    out.arc = true;
    out.centre = circle.center;
    out.radius = circle.radius;
    out.curvature = 1.0 / circle.radius;
    out.sweep = out.length / circle.radius;
    out.xAxis = GeoVec3Normalized(out.start - out.centre);
    out.yAxis = GeoVec3Normalized(GeoVec3Cross(circle.normal, out.xAxis));
    if (GeoVec3Dot(piece.TangentAt(piece.t0), out.yAxis) < 0.0)
        out.yAxis = -out.yAxis;
    return out;
}

// The distance of the point from the piece and the arc length from the piece's start to its
// foot.
struct FitFoot {
    double distance = 0.0;
    double along = 0.0;
};

FitFoot FootOnPiece(const FitPiece& piece, const GeoVec3& point) {
    if (!piece.arc) {
        const double along = std::clamp(GeoVec3Dot(point - piece.start, piece.direction), 0.0, piece.length);
        return {GeoVec3Distance(point, piece.start + piece.direction * along), along};
    }
    const GeoVec3 v = point - piece.centre;
    const double px = GeoVec3Dot(v, piece.xAxis);
    const double py = GeoVec3Dot(v, piece.yAxis);
    double angle = std::atan2(py, px);
    if (angle < 0.0)
        angle += 2.0 * std::numbers::pi;
    if (angle <= piece.sweep) {
        const double inPlane = std::hypot(px, py);
        const double across = GeoVec3Length(v - piece.xAxis * px - piece.yAxis * py);
        return {std::hypot(inPlane - piece.radius, across), piece.radius * angle};
    }
    const double toStart = GeoVec3Distance(point, piece.start);
    const double toEnd = GeoVec3Distance(point, piece.end);
    return toStart <= toEnd ? FitFoot{toStart, 0.0} : FitFoot{toEnd, piece.length};
}

// The fit as a chain, with the arc length at which each piece starts.
struct FitChain {
    FitPiece pieces[2];
    double offsets[2] = {0.0, 0.0};
    int count = 0;

    FitFoot Foot(const GeoVec3& point) const {
        FitFoot best{std::numeric_limits<double>::infinity(), 0.0};
        for (int i = 0; i < count; ++i) {
            FitFoot foot = FootOnPiece(pieces[i], point);
            foot.along += offsets[i];
            if (foot.distance < best.distance)
                best = foot;
        }
        return best;
    }
    // The largest curvature of the chain between two arc lengths.
    double CurvatureBetween(double from, double to) const {
        double curvature = 0.0;
        for (int i = 0; i < count; ++i) {
            if (from <= offsets[i] + pieces[i].length && to >= offsets[i])
                curvature = std::max(curvature, pieces[i].curvature);
        }
        return curvature;
    }
};

struct CurveSample {
    double t = 0.0;
    GeoVec3 point;
    FitFoot foot;
};

double DistanceToChord(const GeoVec3& point, const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 chord = b - a;
    const double squared = GeoVec3Dot(chord, chord);
    if (squared <= 0.0)
        return GeoVec3Distance(point, a);
    const double s = std::clamp(GeoVec3Dot(point - a, chord) / squared, 0.0, 1.0);
    return GeoVec3Distance(point, a + chord * s);
}

// Bounds the two-way distance over the curve's interval from `a` to `b` as above, cutting the
// interval into thirds while the bound exceeds the tolerance. False as soon as a sample lies
// further than `sampleLimit` from the fit, or when the cuts would go beyond the evaluations left:
// a fit the check cannot confirm is taken as not fitting (the caller halves the piece).
class TwoWayCheck {
public:
    TwoWayCheck(const GeoSeg& segment, const FitChain& chain, double tolerance, double sampleLimit)
        : segment_(segment), chain_(chain), tolerance_(tolerance), sampleLimit_(sampleLimit) {}

    bool Sample(double t, CurveSample& sample) {
        if (--evaluationsLeft_ < 0)
            return false;
        sample.t = t;
        sample.point = segment_.PointAt(t);
        sample.foot = chain_.Foot(sample.point);
        return sample.foot.distance <= sampleLimit_;
    }

    bool Interval(const CurveSample& a, const CurveSample& b) {
        const double step = (b.t - a.t) / 3.0;
        CurveSample first;
        CurveSample second;
        if (!Sample(a.t + step, first) || !Sample(a.t + 2.0 * step, second))
            return false;
        // The control points of the cubic through the four samples.
        const GeoVec3 u = first.point * 27.0 - a.point * 8.0 - b.point;
        const GeoVec3 v = second.point * 27.0 - a.point - b.point * 8.0;
        const GeoVec3 c1 = (u * 2.0 - v) * (1.0 / 18.0);
        const GeoVec3 c2 = (v * 2.0 - u) * (1.0 / 18.0);
        const double deviation =
            std::max(DistanceToChord(c1, a.point, b.point), DistanceToChord(c2, a.point, b.point));
        const double from = std::min(a.foot.along, b.foot.along);
        const double to = std::max(a.foot.along, b.foot.along);
        const double curvature = chain_.CurvatureBetween(from, to);
        const double span = to - from;
        // The sagitta bound holds while the fit turns by less than a radian between the feet.
        const bool flat = curvature * span <= 1.0;
        const double sagitta = curvature * span * span / 8.0;
        if (flat && std::max(a.foot.distance, b.foot.distance) + deviation + sagitta <= tolerance_)
            return true;
        return Interval(a, first) && Interval(first, second) && Interval(second, b);
    }

private:
    const GeoSeg& segment_;
    const FitChain& chain_;
    double tolerance_;
    double sampleLimit_;
    // Enough for a fit that follows its curve; one that needs more is not confirmed.
    int evaluationsLeft_ = 240;
};

bool NearEachOther(const GeoSeg& segment, const std::vector<GeoSeg>& fit, double tolerance) {
    FitChain chain;
    for (const GeoSeg& piece : fit) {
        chain.pieces[chain.count] = MakeFitPiece(piece);
        chain.offsets[chain.count] = chain.count == 0 ? 0.0 : chain.offsets[0] + chain.pieces[0].length;
        ++chain.count;
    }
    TwoWayCheck check(segment, chain, tolerance, tolerance);
    CurveSample start;
    CurveSample end;
    return check.Sample(segment.t0, start) && check.Sample(segment.t1, end) && check.Interval(start, end);
}

// The acceptance test of a fitted biarc. First the quick test: for two pieces the thirds of each
// piece and the joint, for a single piece (a line or one arc) its middle, within half the
// tolerance of the segment (the ends need none, being the segment's own end points). A fit that
// passes is then checked both ways over the whole piece (NearEachOther).
bool BiarcFits(const GeoSeg& segment, const std::vector<GeoSeg>& biarc, double tolerance) {
    const double limit = 0.5 * tolerance;
    if (biarc.size() == 1)
        return NearSegment(segment, biarc[0].MidPoint(), limit) && NearEachOther(segment, biarc, tolerance);
    const GeoSeg& a = biarc[0];
    const GeoSeg& b = biarc[1];
    const GeoVec3 tests[5] = {
        a.PointAt((2.0 * a.t0 + a.t1) / 3.0), a.PointAt((a.t0 + 2.0 * a.t1) / 3.0), a.EndPoint(),
        b.PointAt((2.0 * b.t0 + b.t1) / 3.0), b.PointAt((b.t0 + 2.0 * b.t1) / 3.0),
    };
    return std::all_of(std::begin(tests), std::end(tests),
                       [&](const GeoVec3& p) { return NearSegment(segment, p, limit); }) &&
           NearEachOther(segment, biarc, tolerance);
}

// The two arcs of a biarc through the joint J: the first leaves p0 along d0 and ends at J,
// the second is built backwards from p1 against d1 to J and then reversed, so that it arrives
// at p1 along d1. Each is replaced by its chord when it hardly turns.
std::vector<GeoSeg> ArcsThroughJoint(const GeoVec3& p0, const GeoVec3& d0, const GeoVec3& joint,
                                     const GeoVec3& p1, const GeoVec3& d1) {
    std::vector<GeoSeg> out;
    out.push_back(GeoSegMakeArcStartDirEnd(p0, d0, joint));
    GeoSeg second = GeoSegMakeArcStartDirEnd(p1, -d1, joint);
    second.Reverse();
    out.push_back(std::move(second));
    GeoSegLineIfFlat(out[0], p0, joint);
    GeoSegLineIfFlat(out[1], joint, p1);
    return out;
}

std::vector<GeoSeg> SingleLine(const GeoVec3& p, const GeoVec3& q) {
    std::vector<GeoSeg> out;
    out.push_back(GeoSegMakeLine(p, q));
    return out;
}

// One approximation: the tolerance and the compound mode it was asked for, and the work it may
// spend on free-form pieces (biarc trials and the lines of flattened pieces; lines and arcs
// that are only copied cost nothing). Once the work exceeds the budget the fit gives up.
struct FitRun {
    double tolerance;
    bool splitCompounds;
    size_t budget;
    size_t work = 0;

    bool Exhausted() const { return work > budget; }
    void Spend(size_t amount) { work += amount; }
};

void FitInto(FitRun& run, GeoSeg& segment, int depth, std::vector<GeoSeg>& out);

void AppendLines(FitRun& run, std::vector<GeoSeg>& out, std::vector<GeoSeg>&& lines) {
    run.Spend(lines.size());
    AppendPieces(out, std::move(lines));
}

// Halves the segment at its middle parameter and fits both halves one level deeper. The halves
// are the segment itself with its interval narrowed, so that the curve (a spline of hundreds of
// points, say) is never copied; the segment gets its interval back before the call returns. A
// piece too short to be split (its middle within gTolerance of its ends) is fitted whole one
// level deeper, so the depth limit ends the recursion.
void FitHalves(FitRun& run, GeoSeg& segment, int depth, std::vector<GeoSeg>& out) {
    const double t0 = segment.t0;
    const double t1 = segment.t1;
    const double middle = 0.5 * (t0 + t1);
    if (!(t0 + gTolerance < middle && middle < t1 - gTolerance)) {
        FitInto(run, segment, depth + 1, out);
        return;
    }
    segment.t1 = middle;
    FitInto(run, segment, depth + 1, out);
    segment.t0 = middle;
    segment.t1 = t1;
    if (!run.Exhausted())
        FitInto(run, segment, depth + 1, out);
    segment.t0 = t0;
}

// Fits the segment into `out`. The segment may be narrowed while its pieces are fitted, and is
// as it was on return.
void FitInto(FitRun& run, GeoSeg& segment, int depth, std::vector<GeoSeg>& out) {
    // An empty segment (or a curve that cannot be evaluated) has nothing to approximate.
    if (run.Exhausted() || !segment.Curve().IsValid())
        return;
    if (!segment.IsPlanar()) {
        AppendLines(run, out, GeoSegFitLines(segment, kNonPlanarLinePoints, run.tolerance));
        return;
    }
    const int type = segment.CurveType();
    if (type == CURVE_STRAIGHT || type == CURVE_CIRCLE) {
        out.push_back(segment);
        return;
    }
    if (depth > kMaxFitDepth) {
        // Neither a biarc nor sixteen halvings fitted this piece (a kink, a cusp, noise). Passing
        // it on would leave a free-form piece in a result that must hold lines and arcs only.
        AppendLines(run, out, GeoSegFitLines(segment, kDepthLimitLinePoints, run.tolerance));
        return;
    }
    if (type == CURVE_COMPOUND && run.splitCompounds) {
        for (GeoSeg& piece : segment.ExplodeOneLevel())
            FitInto(run, piece, depth + 1, out);
        return;
    }
    // Between the ends of a segment that covers half a closed curve or more the end tangents
    // say little about the shape (a whole loop has the same start and end), so it is halved
    // before a biarc is tried; so is a segment long enough to halve whose ends meet (a Bezier
    // that starts and ends at one point), whose chord of no length gives no biarc.
    const GeoKrv& curve = segment.Curve();
    const double middle = 0.5 * (segment.t0 + segment.t1);
    const bool loop = segment.t0 + gTolerance < middle && middle < segment.t1 - gTolerance &&
                      GeoVec3Equal(segment.StartPoint(), segment.EndPoint());
    if ((curve.IsClosed() && segment.t1 - segment.t0 >= 0.5 * curve.Period()) || loop) {
        FitHalves(run, segment, depth, out);
        return;
    }
    run.Spend(1);
    std::vector<GeoSeg> biarc = GeoSegFitBiarc(segment);
    if (biarc.empty()) {
        // Only a non-planar curve has no biarc, and those were flattened above; kept as a guard
        // so that no piece can vanish from the result.
        AppendLines(run, out, GeoSegFitLines(segment, kDepthLimitLinePoints, run.tolerance));
        return;
    }
    if (BiarcFits(segment, biarc, run.tolerance)) {
        AppendPieces(out, std::move(biarc));
        return;
    }
    FitHalves(run, segment, depth, out);
}

// A circle or a line fills its room only when the room cut its steps; the adaptive flattenings
// of other curves give each start interval a share of the room, so one interval may run out
// while the room is far from full.
// Appends the flattening of one simple piece to `out`, its first point left out when `joined`
// (the previous piece ended there). The piece is sampled into room at the end of `out` that
// doubles until the count proves that no start interval spent its share of the room (the
// kernel's flattening stops refining an interval there). False, with `out` as it was, when the
// piece would take the points beyond `limit`.
bool AppendSimplePiece(const GeoSeg& piece, int nStart, double chordTolerance, bool joined, size_t limit,
                       std::vector<GeoVec3>& out) {
    const bool exactCount = piece.IsLine() || piece.IsCircle();
    const size_t intervals = static_cast<size_t>(std::max(nStart, 5));
    const size_t base = out.size();
    size_t room = static_cast<size_t>(std::max(64, 2 * std::max(nStart, 1)));
    for (;;) {
        // Room beyond what the limit could prove is never taken.
        if (base > limit || room / intervals > limit - base || room > static_cast<size_t>(INT32_MAX)) {
            out.resize(base);
            return false;
        }
        out.resize(base + room);
        const int count = piece.Polygonize(nStart, static_cast<int>(room), out.data() + base, chordTolerance);
        const size_t written = static_cast<size_t>(std::max(count, 0));
        const bool roomy = exactCount ? written < room : written * intervals < room;
        if (roomy || count <= 0) {
            const size_t skip = joined && written > 0 ? 1 : 0;
            if (written - skip > limit - base) {
                out.resize(base);
                return false;
            }
            std::copy(out.begin() + static_cast<std::ptrdiff_t>(base + skip),
                      out.begin() + static_cast<std::ptrdiff_t>(base + written),
                      out.begin() + static_cast<std::ptrdiff_t>(base));
            out.resize(base + written - skip);
            return true;
        }
        room *= 2;
    }
}

} // namespace

// ---- Fitting -------------------------------------------------------------------------------

GeoSeg GeoSegApproximateArcs(const GeoSeg& segment, double tolerance) {
    const double working = std::fabs(std::max(gTolerance, tolerance));
    const std::vector<GeoSeg> pieces = GeoSegFitArcs(segment, working, true, 0);
    return GeoSegMakeCompound(pieces);
}

std::vector<GeoSeg> GeoSegFitArcs(const GeoSeg& segment, double tolerance, bool splitCompounds, int depth) {
    std::vector<GeoSeg> out;
    FitRun run{tolerance, splitCompounds, std::numeric_limits<size_t>::max()};
    GeoSeg working(segment);
    FitInto(run, working, depth, out);
    return out;
}

double GeoToleranceFloor(double extent) {
    // The relative resolution of coordinates after the squares and roots of a biarc fit.
    constexpr double kRelativeResolution = 1e-9;
    const double byExtent = std::isfinite(extent) ? std::fabs(extent) * kRelativeResolution : 0.0;
    return std::max(gTolerance, byExtent);
}

GeoArcFit GeoSegFitArcsWithinBudget(const GeoSeg& segment, double tolerance, bool splitCompounds,
                                    size_t budget) {
    // Each trial that runs out costs the whole budget: a step of 4 keeps the trials few and the
    // result within 4 times the finest tolerance that fits.
    constexpr double kCoarsening = 4.0;
    GeoArcFit fit;
    fit.tolerance = std::isfinite(tolerance) ? std::max(std::fabs(tolerance), gTolerance) : gTolerance;
    GeoSeg working(segment);
    for (;;) {
        FitRun run{fit.tolerance, splitCompounds, budget};
        FitInto(run, working, 0, fit.pieces);
        if (!run.Exhausted())
            return fit;
        fit.pieces.clear();
        if (fit.tolerance > gInfinite) {
            // Beyond the drawing range no tolerance helps (a curve that is no curve at all):
            // lines through its flattening, whole and within the budget.
            fit.pieces =
                GeoSegFitLines(segment, static_cast<int>(std::min<size_t>(budget, INT32_MAX)), fit.tolerance);
            return fit;
        }
        fit.tolerance *= kCoarsening;
        fit.coarsened = true;
    }
}

// The joint circle: for end points P0, P1 and unit end tangents t0, t1, every point J of the
// circle through P0 and P1 whose centre X lies on the bisector of P0P1 and on the bisector of
// Q0 = P0 + d t0, Q1 = P1 + d t1 (for any d) is the joint of a biarc whose two arcs share
// their tangent at J. d = |P1 - P0| / 2.1 keeps Q0 and Q1 apart (|Q1 - Q0| >= |P1 - P0| - 2d).
// The joint taken is the point of that circle nearest the segment's middle point.
std::vector<GeoSeg> GeoSegFitBiarc(const GeoSeg& segment) {
    const int type = segment.CurveType();
    if (type == CURVE_STRAIGHT || type == CURVE_CIRCLE)
        return std::vector<GeoSeg>{segment};
    if (!segment.IsPlanar())
        return {};

    const GeoVec3 p0 = segment.StartPoint();
    const GeoVec3 p1 = segment.EndPoint();
    const GeoVec3 chord = p1 - p0;
    const double d = GeoVec3Length(chord) / 2.1;
    const GeoVec3 u0 = GeoVec3Normalized(segment.TangentAt(segment.t0));
    const GeoVec3 u1 = GeoVec3Normalized(segment.TangentAt(segment.t1));
    const GeoVec3 d0 = u0 * d;
    const GeoVec3 d1 = u1 * d;

    if (GeoVec3IsParallel(u0, u1)) {
        if (GeoVec3IsParallel(u0, chord))
            return SingleLine(p0, p1);
        // Parallel end tangents that cross the chord: the S-shaped (or U-shaped) biarc through
        // the middle of the chord.
        return ArcsThroughJoint(p0, d0, GeoVec3Midpoint(p0, p1), p1, d1);
    }

    // The plane normal from unit vectors, so that short pieces do not fall below the length
    // floor; the sign does not matter. One of the end tangents crosses the chord, since they
    // are not parallel to each other.
    const GeoVec3 unitChord = GeoVec3Normalized(chord);
    GeoVec3 normal = GeoVec3Cross(u0, unitChord);
    if (GeoVec3Length(normal) == 0.0)
        normal = GeoVec3Cross(u1, unitChord);
    normal = GeoVec3Normalized(normal);

    const GeoVec3 q0 = p0 + d0;
    const GeoVec3 q1 = p1 + d1;
    const GeoGrd bisector(GeoVec3Midpoint(p0, p1), GeoVec3Cross(unitChord, normal));
    const GeoGrd tangentBisector(GeoVec3Midpoint(q0, q1), GeoVec3Cross(GeoVec3Normalized(q1 - q0), normal));
    // Coincident bisectors (end tangents mirrored across the bisector of the chord) leave the
    // centre undetermined: no joint circle.
    if (bisector.IsSameCurve(tangentBisector))
        return SingleLine(p0, p1);
    const GeoVec3 centre = bisector.IntersectionWith(tangentBisector);
    if (!GeoVec3IsValid(centre))
        return SingleLine(p0, p1);
    const GeoSeg jointCircle = GeoSegMakeCircleCenterNormalStart(centre, normal, p0 - centre);
    if (!jointCircle.IsValid())
        return SingleLine(p0, p1);
    const GeoVec3 joint = jointCircle.NearestPoint(segment.PointAt(0.5 * (segment.t0 + segment.t1)));
    return ArcsThroughJoint(p0, d0, joint, p1, d1);
}

void GeoSegLineIfFlat(GeoSeg& segment, const GeoVec3& p, const GeoVec3& q) {
    double radius = 1e10 / gTolerance;
    const GeoKrv& curve = segment.Curve();
    switch (curve.TypeCode()) {
    case CURVE_CIRCLE:
        radius = static_cast<const GeoKrs&>(curve).radius;
        break;
    case CURVE_ELLIPSE:
        radius = static_cast<const GeoEll&>(curve).MeanSemiAxis();
        break;
    case CURVE_HELIX:
        radius = static_cast<const GeoHlx&>(curve).Radius();
        break;
    default:
        break;
    }
    // length / radius is the angle the piece turns through.
    if (gTolerance > segment.Length() / std::fabs(radius))
        segment = GeoSegMakeLine(p, q);
}

std::vector<GeoSeg> GeoSegFitLines(const GeoSeg& segment, int maxPoints, double chordTolerance) {
    std::vector<GeoSeg> lines;
    if (maxPoints < 2)
        return lines;
    std::vector<GeoVec3> points(static_cast<size_t>(maxPoints) + 1);
    // A start count of 2: every curve class accepts it, and none starts coarser than its own
    // chord step (the generic flattening and the line refuse a start count below 2).
    const int count = segment.Curve().SamplePolyline(
        2, maxPoints, points.data(), std::max(chordTolerance, gTolerance), segment.t0, segment.t1);
    for (int i = 0; i + 1 < count; ++i)
        lines.push_back(GeoSegMakeLine(points[i], points[i + 1]));
    return lines;
}

// ---- Flattening within a ceiling ----------------------------------------------------------

GeoFlattening GeoSegFlattenInto(const GeoSeg& segment, int nStart, double chordTolerance,
                                std::vector<GeoVec3>& out, size_t ceiling) {
    out.clear();
    GeoFlattening result;
    result.tolerance = std::max(std::fabs(chordTolerance), gTolerance);
    if (!std::isfinite(result.tolerance))
        result.tolerance = gTolerance;
    std::vector<GeoSeg> exploded;
    if (segment.CurveType() == CURVE_COMPOUND)
        exploded = segment.Explode();
    const size_t pieceCount = segment.CurveType() == CURVE_COMPOUND ? exploded.size() : 1;
    // The start count is shared out as the compound shares it: every piece at least 2.
    const int perPiece = segment.CurveType() == CURVE_COMPOUND
                             ? std::max(2, (nStart + static_cast<int>(std::max<size_t>(pieceCount, 1)) - 1) /
                                               static_cast<int>(std::max<size_t>(pieceCount, 1)))
                             : nStart;
    // Every simple piece takes a few points at any tolerance: those are the curve's own size,
    // never a reason to coarsen.
    constexpr size_t kLeastPointsPerPiece = 8;
    const size_t limit = ceiling > std::numeric_limits<size_t>::max() / 2
                             ? ceiling
                             : ceiling + kLeastPointsPerPiece * pieceCount;
    for (;;) {
        bool fits = true;
        if (segment.CurveType() != CURVE_COMPOUND) {
            fits = AppendSimplePiece(segment, perPiece, result.tolerance, false, limit, out);
        } else {
            for (const GeoSeg& piece : exploded) {
                fits = AppendSimplePiece(piece, perPiece, result.tolerance, !out.empty(), limit, out);
                if (!fits)
                    break;
            }
        }
        if (fits || result.tolerance > gInfinite) {
            result.count = out.size();
            return result;
        }
        out.clear();
        result.tolerance *= 2.0;
        result.coarsened = true;
    }
}

// ---- Self-crossings ------------------------------------------------------------------------

std::vector<GeoVec3> GeoSegFindSelfCrossings(const GeoSeg& contour) {
    std::vector<GeoVec3> found;
    if (GeoNearlyEqual(contour.t0, contour.t1, GeoFineTolerance()))
        return found;
    const bool closed = contour.IsClosed();
    const std::vector<GeoSeg> pieces = GeoSegFitArcs(contour, 0.001 * (contour.t1 - contour.t0), true, 0);
    const int k = static_cast<int>(pieces.size());

    auto isListed = [&](const GeoVec3& p) {
        return std::any_of(found.begin(), found.end(), [&](const GeoVec3& q) { return GeoVec3Equal(p, q); });
    };
    GeoVec3 points[4];
    for (int f = 0; f < k; ++f) {
        for (int g = f + 1; g < k; ++g) {
            const int n = pieces[f].Intersections(pieces[g], 4, points, nullptr, nullptr);
            // Two pieces that make up a closed contour meet at both of their joints.
            if (n == 0 || (n == 2 && k == 2 && closed))
                continue;
            const bool seamPair = closed && f == 0 && g == k - 1;
            for (int i = 0; i < n; ++i) {
                const GeoVec3& p = points[i];
                if (seamPair) {
                    if (GeoVec3Equal(p, pieces[0].StartPoint()))
                        continue;
                } else if (GeoVec3Equal(p, pieces[f].EndPoint()) && GeoVec3Equal(p, pieces[g].StartPoint())) {
                    continue;
                }
                if (!isListed(p))
                    found.push_back(p);
            }
        }
    }
    return found;
}

int GeoSegSelfCrossings() {
    const std::vector<GeoVec3> found = GeoSegFindSelfCrossings(gSelfCrossSegment);
    const int count = static_cast<int>(std::min(found.size(), static_cast<size_t>(kSelfCrossMaxPoints)));
    std::copy(found.begin(), found.begin() + count, gSelfCrossPoints);
    return count;
}
