// Generic implementations of the curve interface: evaluation, projection of points,
// transformations through frames, length, tangent, corners, shape queries, boxes and the
// adaptive flattening into polylines.
#include "kernel/GeoKrv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kernel/GeoAxes.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"

GeoKrv::~GeoKrv() = default;

const char* GeoKrv::TypeName() const {
    return "GeoKrv";
}

// ---- Evaluation and projection -------------------------------------------------------------

void GeoKrv::ClampRange(double& t0, double& t1) const {
    if (!IsClosed())
        return;
    const double period = Period();
    if (t1 > period)
        t1 = period;
    if (t0 < 0.0)
        t0 = 0.0;
}

// Newton iteration on f(t) = (q - P(t)) . T(t), which vanishes where the chord from the curve
// to q is perpendicular to the tangent. The derivative is taken as a forward difference over
// 0.1 x gTolerance, so the curve needs no derivative of its own; a flat f (the point lies at
// the centre of curvature, or the tangent is zero) ends the search where it is.
double GeoKrv::RefineFootParameter(const GeoVec3& point, double t) const {
    const double epsilon = GeoLengthFloor();
    const double step = 0.1 * gTolerance;
    auto footError = [&](double s) { return GeoVec3Dot(point - PointAt(s), TangentAt(s)); };
    for (int iteration = 0; iteration < 20; ++iteration) {
        const double f = footError(t);
        if (std::fabs(f) <= epsilon)
            break;
        const double f2 = footError(t + step);
        if (std::fabs(f - f2) <= GeoLengthFloor())
            break;
        t -= step * f / (f2 - f);
    }
    return t;
}

double GeoKrv::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                                   double tol) const {
    ClampRange(t0, t1);
    const double width = t1 - t0;
    // Long intervals (unbounded curves over the search range) get 32 steps, others 12.
    const int stepCount = width > gSearchRange ? 32 : 12;
    const double h = width / stepCount;
    if (std::fabs(h) < GeoFineTolerance()) {
        seed = PointAt(t0);
        return t0;
    }

    // Coarse scan for the sample nearest to the seed; the seed, not the query point, steers
    // the choice among several local minima (callers pass the query point when they have no
    // better guess). Samples are counted, not accumulated, so the last one is t1 itself.
    double best = t0;
    double bestDistance = GeoVec3DistanceSquared(PointAt(t0), seed);
    for (int i = 1; i <= stepCount; ++i) {
        const double s = i == stepCount ? t1 : t0 + i * h;
        const double distance = GeoVec3DistanceSquared(PointAt(s), seed);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = s;
        }
    }

    const GeoVec3 bestPoint = PointAt(best);
    if (std::fabs(GeoVec3Dot(point - bestPoint, TangentAt(best))) < tol) {
        seed = bestPoint;
        return best;
    }

    // On a closed interval both ends are the same point, so a best sample at an end does not
    // say from which side the foot is approached. The neighbour 100 x gTolerance inside each
    // end decides, so that Newton starts on the side where the foot lies.
    double start = best;
    if (GeoVec3Equal(PointAt(t1), PointAt(t0)) &&
        (std::fabs(best - t0) < GeoFineTolerance() || std::fabs(best - t1) < GeoFineTolerance())) {
        const double inside = 100.0 * gTolerance;
        const double nearStart = GeoVec3Distance(seed, PointAt(t0 + inside));
        const double nearEnd = GeoVec3Distance(seed, PointAt(t1 - inside));
        start = nearStart < nearEnd ? t0 : t1;
    }

    double t = RefineFootParameter(point, start);
    t = std::clamp(t, std::min(t0, t1), std::max(t0, t1));
    seed = PointAt(t);
    return t;
}

double GeoKrv::ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double tol) const {
    GeoVec3 seed = point;
    return ClosestPointInRange(point, seed, t0, t1, tol);
}

double GeoKrv::ClosestParameter(const GeoVec3& point) const {
    if (IsClosed())
        return ClosestParameterInRange(point, 0.0, Period(), GeoFineTolerance());
    return ClosestParameterInRange(point, -gSearchRange, gSearchRange, GeoFineTolerance());
}

GeoVec3 GeoKrv::PointAt(double t) const {
    return EvaluateAt(t);
}

// ---- Transformation ------------------------------------------------------------------------

void GeoKrv::Translate(const GeoVec3& v) {
    TransformFromFrame(GeoAxesInitAt(v));
}

void GeoKrv::TranslateBack(const GeoVec3& v) {
    TransformFromFrame(GeoAxesInitAt(-v));
}

// The inverse of an orthonormal frame is its transpose; it carries the frame's handedness, so
// classes that flip an orientation for mirrored frames do so on the way back as well.
void GeoKrv::TransformToFrame(const GeoAxes& frame) {
    TransformFromFrame(GeoAxesInverse(frame));
}

void GeoKrv::RotateAboutX(double angle) {
    RotateAboutAxis(gAxisLineX, angle);
}

void GeoKrv::RotateAboutY(double angle) {
    RotateAboutAxis(gAxisLineY, angle);
}

void GeoKrv::RotateAboutZ(double angle) {
    RotateAboutAxis(gAxisLineZ, angle);
}

void GeoKrv::RotateAboutAxis(const GeoGrd& line, double angle) {
    GeoAxes frame = GeoAxesInitIdentity();
    GeoAxesRotateAboutAxis(frame, angle, line);
    TransformFromFrame(frame);
}

void GeoKrv::MirrorInPlane(const GeoPlane& plane) {
    GeoAxes frame = GeoAxesInitIdentity();
    GeoAxesMirrorInPlane(frame, plane);
    TransformFromFrame(frame);
}

void GeoKrv::MirrorAtLine(const GeoGrd& line) {
    GeoAxes frame = GeoAxesInitIdentity();
    GeoAxesMirrorAtLine(frame, line);
    TransformFromFrame(frame);
}

void GeoKrv::MirrorAtPoint(const GeoVec3& centre) {
    GeoAxes frame = GeoAxesInitIdentity();
    GeoAxesMirrorAtPoint(frame, centre);
    TransformFromFrame(frame);
}

// ---- Comparison ----------------------------------------------------------------------------

bool GeoKrv::IsSameCurve(const GeoKrv&) const {
    return false;
}

bool GeoKrv::DiffersFrom(const GeoKrv& other) const {
    return !IsSameCurve(other);
}

// ---- Measures ------------------------------------------------------------------------------

// 256 chords of equal parameter width. The chords are counted rather than stepped by a summed
// width, so the last chord ends exactly at t1 and rounding can never add a chord beyond it.
double GeoKrv::LengthBetween(double t0, double t1) const {
    if (t1 <= t0)
        return 0.0;
    constexpr int chordCount = 256;
    const double h = (t1 - t0) / chordCount;
    double length = 0.0;
    GeoVec3 previous = PointAt(t0);
    for (int i = 1; i <= chordCount; ++i) {
        const GeoVec3 next = PointAt(i == chordCount ? t1 : t0 + i * h);
        length += GeoVec3Distance(previous, next);
        previous = next;
    }
    return length;
}

GeoVec3 GeoKrv::MidPoint(double t0, double t1) const {
    return PointAt((t0 + t1) * 0.5);
}

GeoVec3 GeoKrv::AxisVector() const {
    return gZeroVector;
}

double GeoKrv::DistanceTo(const GeoVec3& point) const {
    return GeoVec3Distance(point, ClosestPoint(point));
}

GeoVec3 GeoKrv::ClosestPoint(const GeoVec3& point) const {
    return PointAt(ClosestParameter(point));
}

// ---- Tangents ------------------------------------------------------------------------------

// Central difference over +-gTolerance; where the curve does not move (a cusp, the empty
// curve) the difference stays unnormalised, usually the zero vector.
GeoVec3 GeoKrv::TangentAt(double t) const {
    return GeoVec3Normalized(PointAt(t + gTolerance) - PointAt(t - gTolerance));
}

int GeoKrv::CornerPoints(double t0, double t1, int capacity, GeoVec3* out) const {
    if (capacity < 2)
        return 0;
    out[0] = PointAt(t0);
    out[1] = PointAt(t1);
    return GeoVec3Equal(out[0], out[1]) ? 1 : 2;
}

int GeoKrv::CornerCount(double t0, double t1) const {
    return GeoVec3Equal(PointAt(t0), PointAt(t1)) ? 1 : 2;
}

// ---- Shape queries -------------------------------------------------------------------------

bool GeoKrv::IsClosed() const {
    return false;
}

double GeoKrv::Period() const {
    return gInfinite;
}

bool GeoKrv::IsPlanar() const {
    return false;
}

// Three samples only, at -1, 0 and 1 whatever the curve's range: a cheap test meant for curves
// whose planarity follows from their construction.
bool GeoKrv::LiesInPlane(const GeoPlane& plane) const {
    return GeoVec3OnPlane(PointAt(-1.0), plane) && GeoVec3OnPlane(PointAt(0.0), plane) &&
           GeoVec3OnPlane(PointAt(1.0), plane);
}

bool GeoKrv::ContainsPoint(const GeoVec3& point) const {
    return GeoVec3Equal(ClosestPoint(point), point);
}

bool GeoKrv::IsNearXY(const GeoVec3& point, double distance) const {
    const GeoVec3 closest = ClosestPoint(point);
    return std::hypot(closest.x - point.x, closest.y - point.y) < distance;
}

GeoPlane GeoKrv::CarrierPlane() const {
    return GeoPlane{gUndefinedPoint, gZeroVector};
}

int GeoKrv::OrientationAbout(const GeoVec3&) const {
    return 0;
}

void GeoKrv::ParameterRange(double& lo, double& hi) const {
    lo = -gInfinite;
    hi = gInfinite;
}

GeoBox3 GeoKrv::BoundingBox3(double t0, double t1) const {
    return GeoKrvFlattenedBox(*this, t0, t1, gChordTolerance, gCurveSampleBuffer);
}

GeoBox3 GeoKrvFlattenedBox(const GeoKrv& curve, double t0, double t1, double chordTolerance,
                           std::span<GeoVec3> room) {
    const int capacity = static_cast<int>(std::min(room.size(), static_cast<size_t>(INT32_MAX)));
    const int count = curve.SamplePolyline(2, capacity, room.data(), chordTolerance, t0, t1);
    if (count <= 0)
        return GeoBox3FromPoint(curve.PointAt(t0));
    return GeoBox3OfPoints(room.first(static_cast<size_t>(count)));
}

// ---- Flattening ----------------------------------------------------------------------------

namespace {

// State shared by the recursive subdivision of one flattening.
struct Flattening {
    const GeoKrv& curve;
    GeoVec3* out;
    int written;
    double tolerance;   // largest allowed deviation of a chord midpoint
    double minimumStep; // intervals no wider than this are not split further
};

// Emits the start points of the chords that replace [a, b] (never b itself), at most `budget`
// of them, and returns how many it emitted. An interval is halved while the curve's midpoint
// lies farther than the tolerance from the chord's midpoint; the budget bounds the work, and
// an interval reaching into the unbounded range is never split.
int SubdivideInterval(Flattening& state, double a, const GeoVec3& pointA, double b, const GeoVec3& pointB,
                      int budget) {
    if (budget <= 0)
        return 0;
    const double middle = (a + b) * 0.5;
    const GeoVec3 pointM = state.curve.PointAt(middle);
    const bool bounded = std::min(a, b) > -gInfinite && std::max(a, b) < gInfinite;
    if (bounded && GeoVec3Distance(pointM, GeoVec3Midpoint(pointA, pointB)) > state.tolerance &&
        std::fabs(middle - a) > state.minimumStep) {
        int emitted = SubdivideInterval(state, a, pointA, middle, pointM, budget);
        if (emitted < budget)
            emitted += SubdivideInterval(state, middle, pointM, b, pointB, budget - emitted);
        return emitted;
    }
    state.out[state.written++] = pointA;
    return 1;
}

} // namespace

int GeoKrv::SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0, double t1) const {
    if (capacity < 2 || nStart < 2 || std::fabs(t0 - t1) < GeoFineTolerance())
        return 0;
    if (capacity > 5)
        nStart = std::max(nStart, 5);
    const int intervalCount = nStart - 1;
    const double h = (t1 - t0) / intervalCount;
    Flattening state{*this, out, 0, std::fabs(tol), std::fabs((t1 - t0) / capacity)};
    const int budget = capacity / nStart;

    // nStart - 1 start intervals of equal width, each refined within its own budget; the last
    // one ends exactly at t1 and takes whatever budget is left but the one slot for P(t1).
    double a = t0;
    GeoVec3 pointA = PointAt(t0);
    for (int i = 1; i < intervalCount; ++i) {
        const double b = t0 + i * h;
        const GeoVec3 pointB = PointAt(b);
        SubdivideInterval(state, a, pointA, b, pointB, budget);
        a = b;
        pointA = pointB;
    }
    const GeoVec3 end = PointAt(t1);
    SubdivideInterval(state, a, pointA, t1, end, capacity - state.written - 1);
    out[state.written++] = end;
    return state.written;
}
