// Approximation of segments by lines and arcs: biarc fitting with recursive halving, the
// straight-line flattening used for non-planar curves and as the last resort, and the
// self-crossing check of a contour.
#include "kernel/GeoSegApproximate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// The acceptance test of a fitted biarc. For two pieces the test points are the thirds of
// each piece and the joint; the ends need no test, as they are the segment's own end points.
// A single piece (a line or one arc) is tested at its middle.
bool BiarcFits(const GeoSeg& segment, const std::vector<GeoSeg>& biarc, double tolerance) {
    const double limit = 0.5 * tolerance;
    if (biarc.size() == 1)
        return NearSegment(segment, biarc[0].MidPoint(), limit);
    const GeoSeg& a = biarc[0];
    const GeoSeg& b = biarc[1];
    const GeoVec3 tests[5] = {
        a.PointAt((2.0 * a.t0 + a.t1) / 3.0), a.PointAt((a.t0 + 2.0 * a.t1) / 3.0), a.EndPoint(),
        b.PointAt((2.0 * b.t0 + b.t1) / 3.0), b.PointAt((b.t0 + 2.0 * b.t1) / 3.0),
    };
    return std::all_of(std::begin(tests), std::end(tests),
                       [&](const GeoVec3& p) { return NearSegment(segment, p, limit); });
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
