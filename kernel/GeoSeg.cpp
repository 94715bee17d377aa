// The curve segment: construction with the interval rule, evaluation and projection, distances
// and simple tests, forwarders to the curve, in-place edits and transformed copies.
#include "kernel/GeoSeg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "kernel/GeoEll.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoHlx.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegApproximate.h"

// Built from the default line (zero direction) so that the direction stays zero: the
// origin-direction constructor would turn a zero direction into the unit X axis.
const GeoGrd gNullLine = [] {
    GeoGrd line;
    line.origin = gOrigin;
    return line;
}();

namespace {

// The interval rule. A segment that starts at a non-negative parameter, or lies on a closed
// (periodic) curve, is re-based so that its start becomes parameter 0 and it runs forward;
// when a > b the curve is reversed about the new start, so the segment runs from P(a) back to
// P(b). Only an open curve with a negative start (the quasi-infinite lines) keeps [a, b].
void ApplyIntervalRule(GeoSeg& seg, double a, double b) {
    if (a > -GeoLengthFloor() || seg.curve->IsClosed()) {
        seg.curve->MoveStartTo(a);
        if (a > b)
            seg.curve->Reverse();
        seg.t0 = 0.0;
        seg.t1 = std::fabs(b - a);
    } else {
        seg.t0 = a;
        seg.t1 = b;
    }
}

std::unique_ptr<GeoKrv> CloneOrVoid(const std::unique_ptr<GeoKrv>& curve) {
    if (curve)
        return curve->Clone();
    return std::make_unique<GeoKVoid>();
}

// The segment's ends may be stored in either order (copies keep what they are given).
double ClampToInterval(double t, double a, double b) {
    return std::clamp(t, std::min(a, b), std::max(a, b));
}

// The closedness test shared by IsClosed, ExtendBothEnds and Scale: a segment of non-zero
// span whose two end points coincide. A zero-length segment is not closed.
bool SpanIsClosed(const GeoKrv& curve, double t0, double t1) {
    return std::fabs(t0 - t1) > GeoFineTolerance() && GeoVec3Equal(curve.PointAt(t1), curve.PointAt(t0));
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

GeoSeg::GeoSeg() : curve(std::make_unique<GeoKVoid>()) {}

GeoSeg::GeoSeg(double start, double end, std::unique_ptr<GeoKrv> adopted) : curve(std::move(adopted)) {
    if (!curve) {
        curve = std::make_unique<GeoKVoid>();
        return;
    }
    ApplyIntervalRule(*this, start, end);
}

GeoSeg::GeoSeg(double start, double end, const GeoKrv& curveToCopy) : curve(curveToCopy.Clone()) {
    ApplyIntervalRule(*this, start, end);
}

// Intervals on an invalid source (an empty segment, a degenerate curve, an unbounded
// interval) are stored as given: re-basing a curve that cannot be evaluated sensibly would
// only move garbage around.
GeoSeg::GeoSeg(double start, double end, const GeoSeg& curveOf) : curve(CloneOrVoid(curveOf.curve)) {
    if (curveOf.IsValid()) {
        ApplyIntervalRule(*this, start, end);
    } else {
        t0 = start;
        t1 = end;
    }
}

GeoSeg::GeoSeg(const GeoSeg& other) : t0(other.t0), t1(other.t1), curve(CloneOrVoid(other.curve)) {}

GeoSeg::GeoSeg(GeoSeg&& other) noexcept : t0(other.t0), t1(other.t1), curve(std::move(other.curve)) {
    if (!curve)
        curve = std::make_unique<GeoKVoid>();
    other.t0 = 0.0;
    other.t1 = 0.0;
    other.curve = std::make_unique<GeoKVoid>();
}

GeoSeg& GeoSeg::operator=(const GeoSeg& other) {
    if (this == &other)
        return *this;
    // Clone first: the source may be owned (indirectly) by this segment's curve.
    std::unique_ptr<GeoKrv> copy = CloneOrVoid(other.curve);
    curve = std::move(copy);
    t0 = other.t0;
    t1 = other.t1;
    return *this;
}

GeoSeg& GeoSeg::operator=(GeoSeg&& other) noexcept {
    if (this == &other)
        return *this;
    t0 = other.t0;
    t1 = other.t1;
    other.t0 = 0.0;
    other.t1 = 0.0;
    // An empty curve held here is handed to the source instead of making another: moving into
    // segments that were moved from themselves, as a vector shifting its elements does, then
    // allocates nothing.
    if (const GeoKrv* held = curve.get(); held && other.curve && typeid(*held) == typeid(GeoKVoid)) {
        curve.swap(other.curve);
        return *this;
    }
    curve = other.curve ? std::move(other.curve) : std::make_unique<GeoKVoid>();
    other.curve = std::make_unique<GeoKVoid>();
    return *this;
}

GeoSeg::~GeoSeg() = default;

static_assert(std::is_nothrow_move_constructible_v<GeoSeg> && std::is_nothrow_move_assignable_v<GeoSeg>,
              "std::vector<GeoSeg> must move its segments when it grows, not clone their curves");

// ---- Evaluation and projection -----------------------------------------------------------

GeoVec3 GeoSeg::StartPoint() const {
    return Curve().EvaluateAt(t0);
}

GeoVec3 GeoSeg::EndPoint() const {
    return Curve().EvaluateAt(t1);
}

GeoVec3 GeoSeg::MidPoint() const {
    return Curve().EvaluateAt((t0 + t1) * 0.5);
}

// Only a segment covering exactly one period can take any parameter: it is wrapped into
// [t0, t0 + p]. Everything else is clamped, so an arc never yields points beyond its ends.
GeoVec3 GeoSeg::PointAt(double t) const {
    const GeoKrv& c = Curve();
    const double fine = GeoFineTolerance();
    const double period = c.Period();
    if (std::fabs(period) >= fine && std::fabs(t1 - t0 - period) < fine) {
        if (t < t0)
            t += std::ceil((t0 - t) / period) * period;
        if (t > t1)
            t -= period;
    } else {
        t = ClampToInterval(t, t0, t1);
    }
    return c.PointAt(t);
}

GeoVec3 GeoSeg::TangentAt(double t) const {
    const GeoKrv& c = Curve();
    if (c.IsClosed()) {
        const double period = c.Period();
        if (t < t0)
            t += period;
        if (t > t1)
            t -= period;
        return c.TangentAt(t);
    }
    if (t0 - gTolerance <= t && t <= t1 + gTolerance)
        return c.TangentAt(t);
    return gZeroVector;
}

GeoVec3 GeoSeg::StartTangent() const {
    return Curve().TangentAt(t0);
}

GeoVec3 GeoSeg::EndTangent() const {
    return Curve().TangentAt(t1);
}

GeoVec3 GeoSeg::ChordDirectionAt(double t) const {
    const GeoKrv& c = Curve();
    return GeoVec3Normalized(c.EvaluateAt(t + gTolerance) - c.EvaluateAt(t - gTolerance));
}

double GeoSeg::NearestParameter(const GeoVec3& point) const {
    const double t = Curve().ClosestParameterInRange(point, t0, t1, GeoFineTolerance());
    return ClampToInterval(t, t0, t1);
}

GeoVec3 GeoSeg::NearestPoint(const GeoVec3& point) const {
    const GeoKrv& c = Curve();
    const double t = c.ClosestParameterInRange(point, t0, t1, GeoFineTolerance());
    if (t <= t0)
        return c.EvaluateAt(t0);
    if (t >= t1)
        return c.EvaluateAt(t1);
    return c.EvaluateAt(t);
}

GeoVec3 GeoSeg::ProjectPoint(GeoVec3& point) const {
    point = NearestPoint(point);
    return point;
}

GeoVec3 GeoSeg::ProjectPointInRange(const GeoVec3& query, GeoVec3& reference) const {
    const GeoKrv& c = Curve();
    const double t = c.ClosestPointInRange(query, reference, t0, t1, GeoFineTolerance());
    if (t <= t0)
        reference = c.EvaluateAt(t0);
    else if (t >= t1)
        reference = c.EvaluateAt(t1);
    else
        reference = c.EvaluateAt(t);
    return reference;
}

GeoVec3 GeoSeg::TangentNearPoint(const GeoVec3& point) const {
    return TangentAt(Curve().ClosestParameterInRange(point, t0, t1, GeoFineTolerance()));
}

// T x Z turns the tangent clockwise in the XY plane: the normal on the right of travel.
GeoVec3 GeoSeg::NormalNearPoint(const GeoVec3& point) const {
    return GeoVec3Normalized(GeoVec3Cross(TangentNearPoint(point), gUnitZ));
}

// ---- Distances and tests -----------------------------------------------------------------

double GeoSeg::DistanceTo(const GeoVec3& point) const {
    const GeoKrv& c = Curve();
    const double t = c.ClosestParameterInRange(point, t0, t1, GeoFineTolerance());
    if (t0 <= t && t <= t1)
        return GeoVec3Distance(point, c.PointAt(t));
    return std::min(GeoVec3Distance(point, c.PointAt(t0)), GeoVec3Distance(point, c.PointAt(t1)));
}

double GeoSeg::DistanceXY(const GeoVec3& point) const {
    const GeoKrv& c = Curve();
    auto distanceXY = [&point](const GeoVec3& q) { return std::hypot(point.x - q.x, point.y - q.y); };
    const double t = c.ClosestParameterInRange(point, t0, t1, GeoFineTolerance());
    if (t0 <= t && t <= t1)
        return distanceXY(c.PointAt(t));
    return std::min(distanceXY(c.PointAt(t0)), distanceXY(c.PointAt(t1)));
}

double GeoSeg::DistanceToCurve(const GeoKrv& other, GeoVec3& pointOnThis) const {
    GeoVec3 onThis = gUndefinedPoint;
    GeoVec3 onOther = gUndefinedPoint;
    Curve().ClosestPointsToCurve(t0, t1, other, -gInfinite, gInfinite, onThis, onOther);
    pointOnThis = onThis;
    return GeoVec3Distance(onThis, onOther);
}

void GeoSeg::ClosestPointsTo(const GeoSeg& other, GeoVec3& pointOnThis, GeoVec3& pointOnOther) const {
    Curve().ClosestPointsToCurve(t0, t1, other.Curve(), other.t0, other.t1, pointOnThis, pointOnOther);
}

bool GeoSeg::ContainsPoint(const GeoVec3& point) const {
    return DistanceTo(point) <= gTolerance;
}

// The side is read against a local chord 200 tolerances long around the foot point, so a
// point near a corner is judged by the piece it is nearest to.
int GeoSeg::SideOfPoint(const GeoVec3& point) const {
    const double t = NearestParameter(point);
    const GeoVec3 w = point - PointAt(t);
    const GeoVec3 chord = PointAt(t + 100.0 * gTolerance) - PointAt(t - 100.0 * gTolerance);
    const double s = GeoVec3Cross(chord, w).z;
    const double fine = GeoFineTolerance();
    if (s > fine)
        return 1;
    if (s < -fine)
        return -1;
    return 0;
}

bool GeoSeg::IsValid() const {
    return curve && curve->IsValid() && t0 > -gInfinite && t1 < gInfinite && std::fabs(t0 - t1) > gTolerance;
}

bool GeoSeg::IsValidSegment() const {
    return IsValid();
}

bool GeoSeg::IsClosed() const {
    return SpanIsClosed(Curve(), t0, t1);
}

// The direction does not matter: a segment equals its reversed copy.
bool GeoSeg::Equals(const GeoSeg& other) const {
    const GeoKrv& a = Curve();
    const GeoKrv& b = other.Curve();
    if (!a.IsSameCurve(b))
        return false;
    const GeoVec3 s1 = a.EvaluateAt(t0);
    const GeoVec3 e1 = a.EvaluateAt(t1);
    const GeoVec3 s2 = b.EvaluateAt(other.t0);
    const GeoVec3 e2 = b.EvaluateAt(other.t1);
    return (GeoVec3Equal(s1, s2) && GeoVec3Equal(e1, e2)) || (GeoVec3Equal(s1, e2) && GeoVec3Equal(e1, s2));
}

bool GeoSeg::Differs(const GeoSeg& other) const {
    return !Equals(other);
}

bool GeoSeg::OnSameCurve(const GeoSeg& other) const {
    return Curve().IsSameCurve(other.Curve());
}

bool GeoSeg::IsLine() const {
    return CurveType() == CURVE_STRAIGHT;
}

bool GeoSeg::IsCircle() const {
    return CurveType() == CURVE_CIRCLE;
}

int GeoSeg::CurveType() const {
    return Curve().TypeCode();
}

const GeoKrv& GeoSeg::Curve() const {
    if (curve)
        return *curve;
    return gNullLine;
}

double GeoSeg::Length() const {
    return Curve().LengthBetween(t0, t1);
}

double GeoSeg::ParameterSpan() const {
    return t1 - t0;
}

double GeoSeg::Period() const {
    return Curve().Period();
}

// The ellipse answers with the origin of its frame, the helix with the foot of its start point
// on the axis.
GeoVec3 GeoSeg::Center() const {
    if (const auto* circle = dynamic_cast<const GeoKrs*>(curve.get()))
        return circle->center;
    if (const auto* ellipse = dynamic_cast<const GeoEll*>(curve.get()))
        return ellipse->frame.origin;
    if (const auto* helix = dynamic_cast<const GeoHlx*>(curve.get()))
        return helix->center;
    return gUndefinedPoint;
}

// The ellipse answers with the mean of its semi-axes (an offset ellipse's offset left out), the
// helix with the length of its start vector.
double GeoSeg::Radius() const {
    if (CurveType() == CURVE_CIRCLE) {
        if (const auto* circle = dynamic_cast<const GeoKrs*>(curve.get()))
            return circle->radius;
    }
    if (CurveType() == CURVE_ELLIPSE) {
        if (const auto* ellipse = dynamic_cast<const GeoEll*>(curve.get()))
            return 0.5 * (ellipse->semiAxisA + ellipse->semiAxisB);
    }
    if (CurveType() == CURVE_HELIX) {
        if (const auto* helix = dynamic_cast<const GeoHlx*>(curve.get()))
            return GeoVec3Length(helix->startVector);
    }
    return 1e10 / gTolerance;
}

GeoBox3 GeoSeg::BoundingBox() const {
    if (!curve)
        return GeoBox3{1e10, 1e10, 1e10, 1e10, 1e10, 1e10};
    return curve->BoundingBox3(t0, t1);
}

// ---- Forwarders to the curve over [t0, t1] -----------------------------------------------

GeoVec3 GeoSeg::TangentPointFrom(GeoVec3& ref, const GeoVec3& through) const {
    return Curve().TangentPointFrom(ref, through, t0, t1);
}

GeoVec3 GeoSeg::TangentPointWithDirection(GeoVec3& ref, const GeoVec3& dir) const {
    double found = 0.0;
    return Curve().TangentPointWithDirection(ref, dir, found, t0, t1);
}

GeoVec3 GeoSeg::ExtremePointInDirection(const GeoVec3& ref, const GeoVec3& dir) const {
    return Curve().ExtremePointInDirection(ref, dir, t0, t1);
}

int GeoSeg::CornerPoints(int capacity, GeoVec3* out) const {
    return Curve().CornerPoints(t0, t1, capacity, out);
}

int GeoSeg::Polygonize(int nStart, int capacity, GeoVec3* out, double chordTolerance) const {
    const double tolerance = std::max(std::fabs(chordTolerance), gTolerance);
    return Curve().SamplePolyline(nStart, capacity, out, tolerance, t0, t1);
}

// A compound is flattened piece by piece, each piece to the chord tolerance on its own: the
// compound's own flattening shares one buffer among its pieces and would cut long chains of
// curved pieces coarser than asked.
std::vector<GeoVec3> GeoSeg::Flattened(int nStart, double chordTolerance) const {
    std::vector<GeoVec3> points;
    GeoSegFlattenInto(*this, nStart, chordTolerance, points, std::numeric_limits<size_t>::max());
    points.shrink_to_fit();
    return points;
}

bool GeoSeg::IsPlanar() const {
    return Curve().IsPlanar();
}

bool GeoSeg::LiesInPlane(const GeoPlane& plane) const {
    return Curve().LiesInPlane(plane);
}

bool GeoSeg::SameSide(const GeoVec3& p1, const GeoVec3& p2) const {
    return Curve().SameSide(p1, p2);
}

GeoPlane GeoSeg::CarrierPlane() const {
    return Curve().CarrierPlane();
}

// ---- In-place edits ----------------------------------------------------------------------

// Re-bases the curve at a (unless the segment already starts at parameter 0 there), so the
// new segment is [0, b - a]; on a closed curve the span is folded into one period, and a
// negative span reverses the curve so the segment runs backwards from a.
GeoSeg& GeoSeg::SetInterval(double a, double b) {
    if (!curve)
        return *this;
    const double period = curve->Period();
    const bool closed = curve->IsClosed();
    const double fine = GeoFineTolerance();
    double span = b;
    if (std::fabs(a - t0) > fine || std::fabs(t0) >= fine) {
        curve->MoveStartTo(a);
        t0 = 0.0;
        span = b - a;
    }
    if (closed && period > fine) {
        while (span < -fine)
            span += period;
        while (span > period + fine)
            span -= period;
    }
    t1 = span;
    if (std::fabs(span) < fine) {
        t1 = 0.0;
    } else if (span < 0.0) {
        curve->Reverse();
        t1 = -span;
    }
    return *this;
}

// Re-basing at t0 + t1 before reversing maps the new P(t) to the old P(t0 + t1 - t): the
// segment keeps its interval and its points and only runs the other way.
GeoSeg& GeoSeg::Reverse() {
    if (!curve)
        return *this;
    curve->MoveStartTo(t0 + t1);
    curve->Reverse();
    return *this;
}

// A closed segment has no ends to extend. The result is re-based to start at 0 and covers
// `length` before the old start and `length` after the old end (a negative length shortens).
GeoSeg& GeoSeg::ExtendBothEnds(double length) {
    if (!curve || SpanIsClosed(*curve, t0, t1))
        return *this;
    curve->MoveStartTo(t0 - length);
    t1 = (t1 - t0) + 2.0 * length;
    t0 = 0.0;
    curve->ClampRange(t0, t1);
    return *this;
}

// After scaling, the curve's parameters need not scale with the factor (only lines and
// circles do), so the interval is found again from the scaled end points. A closed segment
// stays a whole loop.
GeoSeg& GeoSeg::Scale(const GeoVec3& centre, double factor) {
    if (!curve)
        return *this;
    const double fine = GeoFineTolerance();
    const bool closed = SpanIsClosed(*curve, t0, t1);
    const GeoVec3 start = curve->PointAt(t0);
    const GeoVec3 end = curve->PointAt(t1);
    curve->ScaleAbout(centre, factor);
    const GeoVec3 scaledStart = centre + (start - centre) * factor;
    const GeoVec3 scaledEnd = centre + (end - centre) * factor;
    const double startParam =
        ClampToInterval(curve->ClosestParameterInRange(scaledStart, t0, t1, fine), t0, t1);
    curve->MoveStartTo(startParam);
    t0 = 0.0;
    t1 = closed ? curve->Period()
                : curve->ClosestParameterInRange(scaledEnd, -gSearchRange, gSearchRange, fine);
    return *this;
}

GeoSeg& GeoSeg::Rotate(const GeoGrd& axis, double angle) {
    if (curve)
        curve->RotateAboutAxis(axis, angle);
    return *this;
}

GeoSeg& GeoSeg::RotateAboutZ(double angle) {
    if (curve)
        curve->RotateAboutZ(angle);
    return *this;
}

GeoSeg& GeoSeg::MirrorInPlane(const GeoPlane& plane) {
    if (curve)
        curve->MirrorInPlane(plane);
    return *this;
}

GeoSeg& GeoSeg::TransformFromFrame(const GeoAxes& frame) {
    if (curve)
        curve->TransformFromFrame(frame);
    return *this;
}

GeoSeg& GeoSeg::TransformToFrame(const GeoAxes& frame) {
    if (curve)
        curve->TransformToFrame(frame);
    return *this;
}

GeoSeg& GeoSeg::Translate(const GeoVec3& v) {
    if (curve)
        curve->Translate(v);
    return *this;
}

GeoSeg& GeoSeg::TranslateBack(const GeoVec3& v) {
    if (curve)
        curve->TranslateBack(v);
    return *this;
}

// ---- Transformed copies ------------------------------------------------------------------

GeoSeg GeoSeg::TransformedCopy(const GeoAxes& frame) const {
    GeoSeg copy(*this);
    copy.curve->TransformFromFrame(frame);
    return copy;
}

GeoSeg GeoSeg::TranslatedCopy(const GeoVec3& v) const {
    GeoSeg copy(*this);
    copy.curve->Translate(v);
    return copy;
}

GeoSeg GeoSeg::TranslatedCopyBack(const GeoVec3& v) const {
    GeoSeg copy(*this);
    copy.curve->TranslateBack(v);
    return copy;
}

GeoSeg GeoSeg::ParallelCopy(const GeoVec3& point) const {
    double a = t0;
    double b = t1;
    std::unique_ptr<GeoKrv> parallel = Curve().ParallelThroughPointInRange(point, a, b);
    if (!parallel)
        return GeoSeg();
    return GeoSeg(a, b, std::move(parallel));
}

void GeoSeg::ReversedInto(GeoSeg& out) const {
    GeoSeg reversed(*this);
    reversed.Reverse();
    out = std::move(reversed);
}
