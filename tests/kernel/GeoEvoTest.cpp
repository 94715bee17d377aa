// Tests of the involute GeoEvo: the involute of the base circle and its shifted and offset
// forms, the parameter bookkeeping of Reverse and MoveStartTo, tangents, the foot-point search
// (an open curve searched from both branches), parallels, transforms and the involute function.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoEvo.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The involute of the examples: base radius 10 about the origin, cusp at (10, 0, 0).
GeoEvo PlainInvolute() {
    return GeoEvo(gOrigin, gUnitZ, {10.0, 0.0, 0.0}, 0.0, 0.0, 0.0);
}

// A root-fillet-like curve in a tilted plane: radial shift, offset and a parameter shift.
GeoEvo TiltedFillet() {
    return GeoEvo({1.0, -2.0, 0.5}, {1.0, 2.0, 2.0}, {3.0, 0.0, -1.5}, -1.2, 0.4, 2.0);
}

// The involute of radius r by its textbook formula r (cos p + p sin p, sin p - p cos p).
GeoVec3 TextbookInvolute(double r, double phi) {
    return {r * (std::cos(phi) + phi * std::sin(phi)), r * (std::sin(phi) - phi * std::cos(phi)), 0.0};
}

double SampledDistance(const GeoKrv& curve, double t0, double t1, const GeoVec3& p, int samples = 40000) {
    double best = 1e300;
    for (int i = 0; i <= samples; ++i)
        best = std::min(best, GeoVec3Distance(p, curve.PointAt(t0 + (t1 - t0) * i / samples)));
    return best;
}

GeoVec3 DifferenceTangent(const GeoKrv& curve, double t) {
    return GeoVec3Normalized(curve.PointAt(t + 1e-6) - curve.PointAt(t - 1e-6));
}

// ---- Construction and evaluation ---------------------------------------------------------------

TEST(GeoEvoConstruct, ExamplePointsFollowTheTextbookInvolute) {
    const GeoEvo involute = PlainInvolute();
    EXPECT_EQ(involute.TypeCode(), CURVE_INVOLUTE);
    EXPECT_STREQ(involute.TypeName(), "GeoEvo");
    EXPECT_DOUBLE_EQ(involute.BaseRadius(), 10.0);
    EXPECT_VEC_NEAR(involute.PointAt(0.0), {10.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(involute.PointAt(10.0), {13.8177, 3.0117, 0.0}, 1e-4);
    EXPECT_VEC_NEAR(involute.PointAt(-10.0), {13.8177, -3.0117, 0.0}, 1e-4);
    for (double t : {-55.0, -3.0, 0.5, 7.0, 31.0})
        EXPECT_VEC_NEAR(involute.PointAt(t), TextbookInvolute(10.0, t / 10.0), 1e-12) << t;
}

TEST(GeoEvoConstruct, ProjectsTheStartVectorAndNormalisesTheNormal) {
    const GeoEvo involute(gOrigin, {0.0, 0.0, 2.0}, {10.0, 0.0, 5.0}, 0.0, 0.0, 0.0);
    EXPECT_VEC_NEAR(involute.startVector, {10.0, 0.0, 0.0}, 1e-15);
    EXPECT_VEC_NEAR(involute.normal, {0.0, 0.0, 1.0}, 1e-15);
    EXPECT_EQ(involute.reversed, 0);
}

TEST(GeoEvoConstruct, OffsetMovesAlongTheCurveNormal) {
    const GeoEvo base = PlainInvolute();
    const GeoEvo offset(gOrigin, gUnitZ, {10.0, 0.0, 0.0}, 0.0, 1.0, 0.0);
    EXPECT_VEC_NEAR(offset.PointAt(10.0) - base.PointAt(10.0), {std::sin(1.0), -std::cos(1.0), 0.0}, 1e-12);
    EXPECT_VEC_NEAR(offset.PointAt(-10.0) - base.PointAt(-10.0), {std::sin(1.0), std::cos(1.0), 0.0}, 1e-12);
}

TEST(GeoEvoConstruct, RadialShiftMovesTheGeneratingPointOutward) {
    // At s = 0 the generating point lies k beyond the base point along the radius; elsewhere
    // it stays the distance k from the tangent line's point, along the radius.
    const GeoEvo shifted(gOrigin, gUnitZ, {10.0, 0.0, 0.0}, 2.0, 0.0, 0.0);
    const GeoEvo plain = PlainInvolute();
    EXPECT_VEC_NEAR(shifted.PointAt(0.0), {12.0, 0.0, 0.0}, 1e-12);
    const double phi = 0.8;
    EXPECT_VEC_NEAR(shifted.PointAt(10.0 * phi) - plain.PointAt(10.0 * phi),
                    {2.0 * std::cos(phi), 2.0 * std::sin(phi), 0.0}, 1e-12);
}

TEST(GeoEvoConstruct, DegenerateAndValidity) {
    const GeoEvo degenerate({1.0, 2.0, 3.0}, gUnitZ, {0.0, 0.0, 4.0}, 0.0, 0.0, 0.0);
    EXPECT_FALSE(degenerate.IsValid());
    EXPECT_EQ(degenerate.PointAt(5.0), GeoVec3(1.0, 2.0, 3.0));
    EXPECT_EQ(degenerate.TangentAt(5.0), gZeroVector);
    EXPECT_EQ(degenerate.RefineFootParameter({9.0, 9.0, 9.0}, 3.0), 0.0);
    EXPECT_TRUE(PlainInvolute().IsValid());
    EXPECT_FALSE(GeoEvo(gUndefinedPoint, gUnitZ, gUnitX, 0.0, 0.0, 0.0).IsValid());
    EXPECT_FALSE(GeoEvo(gOrigin, gZeroVector, gUnitX, 0.0, 0.0, 0.0).IsValid());
}

TEST(GeoEvoConstruct, ShapeQueries) {
    EXPECT_FALSE(PlainInvolute().IsSmooth());
    EXPECT_TRUE(GeoEvo(gOrigin, gUnitZ, {10.0, 0.0, 0.0}, 1.0, 0.0, 0.0).IsSmooth());
    EXPECT_TRUE(PlainInvolute().IsPlanar());
    // An unwound string has no period: the involute is open.
    EXPECT_FALSE(PlainInvolute().IsClosed());
    EXPECT_EQ(PlainInvolute().Period(), gInfinite);
    double lo = 0.0;
    double hi = 0.0;
    GeoEvo shifted = PlainInvolute();
    shifted.MoveStartTo(3.0);
    shifted.ParameterRange(lo, hi);
    EXPECT_DOUBLE_EQ(lo, -20.0 * kPi - 3.0);
    EXPECT_DOUBLE_EQ(hi, 20.0 * kPi - 3.0);
}

// ---- Parameter bookkeeping ---------------------------------------------------------------------

TEST(GeoEvoParameter, ReverseAndMoveStartToForEveryState) {
    struct Case {
        const char* name;
        bool reversed;
        double shift;
    };
    const Case cases[] = {{"plain", false, 0.0},
                          {"shifted", false, 3.5},
                          {"reversed", true, 0.0},
                          {"reversed and shifted", true, -2.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoEvo original = TiltedFillet();
        original.parameterShift = c.shift;
        original.reversed = c.reversed ? 1 : 0;
        GeoEvo reversed = original;
        reversed.Reverse();
        GeoEvo moved = original;
        moved.MoveStartTo(5.0);
        for (double t : {-12.0, -1.0, 0.0, 4.0, 9.5}) {
            SCOPED_TRACE(t);
            EXPECT_EQ(reversed.PointAt(-t), original.PointAt(t));
            EXPECT_VEC_NEAR(moved.PointAt(t), original.PointAt(t + 5.0), 1e-12);
        }
        EXPECT_VEC_NEAR(moved.PointAt(0.0), original.PointAt(5.0), 1e-12);
        // The natural range covers one turn on either side of the cusp in both senses.
        double lo = 0.0;
        double hi = 0.0;
        reversed.ParameterRange(lo, hi);
        const double turn = 2.0 * kPi * reversed.BaseRadius();
        EXPECT_NEAR(std::fabs(reversed.CurveParameter(lo)), turn, 1e-12);
        EXPECT_NEAR(std::fabs(reversed.CurveParameter(hi)), turn, 1e-12);
        reversed.Reverse();
        EXPECT_TRUE(reversed.IsSameCurve(original));
        const std::unique_ptr<GeoKrv> clone = original.Clone();
        for (double t : {-3.0, 2.0})
            EXPECT_EQ(clone->PointAt(t), original.PointAt(t));
    }
}

TEST(GeoEvoParameter, SameCurveIgnoresParameterisationButNotShape) {
    const GeoEvo original = TiltedFillet();
    GeoEvo other = original;
    other.Reverse();
    other.MoveStartTo(4.0);
    EXPECT_TRUE(other.IsSameCurve(original));
    other = original;
    other.offset += 1e-12;
    EXPECT_FALSE(other.IsSameCurve(original));
    other = original;
    other.radialShift = 0.0;
    EXPECT_FALSE(other.IsSameCurve(original));
}

// ---- Tangents ----------------------------------------------------------------------------------

TEST(GeoEvoTangent, ExampleTangents) {
    const GeoEvo involute = PlainInvolute();
    EXPECT_VEC_NEAR(involute.TangentAt(10.0), {std::cos(1.0), std::sin(1.0), 0.0}, 1e-12);
    EXPECT_VEC_NEAR(involute.TangentAt(-10.0), {-std::cos(1.0), std::sin(1.0), 0.0}, 1e-12);
    EXPECT_VEC_NEAR(involute.TangentAt(0.0), {1.0, 0.0, 0.0}, 1e-15);
    GeoEvo reversed = involute;
    reversed.Reverse();
    EXPECT_VEC_NEAR(reversed.TangentAt(0.0), {1.0, 0.0, 0.0}, 1e-15);
}

TEST(GeoEvoTangent, TangentFollowsTheCallerParameter) {
    for (const bool reverse : {false, true}) {
        GeoEvo curve = TiltedFillet();
        if (reverse)
            curve.Reverse();
        SCOPED_TRACE(reverse ? "reversed" : "forward");
        for (double t : {-20.0, -6.0, 1.0, 8.0, 25.0})
            EXPECT_VEC_NEAR(curve.TangentAt(t), DifferenceTangent(curve, t), 1e-6) << t;
    }
}

// ---- Foot points -------------------------------------------------------------------------------

TEST(GeoEvoClosest, PointsOnTheCurveAreFoundOnBothBranches) {
    struct Case {
        const char* name;
        bool reverse;
        double shift;
    };
    const Case cases[] = {{"plain", false, 0.0}, {"shifted", false, 7.0}, {"reversed", true, -4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoEvo involute = PlainInvolute();
        involute.MoveStartTo(c.shift);
        if (c.reverse)
            involute.Reverse();
        for (double s : {-35.0, -12.0, -6.0, 6.0, 15.0, 30.0}) {
            const double t = involute.CallerParameter(s);
            SCOPED_TRACE(t);
            // Moved off the curve to its convex side, away from its centre of curvature, at
            // parameters well away from the crossings of the two branches (|s| near 45).
            const double sense = involute.reversed ? -1.0 : 1.0;
            const GeoVec3 convexSide = GeoVec3Cross(involute.TangentAt(t) * sense, gUnitZ);
            const GeoVec3 point = involute.PointAt(t) + convexSide * 0.2;
            EXPECT_NEAR(involute.ClosestParameter(point), t, 1e-7);
            GeoVec3 seed = point;
            const double found = involute.ClosestPointInRange(point, seed, t - 30.0, t + 30.0, 0.0);
            EXPECT_NEAR(found, t, 1e-7);
            EXPECT_VEC_NEAR(seed, involute.PointAt(t), 1e-6);
        }
    }
}

TEST(GeoEvoClosest, FootIsTheNearestPointOfTheRange) {
    const unsigned seedValue = 1142;
    SCOPED_TRACE(::testing::Message() << "seed " << seedValue);
    std::mt19937 random(seedValue);
    std::uniform_real_distribution<double> coordinate(-40.0, 40.0);
    for (const GeoEvo& curve : {PlainInvolute(), TiltedFillet()}) {
        for (int i = 0; i < 30; ++i) {
            const GeoVec3 point =
                curve.center + GeoVec3(coordinate(random), coordinate(random), coordinate(random) * 0.1);
            SCOPED_TRACE(i);
            double lo = 0.0;
            double hi = 0.0;
            curve.ParameterRange(lo, hi);
            const double t = curve.ClosestParameterInRange(point, lo, hi, 0.0);
            EXPECT_GE(t, lo);
            EXPECT_LE(t, hi);
            EXPECT_LE(GeoVec3Distance(point, curve.PointAt(t)), SampledDistance(curve, lo, hi, point) + 1e-6);
        }
    }
}

TEST(GeoEvoClosest, RestrictedRangeGivesItsNearestPoint) {
    const GeoEvo involute = PlainInvolute();
    // Near the point of t = 20, searched only over [0, 10]: the end at 10 is nearest.
    const GeoVec3 point = involute.PointAt(20.0);
    const double t = involute.ClosestParameterInRange(point, 0.0, 10.0, 0.0);
    EXPECT_NEAR(t, 10.0, 1e-9);
    // Searched over the other branch only.
    const double other = involute.ClosestParameterInRange(point, -60.0, 0.0, 0.0);
    EXPECT_LE(other, 0.0);
    EXPECT_LE(GeoVec3Distance(point, involute.PointAt(other)),
              SampledDistance(involute, -60.0, 0.0, point) + 1e-6);
}

TEST(GeoEvoClosest, SecantRefinementStaysOnItsBranch) {
    const GeoEvo involute = PlainInvolute();
    // The point lies beside the negative branch; started on the positive branch, the search
    // may stop at the cusp but never crosses it.
    const GeoVec3 point = involute.PointAt(-8.0) + GeoVec3(0.0, -0.2, 0.0);
    EXPECT_GE(involute.RefineFootParameter(point, 5.0), 0.0);
    // Started on the right branch it converges to the foot.
    const GeoVec3 beside = involute.PointAt(-8.0) + GeoVec3Cross(gUnitZ, involute.TangentAt(-8.0)) * 0.5;
    EXPECT_NEAR(involute.RefineFootParameter(beside, -6.0), -8.0, 1e-7);
    // An exact foot is returned unchanged.
    EXPECT_EQ(involute.RefineFootParameter(involute.PointAt(12.0), 12.0), 12.0);
}

// Points on the curve and points moved off it along its normal, at parameters near the cusp,
// in the middle and near the end of a branch, on base circles from 9.4 to 1000, in both senses
// and for the offset and radially shifted forms. Near the cusp of a true involute the curve
// hugs its base circle (a point 0.43 from the cusp along a base circle of radius 9.4 lies
// within 0.01 of the cusp), so a search that starts from the cusp or from coarse samples
// answers the cusp there.
struct FootCase {
    const char* name;
    double baseRadius;
    bool clockwise;      // the plane normal is -z
    bool reversed;       // the caller's parameter runs against the unwound length
    double shift;        // radial shift k
    double offset;       // offset L
    double stringLength; // the unwound length s of the foot, in either branch
};

GeoEvo FootCaseCurve(const FootCase& c) {
    GeoEvo curve(gOrigin, c.clockwise ? -gUnitZ : gUnitZ, GeoVec3FromAngle(0.7) * c.baseRadius, c.shift,
                 c.offset, 0.0);
    curve.MoveStartTo(1.5);
    if (c.reversed)
        curve.Reverse();
    return curve;
}

// The unit normal at t on the side away from the centre of curvature, and the radius of
// curvature, by central differences.
struct Bending {
    GeoVec3 convexSide;
    double radius;
};

Bending BendingAt(const GeoKrv& curve, double t, const GeoVec3& planeNormal) {
    const double h = 1e-3;
    const GeoVec3 velocity = (curve.PointAt(t + h) - curve.PointAt(t - h)) * (0.5 / h);
    const GeoVec3 acceleration =
        (curve.PointAt(t + h) + curve.PointAt(t - h) - curve.PointAt(t) * 2.0) * (1.0 / (h * h));
    const GeoVec3 side = GeoVec3Cross(curve.TangentAt(t), planeNormal);
    const double speed = GeoVec3Length(velocity);
    const double radius = speed * speed * speed / GeoVec3Length(GeoVec3Cross(velocity, acceleration));
    return {GeoVec3Dot(acceleration, side) > 0.0 ? -side : side, radius};
}

const FootCase kFootCases[] = {
    {"r 9.4, 0.43 from the cusp", 9.4, false, false, 0.0, 0.0, 0.43},
    {"r 9.4, 0.43 from the cusp, other branch", 9.4, false, false, 0.0, 0.0, -0.43},
    {"r 9.4, 0.02 from the cusp", 9.4, false, false, 0.0, 0.0, 0.02},
    {"r 9.4, 0.43 from the cusp, clockwise reversed", 9.4, true, true, 0.0, 0.0, 0.43},
    {"r 10, near the cusp", 10.0, false, true, 0.0, 0.0, 1.0},
    {"r 10, middle", 10.0, true, false, 0.0, 0.0, -31.0},
    {"r 10, near the end of the turn", 10.0, false, false, 0.0, 0.0, 61.0},
    {"r 100, near the cusp", 100.0, false, false, 0.0, 0.0, 6.0},
    {"r 100, 20 from the cusp", 100.0, true, true, 0.0, 0.0, -20.0},
    {"r 100, middle", 100.0, false, false, 0.0, 0.0, 300.0},
    {"r 1000, near the cusp", 1000.0, false, false, 0.0, 0.0, 25.0},
    {"r 1000, 150 from the cusp", 1000.0, false, true, 0.0, 0.0, -150.0},
    {"r 1000, near the end of the turn", 1000.0, true, false, 0.0, 0.0, 6200.0},
    {"r 9.4, offset outward, near the cusp", 9.4, false, false, 0.0, 0.4, 0.43},
    {"r 100, offset inward, near the cusp", 100.0, true, false, 0.0, -0.3, -8.0},
    {"r 10, radial shift into the base circle", 10.0, false, false, -1.2, 0.4, 0.43},
    {"r 10, radial shift, other branch", 10.0, true, true, -1.2, 0.4, -3.0},
    {"r 100, radial shift out of the base circle", 100.0, false, false, 0.8, 0.0, 7.0},
    {"r 100, root fillet form", 100.0, true, false, -2.2, 0.76, 1.0},
};

// The segment of the curve from the unwound length `from` to one turn on the same side, and the
// segment's own parameter of the unwound length s.
struct Stretch {
    GeoSeg segment;
    double at;
};

Stretch StretchOf(const GeoEvo& curve, double from, double s) {
    const double turn = std::copysign(2.0 * kPi * curve.BaseRadius(), s);
    const double a = curve.CallerParameter(from);
    const double b = curve.CallerParameter(turn);
    GeoSeg segment(std::min(a, b), std::max(a, b), curve);
    const double at = static_cast<const GeoEvo&>(segment.Curve()).CallerParameter(s);
    return {std::move(segment), at};
}

TEST(GeoEvoClosest, FeetOnEveryStretchOfTheCurve) {
    for (const FootCase& c : kFootCases) {
        SCOPED_TRACE(c.name);
        const GeoEvo curve = FootCaseCurve(c);
        const double t = curve.CallerParameter(c.stringLength);
        double lo = 0.0;
        double hi = 0.0;
        curve.ParameterRange(lo, hi);
        // Near the cusp the point moves only |s| / r times as far as the parameter, so the
        // tolerance on the parameter follows the slowness of the curve there.
        const double speed = std::max(std::fabs(c.stringLength) / c.baseRadius, 1e-2);
        const double parameterTolerance = 1e-9 * std::max(1.0, c.baseRadius) / speed;

        // On the curve: the whole range, the open search and the branch from the cusp, as a
        // tooth flank uses it, all give the point's own parameter.
        const GeoVec3 onCurve = curve.PointAt(t);
        EXPECT_NEAR(curve.ClosestParameterInRange(onCurve, lo, hi, 0.0), t, parameterTolerance);
        EXPECT_NEAR(curve.ClosestParameter(onCurve), t, parameterTolerance);
        const Stretch flank = StretchOf(curve, 0.0, c.stringLength);
        EXPECT_NEAR(flank.segment.NearestParameter(onCurve), flank.at, parameterTolerance);

        // Moved off along the normal by less than the radius of curvature. Toward the centre of
        // curvature a point of a true involute lies on the base circle's tangent at the foot,
        // nearer to the foot than to the other branch, so the whole range gives it. The convex
        // side faces the other branch near the cusp, and the shifted and offset forms bring it
        // nearer still: there a stretch of this branch is searched (it leaves out the cusp,
        // where an offset involute keeps the base point).
        const Bending bending = BendingAt(curve, t, curve.normal);
        const double away = std::min(0.5, 0.3 * bending.radius);
        const GeoVec3 inside = onCurve - bending.convexSide * away;
        const GeoVec3 outside = onCurve + bending.convexSide * away;
        if (c.shift == 0.0 && c.offset == 0.0) {
            EXPECT_NEAR(curve.ClosestParameterInRange(inside, lo, hi, 0.0), t, parameterTolerance);
        }
        const Stretch stretch = StretchOf(curve, 0.1 * c.stringLength, c.stringLength);
        for (const GeoVec3& point : {inside, outside}) {
            EXPECT_NEAR(stretch.segment.NearestParameter(point), stretch.at, parameterTolerance);
            EXPECT_NEAR(GeoVec3Distance(stretch.segment.NearestPoint(point), point), away,
                        1e-9 * c.baseRadius);
        }
    }
}

TEST(GeoEvoClosest, CuspAndEndsAreTheNearestWhereNoFootExists) {
    struct Case {
        const char* name;
        double baseRadius;
        bool reversed;
    };
    const Case cases[] = {{"r 9.4", 9.4, false}, {"r 100 reversed", 100.0, true}, {"r 1000", 1000.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoEvo curve(gOrigin, gUnitZ, {c.baseRadius, 0.0, 0.0}, 0.0, 0.0, 0.0);
        curve.MoveStartTo(-2.0);
        if (c.reversed)
            curve.Reverse();
        const double cusp = curve.CallerParameter(0.0);
        const double quarter = curve.CallerParameter(0.5 * kPi * c.baseRadius);
        const double lo = std::min(cusp, quarter);
        const double hi = std::max(cusp, quarter);
        // The cusp itself, a point inside the base circle, and the centre: no normal of the
        // involute passes inside its base circle, so the cusp is the nearest point.
        for (const GeoVec3& point : {GeoVec3(c.baseRadius, 0.0, 0.0), GeoVec3(0.9 * c.baseRadius, 0.3, 0.0),
                                     GeoVec3(0.0, 0.0, 0.0), GeoVec3(c.baseRadius, 0.0, 2.0)}) {
            SCOPED_TRACE(::testing::Message() << point.x << " " << point.y << " " << point.z);
            EXPECT_NEAR(curve.ClosestParameterInRange(point, lo, hi, 0.0), cusp, 1e-9);
        }
        // Beyond the quarter turn along the curve: the end is the nearest point of the range.
        const GeoVec3 beyond = curve.PointAt(curve.CallerParameter(0.7 * kPi * c.baseRadius));
        EXPECT_NEAR(curve.ClosestParameterInRange(beyond, lo, hi, 0.0), quarter, 1e-9);
        EXPECT_NEAR(curve.ClosestParameterInRange(beyond, hi, lo, 0.0), quarter, 1e-9);
    }
}

TEST(GeoEvoClosest, NearestPointsNearTheCuspMatchDenseSampling) {
    const unsigned seedValue = 2718;
    SCOPED_TRACE(::testing::Message() << "seed " << seedValue);
    std::mt19937 random(seedValue);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const FootCase& c : kFootCases) {
        SCOPED_TRACE(c.name);
        const GeoEvo curve = FootCaseCurve(c);
        const double cusp = curve.CallerParameter(0.0);
        const double reach = std::min(0.3 * c.baseRadius, 20.0);
        const double lo = cusp - reach;
        const double hi = cusp + reach;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            // Points in the small box about the cusp where both branches come close together.
            const GeoVec3 point =
                curve.PointAt(cusp) + GeoVec3(unit(random), unit(random), 0.0) * (0.05 * reach);
            const double t = curve.ClosestParameterInRange(point, lo, hi, 0.0);
            EXPECT_LE(GeoVec3Distance(point, curve.PointAt(t)), SampledDistance(curve, lo, hi, point) + 1e-9);
        }
    }
}

// ---- Parallels ---------------------------------------------------------------------------------

TEST(GeoEvoOffset, ParallelThroughPointChangesTheOffset) {
    const GeoEvo involute = PlainInvolute();
    const double t = 15.0;
    // V points to the right of the growing direction about the normal: (U x n) s for s > 0.
    const GeoVec3 side = GeoVec3Cross(involute.TangentAt(t), gUnitZ);
    for (const double d : {2.0, -1.5}) {
        SCOPED_TRACE(d);
        const GeoVec3 point = involute.PointAt(t) + side * d;
        const std::unique_ptr<GeoKrv> parallel = involute.ParallelThroughPoint(point);
        ASSERT_EQ(parallel->TypeCode(), CURVE_INVOLUTE);
        EXPECT_NEAR(static_cast<const GeoEvo&>(*parallel).offset, d, 1e-7);
        EXPECT_VEC_NEAR(parallel->PointAt(t), point, 1e-7);
    }
}

TEST(GeoEvoOffset, GenericOffsetLiesLeftOfTheDirectionOfTravel) {
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reversed" : "forward");
        GeoEvo involute = PlainInvolute();
        involute.MoveStartTo(8.0);
        if (reverse)
            involute.Reverse();
        double t0 = 0.0;
        double t1 = 6.0;
        const std::unique_ptr<GeoKrv> offset = involute.OffsetCurve(1.0, gUnitZ, t0, t1);
        ASSERT_NE(offset, nullptr);
        const GeoVec3 expected = involute.PointAt(0.0) + GeoVec3Cross(gUnitZ, involute.TangentAt(0.0));
        EXPECT_VEC_NEAR(offset->PointAt(t0), expected, 1e-6);
    }
}

// ---- Transforms --------------------------------------------------------------------------------

TEST(GeoEvoTransform, ImagesOfEveryPoint) {
    const GeoGrd line({1.0, 0.0, 2.0}, {1.0, 2.0, -1.0});
    const GeoPlane plane = GeoPlaneFromPointNormal({0.5, 1.0, 0.0}, {1.0, -1.0, 2.0});
    const GeoVec3 q(2.0, -1.0, 0.5);
    const GeoVec3 c(-1.0, 3.0, 1.0);
    const GeoAxes rotated = GeoAxesFromXY({3.0, 1.0, -2.0}, {1.0, 1.0, 0.0}, {0.0, 1.0, 1.0});
    GeoAxes mirrored = rotated;
    GeoAxesFlipX(mirrored);

    struct Case {
        const char* name;
        std::function<void(GeoEvo&)> apply;
        std::function<GeoVec3(GeoVec3)> image;
        double parameterFactor; // the image of the old point at t is the new point at factor * t
    };
    const std::vector<Case> cases = {
        {"translate",
         [](GeoEvo& e) {
             e.Translate({1.0, 2.0, 3.0});
         },
         [](GeoVec3 p) { return p + GeoVec3(1.0, 2.0, 3.0); }, 1.0},
        {"rotate about line", [&](GeoEvo& e) { e.RotateAboutAxis(line, 0.7); },
         [&](GeoVec3 p) { return GeoVec3RotateAboutAxis(p, 0.7, line); }, 1.0},
        {"rotate about y", [](GeoEvo& e) { e.RotateAboutY(-0.9); },
         [](GeoVec3 p) { return GeoVec3RotateAboutY(p, -0.9); }, 1.0},
        {"from frame", [&](GeoEvo& e) { e.TransformFromFrame(rotated); },
         [&](GeoVec3 p) { return GeoVec3ToGlobal(p, rotated); }, 1.0},
        {"to mirrored frame", [&](GeoEvo& e) { e.TransformToFrame(mirrored); },
         [&](GeoVec3 p) { return GeoVec3ToLocal(p, mirrored); }, 1.0},
        {"from mirrored frame", [&](GeoEvo& e) { e.TransformFromFrame(mirrored); },
         [&](GeoVec3 p) { return GeoVec3ToGlobal(p, mirrored); }, 1.0},
        {"mirror in plane", [&](GeoEvo& e) { e.MirrorInPlane(plane); },
         [&](GeoVec3 p) { return GeoVec3MirrorInPlane(p, plane); }, 1.0},
        {"mirror at line", [&](GeoEvo& e) { e.MirrorAtLine(line); },
         [&](GeoVec3 p) { return GeoVec3MirrorAtLine(p, line); }, 1.0},
        {"mirror at point", [&](GeoEvo& e) { e.MirrorAtPoint(q); }, [&](GeoVec3 p) { return q * 2.0 - p; },
         -1.0},
        {"scale up", [&](GeoEvo& e) { e.ScaleAbout(c, 3.0); }, [&](GeoVec3 p) { return c + (p - c) * 3.0; },
         3.0},
        {"scale negative", [&](GeoEvo& e) { e.ScaleAbout(c, -2.0); },
         [&](GeoVec3 p) { return c + (p - c) * -2.0; }, -2.0},
    };
    for (const bool reverse : {false, true}) {
        GeoEvo original = TiltedFillet();
        if (reverse)
            original.Reverse();
        for (const Case& row : cases) {
            SCOPED_TRACE(::testing::Message() << row.name << (reverse ? " reversed" : ""));
            GeoEvo moved = original;
            row.apply(moved);
            for (double t : {-9.0, -2.0, 0.0, 3.0, 14.0})
                EXPECT_VEC_NEAR(moved.PointAt(row.parameterFactor * t), row.image(original.PointAt(t)), 1e-10)
                    << t;
        }
    }
}

// ---- The involute function ---------------------------------------------------------------------

TEST(GeoEvoFunction, InvoluteSlopeAndInverse) {
    EXPECT_DOUBLE_EQ(GeoInvolute(0.35), std::tan(0.35) - 0.35);
    EXPECT_NEAR(GeoInvoluteSlope(0.6), std::tan(0.6) * std::tan(0.6), 1e-14);
    const double y = GeoInvolute(0.35);
    const double alpha = GeoInverseInvolute(y);
    EXPECT_LE(std::fabs(GeoInvolute(alpha) - y), 1e-12);
    EXPECT_NEAR(alpha, 0.35, 1e-9);
    EXPECT_LT(GeoInverseInvolute(-0.01), 0.0);
    EXPECT_NEAR(GeoInvolute(-GeoInverseInvolute(-0.01)), 0.01, 1e-12);
    EXPECT_EQ(GeoInverseInvolute(0.0), 0.0);
    // Large values start from arctan and stay below pi/2 - 0.0001.
    for (const double value : {0.5, 3.0, 50.0, 1e6}) {
        SCOPED_TRACE(value);
        const double angle = GeoInverseInvolute(value);
        EXPECT_GT(angle, 0.0);
        EXPECT_LE(angle, kPi / 2.0 - 0.0001);
    }
    EXPECT_NEAR(GeoInvolute(GeoInverseInvolute(3.0)), 3.0, 1e-9);
}

} // namespace
