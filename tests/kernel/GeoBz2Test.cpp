// Tests of the quadratic Bezier curve GeoBz2: parameterisation and continuations, tangents,
// re-parameterisation, comparison, the clamped closest-point search, offsets and the way the
// offset vector follows every transformation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>

#include "kernel/GeoAxes.h"
#include "kernel/GeoBz2.h"
#include "kernel/GeoBz3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// The arch (0,0,0) - (1,1,0) - (2,0,0): M = (1, 0.5, 0), L = 2 sqrt(1.25).
GeoBz2 Arch() {
    return GeoBz2({0.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, {2.0, 0.0, 0.0}, 0.0);
}
// This is the length of the polygon start - M - end, not the arc length, which is sqrt(2) +
// asinh(1), about 2.296. Inside the curve a parameter step is therefore not a distance along it.
const double kArchLength = 2.0 * std::sqrt(1.25);

// Bernstein form of the quadratic, independent of the de Casteljau steps of the class.
GeoVec3 Bernstein(const GeoBz2& c, double u) {
    // Leaves out offsetVector and parameterShift, so it can only be compared with a curve that has
    // no offset, and the caller has to convert u to t.
    return c.start * ((1 - u) * (1 - u)) + c.control * (2 * u * (1 - u)) + c.end * (u * u);
}

// A curve that is neither axis-aligned nor planar in z = 0, with a shift.
GeoBz2 TiltedCurve() {
    // The shift of 0.7 puts the natural start at t = -0.7, so a method that ignores the shift
    // shows up in the tests that use this curve.
    return GeoBz2({1.0, -2.0, 0.5}, {3.0, 1.0, 1.5}, {6.0, 0.5, -1.0}, 0.7);
}

} // namespace

// ---- Parameterisation --------------------------------------------------------------------------

TEST(GeoBz2Evaluate, ArchHasStoredLengthAndMidpoint) {
    const GeoBz2 arch = Arch();
    EXPECT_NEAR(arch.StoredLength(), 2.2360680, 1e-7);
    // Doubles near 2.236 lie about 4.4e-16 apart, so this tolerance leaves room for a rounding
    // difference of two steps and no more.
    EXPECT_NEAR(arch.StoredLength(), kArchLength, 1e-15);
    // Half the length is u = 0.5, which gives 0.25 (0,0,0) + 0.5 (1,1,0) + 0.25 (2,0,0) = (1, 0.5,
    // 0).
    EXPECT_POINTS_WITHIN(arch.PointAt(kArchLength / 2.0), {1.0, 0.5, 0.0}, 1e-12);
    EXPECT_EQ(arch.PointAt(0.0), arch.start);
    EXPECT_EQ(arch.PointAt(kArchLength), arch.end);
    double lo = 0.0;
    double hi = 0.0;
    arch.ParameterRange(lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, arch.StoredLength());
}

TEST(GeoBz2Evaluate, InteriorFollowsTheBernsteinForm) {
    const GeoBz2 curve = TiltedCurve();
    const double length = curve.StoredLength();
    for (double u : {0.05, 0.25, 0.5, 0.77, 0.999}) {
        SCOPED_TRACE(u);
        // Internal parameter x = t + s = u L.
        EXPECT_POINTS_WITHIN(curve.PointAt(u * length - curve.parameterShift), Bernstein(curve, u), 1e-12);
    }
}

TEST(GeoBz2Evaluate, ContinuesStraightBeyondBothEnds) {
    const GeoBz2 arch = Arch();
    // Each component of a unit vector along the legs (1,1,0) and (1,-1,0). Outside the natural
    // interval one unit of t is one unit of distance, so t = L + 1 lands at (2 + h, -h) and t = -1
    // at (-h, -h).
    const double h = std::sqrt(0.5);
    EXPECT_POINTS_WITHIN(arch.PointAt(kArchLength + 1.0), {2.0 + h, -h, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(arch.PointAt(-1.0), {-h, -h, 0.0}, 1e-12);
    // Far out the continuation stays on the end leg's line.
    const GeoVec3 far = arch.PointAt(kArchLength + 50.0);
    // The end leg runs along (1,-1,0) from (2,0,0), so on its line x - 2 equals -y.
    EXPECT_NEAR(far.x - 2.0, -far.y, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(far, arch.end), 50.0, 1e-9);
}

TEST(GeoBz2Evaluate, ShortCurveEvaluatesToItsStart) {
    const GeoVec3 p{3.0, 4.0, 5.0};
    const GeoBz2 point(p, p, p, 0.0);
    EXPECT_EQ(point.StoredLength(), 0.0);
    // With L = 0 there is no u = x / L and no leg to continue along, so parameters on both sides
    // of zero must still give the defined start point.
    for (double t : {-2.0, 0.0, 1.0, 7.5})
        EXPECT_EQ(point.PointAt(t), p);
}

// ---- Tangents ----------------------------------------------------------------------------------

TEST(GeoBz2Tangent, FollowsTheDerivativeAndTheEndLegs) {
    const GeoBz2 curve = TiltedCurve();
    const double length = curve.StoredLength();
    for (double u : {0.0, 0.3, 0.6, 1.0}) {
        SCOPED_TRACE(u);
        // Half the true derivative. The factor 2 is dropped because the vector is normalised
        // before the comparison, and only its direction counts.
        const GeoVec3 derivative = (curve.control - curve.start) * (1 - u) + (curve.end - curve.control) * u;
        EXPECT_POINTS_WITHIN(curve.TangentAt(u * length - curve.parameterShift),
                             derivative * (1.0 / GeoVec3Length(derivative)), 1e-12);
    }
    // Three units before the natural start the tangent no longer changes: it is the unit vector of
    // the first leg.
    EXPECT_POINTS_WITHIN(curve.TangentAt(-curve.parameterShift - 3.0),
                         GeoVec3Normalized(curve.control - curve.start), 1e-15);
    // The shift is not subtracted here, so the internal parameter is L + 3.7, still well past the
    // end.
    EXPECT_POINTS_WITHIN(curve.TangentAt(length + 3.0), GeoVec3Normalized(curve.end - curve.control), 1e-15);
}

TEST(GeoBz2Tangent, ControlOnTheEndGivesAZeroEndTangent) {
    const GeoBz2 curve({0.0, 0.0, 0.0}, {4.0, 2.0, 0.0}, {4.0, 2.0, 0.0}, 0.0);
    // The derivative at u = 1 is a multiple of end - control, here zero. The expected answer is
    // the zero vector and not a NaN from normalising it, so callers must be ready for a tangent
    // without a direction.
    EXPECT_EQ(curve.TangentAt(curve.StoredLength()), gZeroVector);
    EXPECT_EQ(curve.TangentAt(curve.StoredLength() + 1.0), gZeroVector);
    EXPECT_POINTS_WITHIN(curve.TangentAt(0.0), GeoVec3Normalized({4.0, 2.0, 0.0}), 1e-15);
}

// ---- Re-parameterisation -----------------------------------------------------------------------

TEST(GeoBz2Parameter, MoveStartToShiftsTheNaturalInterval) {
    const GeoBz2 arch = Arch();
    GeoBz2 moved = arch;
    // The point that was at t = 0.8 becomes the new t = 0. The geometry stays as it is, and the
    // natural interval moves from [0, L] to [-0.8, L - 0.8].
    moved.MoveStartTo(0.8);
    double lo = 0.0;
    double hi = 0.0;
    moved.ParameterRange(lo, hi);
    EXPECT_DOUBLE_EQ(lo, -0.8);
    EXPECT_DOUBLE_EQ(hi, kArchLength - 0.8);
    // On the old parameter these are -2.2, 0, 0.8, 1.3 and 2.8, so the start continuation, the
    // start itself, the interior and the end continuation are each visited.
    for (double t : {-3.0, -0.8, 0.0, 0.5, 2.0})
        EXPECT_POINTS_WITHIN(moved.PointAt(t), arch.PointAt(t + 0.8), 1e-12);
}

TEST(GeoBz2Parameter, ReversedCurveRetracesTheCurve) {
    GeoBz2 curve = TiltedCurve();
    // The offset is set before the copy so that Reverse has to deal with it: the tangent changes
    // sign at every point, yet the offset points must stay where they were.
    curve.offsetVector = {0.0, 0.3, 0.4};
    GeoBz2 reversed = curve;
    reversed.Reverse();
    EXPECT_EQ(reversed.start, curve.end);
    EXPECT_EQ(reversed.end, curve.start);
    // Across the start continuation, the interior and the end continuation; offset included.
    for (double t : {-4.0, -0.7, 0.0, 1.3, 3.0, 6.5, 10.0}) {
        SCOPED_TRACE(t);
        // Reversal maps t to -t, so the natural interval [-s, L - s] becomes [s - L, s] and the
        // new shift is L - s.
        EXPECT_POINTS_WITHIN(reversed.PointAt(-t), curve.PointAt(t), 1e-9);
        EXPECT_POINTS_WITHIN(reversed.TangentAt(-t), -curve.TangentAt(t), 1e-9);
    }
    // A second reversal turns the shift L - s into L - (L - s) = s. That subtraction may round,
    // which is why the shift is compared with EXPECT_DOUBLE_EQ and not exactly.
    reversed.Reverse();
    EXPECT_EQ(reversed.start, curve.start);
    EXPECT_EQ(reversed.offsetVector, curve.offsetVector);
    EXPECT_DOUBLE_EQ(reversed.parameterShift, curve.parameterShift);
}

TEST(GeoBz2Parameter, ScaleMultipliesLengthAndShift) {
    const GeoBz2 curve = TiltedCurve();
    const GeoVec3 centre{1.0, 1.0, 1.0};
    struct Case {
        const char* name;
        double factor;
    } cases[] = {{"enlarged", 2.0}, {"shrunk", 0.25}, {"point-reflected and enlarged", -2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoBz2 scaled = curve;
        scaled.ScaleAbout(centre, c.factor);
        // A negative factor also reflects at the centre, but lengths grow by its absolute value:
        // with -2 the shift 0.7 becomes 1.4, not -1.4.
        const double magnitude = std::fabs(c.factor);
        EXPECT_DOUBLE_EQ(scaled.StoredLength(), curve.StoredLength() * magnitude);
        EXPECT_DOUBLE_EQ(scaled.parameterShift, curve.parameterShift * magnitude);
        for (double t : {-2.0, 0.0, 1.5, 4.0, 9.0}) {
            GeoVec3 image = curve.PointAt(t);
            // Changes image in place. The point function takes the factor before the centre, while
            // the curve method takes the centre first.
            GeoVec3ScaleAbout(image, c.factor, centre);
            // The parameter scales with the lengths, so the image of the point at t is found at
            // |factor| t, on the continuations too.
            EXPECT_POINTS_WITHIN(scaled.PointAt(magnitude * t), image, 1e-9);
        }
    }
}

// ---- Comparison and validity -------------------------------------------------------------------

TEST(GeoBz2Compare, SameCurveWithinTolerance) {
    const GeoBz2 arch = Arch();
    GeoBz2 nearCopy = arch;
    // Half the tolerance must still count as equal, while the two tolerances used for farCopy must
    // not. Values close to the limit itself are avoided.
    nearCopy.control.x += 0.5 * gTolerance;
    nearCopy.MoveStartTo(0.3); // the shift is not compared
    EXPECT_TRUE(arch.IsSameCurve(nearCopy));
    GeoBz2 farCopy = arch;
    farCopy.end.y += 2.0 * gTolerance;
    EXPECT_FALSE(arch.IsSameCurve(farCopy));
    // An offset copy is another curve.
    GeoBz2 offsetCopy = arch;
    offsetCopy.offsetVector = {0.0, 0.0, 1.0};
    EXPECT_FALSE(arch.IsSameCurve(offsetCopy));
    // A cubic with the same first three points is another kind of curve.
    const GeoBz3 cubic(arch.start, arch.control, arch.control, arch.end, 0.0);
    // Asked in both directions, because each class has to reject the other kind by itself.
    EXPECT_FALSE(arch.IsSameCurve(cubic));
    EXPECT_FALSE(cubic.IsSameCurve(arch));
}

TEST(GeoBz2Compare, ValidityNeedsDefinedPoints) {
    EXPECT_TRUE(Arch().IsValid());
    GeoBz2 curve = Arch();
    // A coordinate of 9e7 already counts as undefined, while 8.9e7 is still accepted, so the limit
    // lies above 8.9e7 and no higher than 9e7.
    curve.control.y = 9e7;
    EXPECT_FALSE(curve.IsValid());
    curve.control.y = 8.9e7;
    EXPECT_TRUE(curve.IsValid());
}

// ---- Closest point -----------------------------------------------------------------------------

TEST(GeoBz2Closest, PointBeyondTheEndFindsTheContinuation) {
    const GeoBz2 arch = Arch();
    // The added (0.1, 0.1, 0) is perpendicular to the end direction (1,-1,0), so it moves the
    // point off the line without moving its foot, which stays at L + 2.
    const GeoVec3 beyond = arch.PointAt(kArchLength + 2.0) + GeoVec3{0.1, 0.1, 0.0}; // a little off the line
    const double t = arch.ClosestParameter(beyond);
    EXPECT_NEAR(t, kArchLength + 2.0, 1e-6);
    // An interval that stops at the natural end stops the foot there.
    GeoVec3 foot;
    // Unlike ClosestParameter, this search is bounded by the given interval. The unbounded foot at
    // L + 2 lies outside it, so the upper bound comes back and foot receives the end point.
    EXPECT_DOUBLE_EQ(arch.ClosestPointInRange(beyond, foot, 0.0, kArchLength, GeoFineTolerance()),
                     kArchLength);
    EXPECT_POINTS_WITHIN(foot, arch.end, 1e-12);
    // Before the start, too.
    const GeoVec3 before = arch.PointAt(-1.5);
    EXPECT_NEAR(arch.ClosestParameter(before), -1.5, 1e-6);
}

TEST(GeoBz2Closest, EmptyIntervalReturnsItsStartAndLeavesTheSeed) {
    const GeoBz2 arch = Arch();
    // A point far from the arch, so that a write to it by the call below would be noticed.
    GeoVec3 seed{7.0, 8.0, 9.0};
    EXPECT_EQ(arch.ClosestPointInRange({1.0, 3.0, 0.0}, seed, 0.4, 0.4, GeoFineTolerance()), 0.4);
    EXPECT_EQ(seed, GeoVec3(7.0, 8.0, 9.0));
}

TEST(GeoBz2Closest, FootIsNearestAmongDenseSamples) {
    const unsigned seed = 2024;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    // The fixed seed repeats the same trials on each run. The standard fixes the output of mt19937
    // but not how the distribution maps it, so another standard library may test other points.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-3.0, 5.0);
    const GeoBz2 curve = TiltedCurve();
    double lo = 0.0;
    double hi = 0.0;
    curve.ParameterRange(lo, hi);
    for (int trial = 0; trial < 40; ++trial) {
        const GeoVec3 q{coordinate(random), coordinate(random), coordinate(random)};
        GeoVec3 foot;
        const double t = curve.ClosestPointInRange(q, foot, lo, hi, GeoFineTolerance());
        EXPECT_GE(t, lo);
        EXPECT_LE(t, hi);
        // The returned parameter and the returned point must describe the same place on the curve.
        EXPECT_POINTS_WITHIN(foot, curve.PointAt(t), 1e-12);
        double nearest = gInfinite;
        // The 2001 samples include both ends of the interval. They can only overestimate the true
        // minimum distance, which is why the check below is one-sided.
        for (int i = 0; i <= 2000; ++i)
            nearest = std::min(nearest, GeoVec3Distance(q, curve.PointAt(lo + (hi - lo) * i / 2000.0)));
        // A search caught in a local minimum that is clearly farther away than the nearest one
        // fails here. The margin of 1e-6 allows for the search stopping at its tolerance.
        EXPECT_LE(GeoVec3Distance(q, foot), nearest + 1e-6) << "trial " << trial;
    }
}

// ---- Offsets -----------------------------------------------------------------------------------

TEST(GeoBz2Offset, ParallelThroughPointKeepsItsDistance) {
    const GeoBz2 arch = Arch();
    // The arch runs clockwise; left of its travel lies the outside, above the apex.
    const GeoVec3 through{1.0, 0.5 + 3.0, 0.0};
    // The foot of (1, 3.5, 0) is the apex (1, 0.5, 0), so the offset distance is 3.
    const std::unique_ptr<GeoKrv> parallel = arch.ParallelThroughPoint(through);
    ASSERT_EQ(parallel->TypeCode(), CURVE_BEZIER2);
    EXPECT_POINTS_WITHIN(parallel->PointAt(kArchLength / 2.0), through, 1e-9);
    for (double t : {-1.0, 0.0, 0.4, 1.1, 2.0, kArchLength, 3.5}) {
        SCOPED_TRACE(t);
        const GeoVec3 base = arch.PointAt(t);
        // The parallel keeps the parameter of its base curve, so both can be evaluated at the same
        // t and subtracted. The list of parameters also reaches both continuations.
        const GeoVec3 moved = parallel->PointAt(t) - base;
        EXPECT_NEAR(GeoVec3Length(moved), 3.0, 1e-9);
        EXPECT_NEAR(GeoVec3Dot(moved, arch.TangentAt(t)), 0.0, 1e-9);
        // A positive z component of tangent x displacement means left of the travel as seen from
        // +Z.
        EXPECT_GT(GeoVec3Cross(arch.TangentAt(t), moved).z, 0.0); // on the left
    }
}

TEST(GeoBz2Offset, TowardPointUsesTheDistanceUnsigned) {
    const GeoBz2 arch = Arch();
    // The point lies 0.3 below the apex, its foot. It only chooses the side: the offset curve
    // moves 0.25 that way, to y = 0.5 - 0.25, and does not pass through the point.
    const GeoVec3 inside{1.0, 0.2, 0.0}; // below the apex, right of the travel
    for (double d : {0.25, -0.25}) {
        SCOPED_TRACE(d);
        const std::unique_ptr<GeoKrv> offset = arch.OffsetTowardPointCurve(d, inside);
        EXPECT_POINTS_WITHIN(offset->PointAt(kArchLength / 2.0), {1.0, 0.25, 0.0}, 1e-9);
    }
    // A point on the curve gives an equal copy.
    const std::unique_ptr<GeoKrv> same = arch.OffsetTowardPointCurve(2.0, arch.PointAt(0.9));
    // A point on the curve names no side, so the requested distance of 2 is dropped and the offset
    // vector remains zero.
    EXPECT_POINTS_WITHIN(static_cast<const GeoBz2&>(*same).offsetVector, gZeroVector, 1e-12);
}

TEST(GeoBz2Offset, GenericOffsetCurveHonoursTheSign) {
    const GeoBz2 arch = Arch();
    // The arch bends most at its apex, with a radius of curvature of 1. At 0.5 on the inner side
    // the offset therefore has no cusp; a distance of 1 or more would give one.
    for (double d : {0.5, -0.5}) {
        SCOPED_TRACE(d);
        double t0 = 0.0;
        double t1 = kArchLength;
        const std::unique_ptr<GeoKrv> offset = arch.OffsetCurve(d, gUnitZ, t0, t1);
        ASSERT_NE(offset, nullptr);
        for (double t : {0.3, 1.0, 1.9}) {
            // A positive distance goes along normal x tangent, which is left of the travel for +Z.
            // At the start the tangent is (h, h, 0) with h = sqrt(0.5), so d = 0.5 moves the point
            // by about (-0.354, 0.354, 0).
            const GeoVec3 expected = arch.PointAt(t) + GeoVec3Cross(gUnitZ, arch.TangentAt(t)) * d;
            EXPECT_POINTS_WITHIN(offset->PointAt(t), expected, 1e-9);
        }
        EXPECT_POINTS_WITHIN(offset->PointAt(t0), arch.start + GeoVec3Cross(gUnitZ, arch.TangentAt(0.0)) * d,
                             1e-6);
    }
}

// ---- Transformations carry the offset vector ---------------------------------------------------

namespace {

// Pairs an operation on a curve with the same operation on a single point, so that the image of a
// curve can be checked point by point.
struct Transform {
    const char* name;
    std::function<void(GeoKrv&)> applyToCurve;
    // Takes the point by value, so that kernel functions which change their argument work on a
    // copy and the caller's point stays as it was.
    std::function<GeoVec3(GeoVec3)> applyToPoint;
    double parameterScale; // the image of the point at t lies at parameterScale * t
};

std::vector<Transform> RigidAndSimilarTransforms() {
    const GeoGrd axis({1.0, 2.0, -1.0}, {1.0, -1.0, 2.0});
    const GeoPlane plane = GeoPlaneFromPointNormal({0.5, 0.5, 0.0}, {1.0, 2.0, 0.5});
    const GeoVec3 centre{2.0, -1.0, 0.5};
    GeoAxes frame = GeoAxesFromXY({1.0, 1.0, 1.0}, {0.0, 1.0, 1.0}, {1.0, 0.0, 0.0});
    // Flipping Z gives this frame the opposite handedness. Transforming with it includes a
    // reflection, which reverses the sense of cross products, so the offset vector needs different
    // treatment than under a pure rotation.
    GeoAxes mirroredFrame = frame;
    GeoAxesFlipZ(mirroredFrame);
    // Both functions of an entry must use the same numbers, or the comparison means nothing. The
    // last value is the absolute scale factor, 1.5 and 0.5 for the two scalings and 1.0 where
    // lengths are kept. The lambdas capture by value because they outlive the locals above.
    return {
        {"translate",
         [](GeoKrv& c) {
             c.Translate({1.0, -2.0, 3.0});
         },
         [](GeoVec3 p) {
             return p + GeoVec3{1.0, -2.0, 3.0};
         },
         1.0},
        {"rotate about x", [](GeoKrv& c) { c.RotateAboutX(0.7); },
         [](GeoVec3 p) { return GeoVec3RotateAboutX(p, 0.7); }, 1.0},
        {"rotate about y", [](GeoKrv& c) { c.RotateAboutY(-1.1); },
         [](GeoVec3 p) { return GeoVec3RotateAboutY(p, -1.1); }, 1.0},
        {"rotate about z", [](GeoKrv& c) { c.RotateAboutZ(2.0); },
         [](GeoVec3 p) { return GeoVec3RotatedXY(p, 2.0); }, 1.0},
        {"rotate about axis", [axis](GeoKrv& c) { c.RotateAboutAxis(axis, 0.9); },
         [axis](GeoVec3 p) { return GeoVec3RotateAboutAxis(p, 0.9, axis); }, 1.0},
        {"mirror in plane", [plane](GeoKrv& c) { c.MirrorInPlane(plane); },
         [plane](GeoVec3 p) { return GeoVec3MirrorInPlane(p, plane); }, 1.0},
        {"mirror at line", [axis](GeoKrv& c) { c.MirrorAtLine(axis); },
         [axis](GeoVec3 p) { return GeoVec3MirrorAtLine(p, axis); }, 1.0},
        {"mirror at point", [centre](GeoKrv& c) { c.MirrorAtPoint(centre); },
         [centre](GeoVec3 p) { return GeoVec3MirrorAtPoint(p, centre); }, 1.0},
        {"scale", [centre](GeoKrv& c) { c.ScaleAbout(centre, 1.5); },
         [centre](GeoVec3 p) { return GeoVec3ScaleAbout(p, 1.5, centre); }, 1.5},
        {"scale negative", [centre](GeoKrv& c) { c.ScaleAbout(centre, -0.5); },
         [centre](GeoVec3 p) { return GeoVec3ScaleAbout(p, -0.5, centre); }, 0.5},
        {"from frame", [frame](GeoKrv& c) { c.TransformFromFrame(frame); },
         [frame](GeoVec3 p) { return GeoVec3ToGlobal(p, frame); }, 1.0},
        {"from mirrored frame", [mirroredFrame](GeoKrv& c) { c.TransformFromFrame(mirroredFrame); },
         [mirroredFrame](GeoVec3 p) { return GeoVec3ToGlobal(p, mirroredFrame); }, 1.0},
        {"to mirrored frame", [mirroredFrame](GeoKrv& c) { c.TransformToFrame(mirroredFrame); },
         [mirroredFrame](GeoVec3 p) { return GeoVec3ToLocal(p, mirroredFrame); }, 1.0},
    };
}

} // namespace

// The image of an offset curve must be the offset of the image: every point of the offset
// curve maps to the point of the transformed offset curve at the corresponding parameter.
TEST(GeoBz2Transform, OffsetCurveStaysTheOffsetOfTheImage) {
    for (bool cubic : {false, true}) {
        std::unique_ptr<GeoKrv> base =
            cubic ? std::unique_ptr<GeoKrv>(std::make_unique<GeoBz3>(
                        GeoVec3{0, 0, 0}, GeoVec3{1, 2, 0}, GeoVec3{3, -1, 0}, GeoVec3{4, 1, 0}, 0.0))
                  : std::unique_ptr<GeoKrv>(std::make_unique<GeoBz2>(Arch()));
        // The step of 0.6 is in general not perpendicular to the curve, so the offset distance is
        // at most 0.6. It only has to differ from zero for the offset to be tested.
        const std::unique_ptr<GeoKrv> offset =
            base->ParallelThroughPoint(base->PointAt(0.8) + GeoVec3{0, 0.6, 0});
        for (const Transform& transform : RigidAndSimilarTransforms()) {
            SCOPED_TRACE(::testing::Message() << (cubic ? "cubic, " : "quadratic, ") << transform.name);
            // Each transformation starts from a fresh copy, so that they do not add up.
            std::unique_ptr<GeoKrv> image = offset->Clone();
            transform.applyToCurve(*image);
            // The value -1.0 lies on the start continuation of both curves. 3.0 is past the end of
            // the arch (L about 2.24) but inside the cubic (L about 4.50).
            for (double t : {-1.0, 0.2, 0.8, 1.7, 3.0}) {
                EXPECT_POINTS_WITHIN(image->PointAt(transform.parameterScale * t),
                                     transform.applyToPoint(offset->PointAt(t)), 1e-9)
                    << "t = " << t;
            }
        }
    }
}

TEST(GeoBz2Transform, MirroredOffsetIsTheOffsetOfTheMirroredCurve) {
    const GeoBz2 arch = Arch();
    const GeoVec3 through{1.0, 1.5, 0.0};
    std::unique_ptr<GeoKrv> mirroredOffset = arch.ParallelThroughPoint(through);
    const GeoPlane mirror = GeoPlaneFromPointNormal({3.0, 0.0, 0.0}, {1.0, 1.0, 0.0});
    // The plane maps (x, y) to (3 - y, 3 - x), so the apex goes to (2.5, 2) and the through point
    // to (1.5, 2). The travel there now points along -Y, and the offset has changed from its left
    // to its right. An offset vector left unadapted would put the curve on the wrong side.
    mirroredOffset->MirrorInPlane(mirror);

    GeoBz2 mirroredArch = arch;
    mirroredArch.MirrorInPlane(mirror);
    GeoVec3 mirroredThrough = through;
    GeoVec3MirrorInPlane(mirroredThrough, mirror);
    const std::unique_ptr<GeoKrv> offsetOfMirrored = mirroredArch.ParallelThroughPoint(mirroredThrough);

    // Compares the stored vectors as well as the points: mirroring then offsetting must leave the
    // same state as offsetting then mirroring.
    EXPECT_POINTS_WITHIN(static_cast<const GeoBz2&>(*mirroredOffset).offsetVector,
                         static_cast<const GeoBz2&>(*offsetOfMirrored).offsetVector, 1e-9);
    for (double t : {-0.5, 0.0, 0.7, 1.4, kArchLength, 3.0})
        EXPECT_POINTS_WITHIN(mirroredOffset->PointAt(t), offsetOfMirrored->PointAt(t), 1e-9) << "t = " << t;
}

// ---- Planes ------------------------------------------------------------------------------------

TEST(GeoBz2Plane, CarrierPlaneRunsThroughTheThreePoints) {
    const GeoBz2 arch = Arch();
    EXPECT_TRUE(arch.IsPlanar());
    const GeoPlane plane = arch.CarrierPlane();
    // (1,1,0) x (2,0,0) = (0,0,-2): the arch runs clockwise about +Z.
    EXPECT_POINTS_WITHIN(plane.normal, {0.0, 0.0, -1.0}, 1e-15);
    EXPECT_TRUE(arch.LiesInPlane(plane));
    // Neither the base point nor the sense of the normal matters, only whether the curve lies in
    // the plane.
    EXPECT_TRUE(arch.LiesInPlane(GeoPlaneFromPointNormal({5.0, 5.0, 0.0}, gUnitZ)));
    EXPECT_FALSE(arch.LiesInPlane(GeoPlaneFromPointNormal({0.0, 0.0, 1e-3}, gUnitZ)));

    // Collinear points lie in many planes, so the curve counts as planar while its carrier plane
    // is undetermined and reported as invalid. Code that needs the plane has to check it, not just
    // IsPlanar.
    const GeoBz2 straight({0, 0, 0}, {1, 1, 1}, {3, 3, 3}, 0.0);
    EXPECT_TRUE(straight.IsPlanar());
    EXPECT_FALSE(GeoPlaneIsValid(straight.CarrierPlane()));
    GeoBz2 invalid = Arch();
    // Far above the limit for defined coordinates, so the carrier plane must carry the undefined
    // point and not a result computed from 1e9.
    invalid.end.x = 1e9;
    EXPECT_EQ(invalid.CarrierPlane().point, gUndefinedPoint);
}
