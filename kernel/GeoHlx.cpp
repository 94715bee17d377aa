// The helix GeoHlx: construction, evaluation, the closed-form nearest point, transforms,
// re-parameterisation and the even-step flattening.
#include "kernel/GeoHlx.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// NaN components fail as well, since a comparison with NaN is false; IsValid relies on this to
// reject them.
bool BelowLimit(const GeoVec3& v, double limit) {
    return std::fabs(v.x) < limit && std::fabs(v.y) < limit && std::fabs(v.z) < limit;
}

} // namespace

// ---- Construction ----------------------------------------------------------------------------

GeoHlx::GeoHlx(const GeoVec3& axisPoint, const GeoVec3& axisDirection, const GeoVec3& start,
               double pitchPerTurn)
    : pitch(pitchPerTurn) {
    // The line constructor normalises the direction and replaces a zero one by gUnitX, so the axis
    // comes out unit. The center is the foot of the start on that line, not axisPoint itself,
    // which makes startVector perpendicular to the axis. EvaluateAt needs both properties to keep
    // the radius constant.
    const GeoGrd axisLine(axisPoint, axisDirection);
    center = axisLine.ClosestPoint(start);
    axis = axisLine.direction;
    startVector = start - center;
}

double GeoHlx::Radius() const {
    return GeoVec3Length(startVector);
}

// ---- Identity and evaluation -----------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoHlx::Clone() const {
    return std::make_unique<GeoHlx>(center, axis, center + startVector, pitch);
}

int GeoHlx::TypeCode() const {
    return CURVE_HELIX;
}

const char* GeoHlx::TypeName() const {
    return "GeoHlx";
}

// The parameter is arc length on the circle seen along the axis, so the climb does not count in
// it. With radius 10 and pitch 5, t = 62.83 is one full turn and rises 5; t = 31.42 is half a turn
// and rises 2.5. Below the fine tolerance t / r is unusable, and the curve degenerates to the axis
// with t as height.
GeoVec3 GeoHlx::EvaluateAt(double t) const {
    const double r = Radius();
    if (r < GeoFineTolerance())
        return center + axis * t;
    const double phi = t / r;
    return center + startVector * std::cos(phi) + GeoVec3Cross(axis, startVector) * std::sin(phi) +
           axis * (pitch * phi / kTwoPi);
}

double GeoHlx::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double, double, double) const {
    const double r = Radius();
    if (r < GeoFineTolerance()) {
        seed = EvaluateAt(0.0);
        return 0.0;
    }
    // The angle of the point about the axis, measured from the start vector.
    const GeoVec3 e1 = startVector * (1.0 / r);
    // Same turning sense as in EvaluateAt, so theta can be used directly as its phi.
    const GeoVec3 e2 = GeoVec3Normalized(GeoVec3Cross(axis, e1));
    const GeoVec3 w = point - center;
    // Only the angle is read from the unit vector; the height below needs the unscaled w.
    const GeoVec3 direction = GeoVec3Normalized(w);
    const double theta = GeoAngleOf(GeoVec3Dot(direction, e2), GeoVec3Dot(direction, e1));

    // Of the helix points above and below at that angle, one per turn, the one nearest in
    // height; a flat helix (zero pitch) has only the first turn.
    const double height = GeoVec3Dot(w, axis);
    double turns = 0.0;
    if (std::fabs(pitch) >= GeoFineTolerance())
        turns = std::floor(height / pitch - theta / kTwoPi + 0.5);
    const double t = r * (theta + kTwoPi * turns);
    seed = EvaluateAt(t);
    return t;
}

// ---- Transformation --------------------------------------------------------------------------

void GeoHlx::TransformFromFrame(const GeoAxes& frame) {
    center = GeoVec3ToGlobal(center, frame);
    axis = GeoVec3DirToGlobal(axis, frame);
    // startVector is a difference of points, so it takes the direction transform, without the
    // frame's origin.
    startVector = GeoVec3DirToGlobal(startVector, frame);
    // A mirrored frame swaps left- and right-handed helices, and the sign of the pitch carries the
    // handedness.
    if (frame.mirrored)
        pitch = -pitch;
}

void GeoHlx::Translate(const GeoVec3& v) {
    center += v;
}

void GeoHlx::TranslateBack(const GeoVec3& v) {
    center -= v;
}

void GeoHlx::TransformToFrame(const GeoAxes& frame) {
    center = GeoVec3ToLocal(center, frame);
    axis = GeoVec3DirToLocal(axis, frame);
    startVector = GeoVec3DirToLocal(startVector, frame);
    if (frame.mirrored)
        pitch = -pitch;
}

void GeoHlx::RotateAboutX(double angle) {
    RotateAboutAxis(gAxisLineX, angle);
}

void GeoHlx::RotateAboutY(double angle) {
    RotateAboutAxis(gAxisLineY, angle);
}

void GeoHlx::RotateAboutZ(double angle) {
    RotateAboutAxis(gAxisLineZ, angle);
}

void GeoHlx::RotateAboutAxis(const GeoGrd& line, double angle) {
    GeoVec3RotateAboutAxis(center, angle, line);
    GeoVec3RotateDirAboutAxis(axis, angle, line);
    GeoVec3RotateDirAboutAxis(startVector, angle, line);
}

// The axis stays as it is even for a negative factor: the negated startVector and pitch already
// produce the image. The radius changes with the factor, so a point's parameter is multiplied by
// |factor|.
void GeoHlx::ScaleAbout(const GeoVec3& centre, double factor) {
    center = centre + (center - centre) * factor;
    startVector *= factor;
    pitch *= factor;
}

// The cross product in EvaluateAt changes sign under a reflection, so the pitch must too. The
// image of the old P(t) is then the new P(-t), with the start point still at parameter 0.
void GeoHlx::MirrorInPlane(const GeoPlane& plane) {
    GeoVec3MirrorInPlane(center, plane);
    GeoVec3DirMirrorInPlane(axis, plane);
    GeoVec3DirMirrorInPlane(startVector, plane);
    pitch = -pitch;
}

// Mirroring at a line is a half turn about it, which preserves handedness: pitch and parameters
// stay.
void GeoHlx::MirrorAtLine(const GeoGrd& line) {
    GeoVec3MirrorAtLine(center, line);
    GeoVec3DirMirrorAtLine(axis, line);
    GeoVec3DirMirrorAtLine(startVector, line);
}

// Point reflection reverses handedness as a plane mirror does, hence the negated pitch.
void GeoHlx::MirrorAtPoint(const GeoVec3& centre) {
    center = centre * 2.0 - center;
    axis = -axis;
    startVector = -startVector;
    pitch = -pitch;
}

// ---- Comparison, direction and parameterisation ----------------------------------------------

bool GeoHlx::IsSameCurve(const GeoKrv& other) const {
    // Compares the stored form, with the pitch matched exactly; a reversed helix counts as
    // different.
    if (other.TypeCode() != CURVE_HELIX)
        return false;
    const auto& helix = static_cast<const GeoHlx&>(other);
    return GeoVec3Equal(center, helix.center) && GeoVec3NearlyEqual(axis, helix.axis) &&
           GeoVec3NearlyEqual(startVector, helix.startVector) && pitch == helix.pitch;
}

// Flipping the axis reverses both the turning sense and the climb, so the new P(t) is the old
// P(-t). The handedness is unchanged, so the pitch must keep its sign.
void GeoHlx::Reverse() {
    axis = -axis;
}

void GeoHlx::MoveStartTo(double t) {
    // Evaluated before the center moves, as EvaluateAt reads it. Sliding the center to the new
    // start's height keeps startVector perpendicular to the axis.
    const GeoVec3 newStart = EvaluateAt(t);
    center = center + axis * GeoVec3Dot(newStart - center, axis);
    startVector = newStart - center;
}

double GeoHlx::LengthBetween(double t0, double t1) const {
    return t1 - t0;
}

GeoVec3 GeoHlx::AxisVector() const {
    return axis;
}

std::unique_ptr<GeoKrv> GeoHlx::OffsetTowardPointCurve(double, const GeoVec3&) const {
    return Clone();
}

std::unique_ptr<GeoKrv> GeoHlx::ParallelThroughPoint(const GeoVec3&) const {
    return Clone();
}

// ---- Shape queries ---------------------------------------------------------------------------

bool GeoHlx::IsValid() const {
    return GeoVec3IsValid(center) && BelowLimit(axis, gInfinite) && BelowLimit(startVector, gInfinite);
}

bool GeoHlx::IsSmooth() const {
    return true;
}

bool GeoHlx::IsPlanar() const {
    return false;
}

bool GeoHlx::LiesInPlane(const GeoPlane&) const {
    return false;
}

// The plane across the axis that holds the start point, not one that contains the helix.
GeoPlane GeoHlx::CarrierPlane() const {
    return GeoPlaneFromPointNormal(center, axis);
}

// ---- Flattening ------------------------------------------------------------------------------

int GeoHlx::SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0, double t1) const {
    const double r = Radius();
    if (capacity < 1 || r < GeoFineTolerance() || std::fabs(t1 - t0) < GeoFineTolerance())
        return 0;

    // The step whose chord on the projected circle keeps within the tolerance, evened out over
    // the interval, then bounded by nStart (at most this long) and capacity (at least this long).
    const double length = t1 - t0;
    // With radius 10 and tolerance 0.1 the cosine is 0.98, the angle 0.2003 and the step 2.003;
    // the chord then deviates by about 0.05. A tolerance above the radius is capped at half a
    // turn.
    const double cosine = 1.0 - 2.0 * std::fabs(tol) / r;
    const double angle = cosine > 1.0 ? 0.0 : (cosine < -1.0 ? std::numbers::pi : std::acos(cosine));
    const double chordStep = angle * r;
    // For length 62.83 and chord step 2.003 this gives 31 + 1 = 32 steps of 1.963. A zero
    // tolerance makes the even step 0, leaving the capacity to set the step.
    const double evenStep = length / (std::floor(length / chordStep) + 1.0);
    const double infinite = std::numeric_limits<double>::infinity();
    const double startStep = nStart == 0 ? chordStep : (nStart == 1 ? infinite : length / (nStart - 1));
    const double capacityStep = capacity == 1 ? infinite : length / (capacity - 1);
    // Capacity is applied last and so wins over tolerance and nStart: 17 points over 62.83 force
    // steps of 3.93.
    const double step = std::max(std::min(evenStep, startStep), capacityStep);

    int written = 0;
    // A reversed interval skips the loop and yields only P(t1).
    if (t0 < t1 - gTolerance && step > 0.0) {
        // Parameters are counted, not accumulated, so rounding cannot add a sample.
        for (int i = 0; written < capacity - 1; ++i) {
            const double t = t0 + i * step;
            // Stops short of the end so that P(t1), written below into the slot kept free, has no
            // near-duplicate before it.
            if (t >= t1 - gTolerance)
                break;
            out[written++] = EvaluateAt(t);
        }
    }
    out[written++] = EvaluateAt(t1);
    return written;
}
