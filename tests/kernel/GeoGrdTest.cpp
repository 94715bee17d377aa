// Tests of the straight line: construction, the constant lines, projections, the closed-form
// transforms (checked against the generic frame-based ones), line-line crossings and nearest
// points, offsets, plane and curve intersections, and flattening.
#include "kernel/GeoGrd.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoAxes.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/GeoTestCurves.h"

namespace {

// Turns the quarter turn of the rotation test into radians, the unit in which the rotation tests
// pass their angles.
constexpr double kPi = std::numbers::pi;
// Absolute tolerance for results that differ from the exact value by rounding alone. Tests whose
// expected value is itself computed or found less directly state their own, looser bound.
constexpr double kTight = 1e-9;

// Draws each coordinate uniformly from -range to range. The braced return list fixes the order of
// the draws as x, y, z, so one generator state gives one vector. A result can come out very short,
// but a direction built from it is still normalised by the GeoGrd constructor.
GeoVec3 RandomVec(std::mt19937& rng, double range) {
    std::uniform_real_distribution<double> coordinate(-range, range);
    return {coordinate(rng), coordinate(rng), coordinate(rng)};
}

// The unit-length condition, which every constructor but the default one guarantees.
bool IsUnit(const GeoVec3& v) {
    // Compares the length itself, not its square, with 1. A squared length would show about twice
    // the deviation, so kTight would then mean a different bound.
    return std::fabs(std::sqrt(GeoVec3Dot(v, v)) - 1.0) < kTight;
}

} // namespace

// ---- Construction and constants ------------------------------------------------------------

TEST(GeoGrdConstruct, NormalisesDirectionAndReplacesZeroByX) {
    // Checks that the constructor divides the direction by its length and stores the origin as
    // given. (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). The last row has length of about
    // 7e-7, which counts as zero: it must become X instead of being scaled up to a unit vector
    // made mostly of noise.
    struct Case {
        const char* name;
        GeoVec3 direction;
        GeoVec3 expected;
    };
    const Case cases[] = {
        {"3-4-5 triangle", {3, 4, 0}, {0.6, 0.8, 0}},
        {"long along -Z", {0, 0, -250}, {0, 0, -1}},
        {"zero direction", {0, 0, 0}, gUnitX},
        {"below the fine tolerance", {0, 5e-7, -5e-7}, gUnitX},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoGrd line({1, 2, 3}, row.direction);
        EXPECT_VEC_NEAR(line.direction, row.expected, kTight);
        // Exact equality is right here, because the origin takes no part in the normalisation.
        EXPECT_EQ(line.origin, GeoVec3(1, 2, 3));
        EXPECT_TRUE(line.IsValid());
    }
}

// The direction is a unit vector, so the parameter measures distance from the first point. q - p
// is (3, 4, 0) with length 5, hence q sits at parameter 5 and PointAt(5) leads back to it.
TEST(GeoGrdConstruct, ThroughPointsGivesSecondPointItsDistance) {
    const GeoVec3 p{1, 1, 0};
    const GeoVec3 q{4, 5, 0};
    const GeoGrd line = GeoGrd::ThroughPoints(p, q);
    EXPECT_EQ(line.origin, p);
    EXPECT_NEAR(line.ClosestParameter(q), 5.0, kTight);
    EXPECT_VEC_NEAR(line.PointAt(5.0), q, kTight);
}

// The difference of equal points is the zero vector, so this case ends in the same replacement by
// X as a zero direction. Callers get a usable line and no error, and must compare the points
// themselves if coincidence matters to them.
TEST(GeoGrdConstruct, CoincidentPointsGiveValidLineAlongX) {
    const GeoGrd line = GeoGrd::ThroughPoints({2, 3, 4}, {2, 3, 4});
    EXPECT_EQ(line.origin, GeoVec3(2, 3, 4));
    EXPECT_EQ(line.direction, gUnitX);
    EXPECT_TRUE(line.IsValid());
}

// A default line carries the undefined point as its origin, so it can be told apart from a line
// that was really set.
TEST(GeoGrdConstruct, DefaultLineIsInvalid) {
    const GeoGrd line;
    EXPECT_FALSE(line.IsValid());
    EXPECT_EQ(line.origin, gUndefinedPoint);
}

// The undefined line still has a unit direction. Its invalidity rests on the origin alone, so a
// check of the direction would not detect it.
TEST(GeoGrdConstruct, ConstantLines) {
    EXPECT_FALSE(GeoVec3IsValid(gUndefinedLine.origin));
    EXPECT_EQ(gUndefinedLine.direction, gUnitX);
    EXPECT_FALSE(gUndefinedLine.IsValid());
    EXPECT_EQ(gAxisLineX.origin, gOrigin);
    EXPECT_EQ(gAxisLineX.direction, gUnitX);
    EXPECT_EQ(gAxisLineY.direction, gUnitY);
    EXPECT_EQ(gAxisLineZ.direction, gUnitZ);
}

// GeoTmp describes the same geometry as GeoGrd but answers with its own type code and name.
TEST(GeoGrdConstruct, IdentityOfBothTypes) {
    const GeoGrd line({0, 0, 0}, {1, 0, 0});
    const GeoTmp temp({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line.TypeCode(), CURVE_STRAIGHT);
    EXPECT_STREQ(line.TypeName(), "GeoGrd");
    EXPECT_EQ(temp.TypeCode(), CURVE_TEMP_STRAIGHT);
    EXPECT_STREQ(temp.TypeName(), "GeoTmp");
    // Clone has to keep the concrete type. If GeoTmp inherited the clone of the plain line, the
    // copy would report CURVE_STRAIGHT and lose its temporary kind.
    EXPECT_EQ(temp.Clone()->TypeCode(), CURVE_TEMP_STRAIGHT);
    EXPECT_EQ(line.Clone()->TypeCode(), CURVE_STRAIGHT);
}

// Scaling by zero moves the origin to the centre, which is a valid point, so it is the direction
// that makes the line invalid. A clone that sent a zero direction through the normalising
// constructor would get X instead and turn valid again.
TEST(GeoGrdConstruct, CloneOfDegenerateLineStaysInvalid) {
    GeoGrd line({1, 0, 0}, {0, 1, 0});
    line.ScaleAbout(gOrigin, 0.0);
    ASSERT_FALSE(line.IsValid());
    EXPECT_FALSE(line.Clone()->IsValid());
}

// The two conversions return new lines and leave the source alone. Comparing the point at
// parameter 2 checks origin and direction together, and also that the parameter keeps its meaning:
// the same t must name the same physical point in both systems.
TEST(GeoGrdConstruct, FrameConversionsAreInverse) {
    const GeoAxes frame = GeoAxesFromXY({10, -5, 2}, {1, 1, 0}, {-1, 1, 1});
    const GeoGrd line({1, 2, 3}, {0, 1, 1});
    const GeoGrd global = line.TransformedToGlobal(frame);
    EXPECT_TRUE(IsUnit(global.direction));
    EXPECT_VEC_NEAR(global.PointAt(2.0), GeoVec3ToGlobal(line.PointAt(2.0), frame), kTight);
    const GeoGrd back = global.TransformedToLocal(frame);
    EXPECT_VEC_NEAR(back.origin, line.origin, kTight);
    EXPECT_VEC_NEAR(back.direction, line.direction, kTight);
}

// ---- Projection ----------------------------------------------------------------------------

TEST(GeoGrdProject, ClosestPointInRangeClampsToTheInterval) {
    const GeoGrd line({0, 1, 0}, {1, 0, 0});
    struct Case {
        const char* name;
        GeoVec3 point;
        double expected;
    };
    const Case cases[] = {
        {"foot inside", {2.5, 7, 3}, 2.5},
        {"beyond t1", {9, -1, 0}, 4.0},
        {"before t0", {-3, 0, 0}, -1.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Starts undefined so that the check below proves the call wrote the point itself. What
        // comes back must be the clamped point, not the unbounded foot.
        GeoVec3 seed = gUndefinedPoint;
        EXPECT_DOUBLE_EQ(line.ClosestPointInRange(row.point, seed, -1.0, 4.0, 0.0), row.expected);
        EXPECT_VEC_NEAR(seed, line.PointAt(row.expected), kTight);
        EXPECT_DOUBLE_EQ(line.ClosestParameterInRange(row.point, -1.0, 4.0, 0.0), row.expected);
    }
    // Without a range nothing is clamped, so the same point that gave 4 above now gives 9.
    EXPECT_DOUBLE_EQ(line.ClosestParameter({9, -1, 0}), 9.0);
    // The start value -100 is far from the foot on purpose. On a straight line the foot does not
    // depend on where the search begins.
    EXPECT_DOUBLE_EQ(line.RefineFootParameter({9, -1, 0}, -100.0), 9.0);
    EXPECT_VEC_NEAR(line.ClosestPoint({9, -1, 5}), {9, 1, 0}, kTight);
}

// From (1, 1) to (4, 5) the XY offset is (3, 4), which gives the distance 5; the height -7 runs
// along the line and must not count. The direction (0, 0, 2) is stored as unit Z, otherwise the
// lengths below would be doubled.
TEST(GeoGrdProject, DistanceAndTangent) {
    const GeoGrd line({1, 1, 1}, {0, 0, 2});
    EXPECT_NEAR(line.DistanceTo({4, 5, -7}), 5.0, kTight);
    EXPECT_DOUBLE_EQ(line.DistanceTo({1, 1, 30}), 0.0);
    EXPECT_EQ(line.TangentAt(123.0), gUnitZ);
    // The length is signed: it is the second parameter minus the first, so 2 - 5 gives -3. Code
    // that needs a plain distance has to take the absolute value.
    EXPECT_DOUBLE_EQ(line.LengthBetween(5.0, 2.0), -3.0);
    EXPECT_DOUBLE_EQ(line.LengthBetween(2.0, 5.0), 3.0);
}

// ---- Transformations -----------------------------------------------------------------------

// The closed-form transforms of the line must agree with the generic versions of the base
// class, which build a frame and go through TransformFromFrame.
TEST(GeoGrdTransform, ClosedFormsAgreeWithFrameForms) {
    const GeoGrd axis({1, -2, 3}, {1, 2, 2});
    const GeoPlane plane{{0, 0, 1}, GeoVec3Normalized({1, 1, 1})};
    const GeoAxes frame = GeoAxesFromXY({3, 1, -2}, {0, 1, 1}, {1, 0, 0});
    // Both function pointers share one signature, so rows that need no axis, plane or frame ignore
    // those arguments. The lambdas capture nothing; only such lambdas convert to plain function
    // pointers, which is why the shared objects are passed in. The qualified call GeoKrv::
    // switches off virtual dispatch and so reaches the base version on a GeoGrd object.
    struct Case {
        const char* name;
        void (*closed)(GeoGrd&, const GeoGrd&, const GeoPlane&, const GeoAxes&);
        void (*generic)(GeoGrd&, const GeoGrd&, const GeoPlane&, const GeoAxes&);
    };
    const Case cases[] = {
        {"rotate about X",
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) { l.RotateAboutX(0.7); },
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) { l.GeoKrv::RotateAboutX(0.7); }},
        {"rotate about Y",
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) { l.RotateAboutY(-1.1); },
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) { l.GeoKrv::RotateAboutY(-1.1); }},
        {"rotate about Z",
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) { l.RotateAboutZ(2.3); },
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) { l.GeoKrv::RotateAboutZ(2.3); }},
        {"rotate about axis",
         [](GeoGrd& l, const GeoGrd& a, const GeoPlane&, const GeoAxes&) { l.RotateAboutAxis(a, 0.4); },
         [](GeoGrd& l, const GeoGrd& a, const GeoPlane&, const GeoAxes&) {
             l.GeoKrv::RotateAboutAxis(a, 0.4);
         }},
        {"mirror in plane",
         [](GeoGrd& l, const GeoGrd&, const GeoPlane& p, const GeoAxes&) { l.MirrorInPlane(p); },
         [](GeoGrd& l, const GeoGrd&, const GeoPlane& p, const GeoAxes&) { l.GeoKrv::MirrorInPlane(p); }},
        {"mirror at line",
         [](GeoGrd& l, const GeoGrd& a, const GeoPlane&, const GeoAxes&) { l.MirrorAtLine(a); },
         [](GeoGrd& l, const GeoGrd& a, const GeoPlane&, const GeoAxes&) { l.GeoKrv::MirrorAtLine(a); }},
        {"mirror at point",
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) {
             l.MirrorAtPoint({2, 2, -1});
         },
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) {
             l.GeoKrv::MirrorAtPoint({2, 2, -1});
         }},
        {"translate",
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) {
             l.Translate({1, 2, 3});
         },
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) {
             l.GeoKrv::Translate({1, 2, 3});
         }},
        {"translate back",
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) {
             l.TranslateBack({1, 2, 3});
         },
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes&) {
             l.GeoKrv::TranslateBack({1, 2, 3});
         }},
        {"to frame",
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes& f) { l.TransformToFrame(f); },
         [](GeoGrd& l, const GeoGrd&, const GeoPlane&, const GeoAxes& f) { l.GeoKrv::TransformToFrame(f); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Built afresh for each row, so that no transform works on the result of the one before.
        GeoGrd closed({4, 0, -1}, {1, -1, 3});
        GeoGrd generic = closed;
        row.closed(closed, axis, plane, frame);
        row.generic(generic, axis, plane, frame);
        // Parameter 0 checks the origin; the values on either side check direction, sense and
        // scale. Two results that cover the same carrier with different parameters would fail
        // here.
        for (double t : {-3.0, 0.0, 5.0})
            EXPECT_VEC_NEAR(closed.PointAt(t), generic.PointAt(t), 1e-9);
        EXPECT_TRUE(IsUnit(closed.direction));
    }
}

// Fixes the sense of rotation: a positive angle takes X to Y. The comparison with the base class
// cannot show this, since both forms could turn the wrong way together.
TEST(GeoGrdTransform, RotationAboutZByQuarterTurn) {
    GeoGrd line({1, 0, 0}, {1, 0, 0});
    line.RotateAboutZ(kPi / 2);
    EXPECT_VEC_NEAR(line.origin, {0, 1, 0}, kTight);
    EXPECT_VEC_NEAR(line.direction, {0, 1, 0}, kTight);
}

// A round trip through random frames must give the line back.
TEST(GeoGrdTransform, FromFrameThenToFrameRestoresTheLine) {
    const unsigned seed = 20240611;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 20; ++i) {
        GeoAxes frame = GeoAxesFromXY(RandomVec(rng, 100), RandomVec(rng, 1), RandomVec(rng, 1));
        // Every second frame has its Z axis flipped, so the round trip is checked for both senses
        // of that axis.
        if (i % 2)
            GeoAxesFlipZ(frame);
        const GeoGrd original(RandomVec(rng, 50), RandomVec(rng, 1));
        GeoGrd line = original;
        line.TransformFromFrame(frame);
        line.TransformToFrame(frame);
        EXPECT_VEC_NEAR(line.origin, original.origin, 1e-9);
        // The bound is tighter than for the origin because a direction is only turned. The origin
        // is also shifted by frame origins with coordinates up to 100, which costs digits.
        EXPECT_VEC_NEAR(line.direction, original.direction, 1e-12);
    }
}

// The origin scales from 1 to -2 while the direction only changes sign and keeps unit length.
// Parameters therefore stretch by the absolute factor: the old point at 1 is (2, 0, 0), scales to
// (-4, 0, 0), and is now found at parameter 2.
TEST(GeoGrdTransform, ScaleByNegativeFactorReversesTheLine) {
    GeoGrd line({1, 0, 0}, {1, 0, 0});
    line.ScaleAbout(gOrigin, -2.0);
    EXPECT_VEC_NEAR(line.origin, {-2, 0, 0}, kTight);
    EXPECT_VEC_NEAR(line.direction, {-1, 0, 0}, kTight);
    // A zero factor collapses the whole line into the centre. The origin is still a proper point
    // there, but no direction is left, so the line must report itself invalid.
    line.ScaleAbout({5, 5, 5}, 0.0);
    EXPECT_EQ(line.origin, GeoVec3(5, 5, 5));
    EXPECT_FALSE(line.IsValid());
}

// Reversing keeps the origin and negates the parameter, so t now names the old point at -t. Moving
// the start to 4 keeps the direction and shifts the parameters, so the old point at 5 is now found
// at 1.
TEST(GeoGrdTransform, ReverseAndMoveStart) {
    GeoGrd line({1, 2, 3}, {0, 1, 0});
    const GeoGrd original = line;
    line.Reverse();
    for (double t : {-2.0, 0.5, 7.0})
        EXPECT_VEC_NEAR(line.PointAt(t), original.PointAt(-t), kTight);
    // Restores the line first; otherwise the shift would run along the reversed direction.
    line = original;
    line.MoveStartTo(4.0);
    EXPECT_VEC_NEAR(line.PointAt(0.0), original.PointAt(4.0), kTight);
    EXPECT_VEC_NEAR(line.PointAt(1.0), original.PointAt(5.0), kTight);
}

// ---- Comparison and line-line operations ---------------------------------------------------

TEST(GeoGrdCompare, SameCurveAcceptsEitherSenseAndBothTypes) {
    const GeoGrd line({0, 0, 0}, {1, 1, 0});
    EXPECT_TRUE(line.IsSameCurve(GeoGrd({5, 5, 0}, {-1, -1, 0})));
    EXPECT_TRUE(line.IsSameCurve(GeoTmp({-2, -2, 0}, {1, 1, 0})));
    EXPECT_FALSE(line.IsSameCurve(GeoGrd({0, 1, 0}, {1, 1, 0})));
    EXPECT_FALSE(line.IsSameCurve(GeoGrd({0, 0, 0}, {1, 0, 0})));
    EXPECT_FALSE(line.IsSameCurve(GeoTestCircle(gOrigin, 1.0)));
    EXPECT_TRUE(line.DiffersFrom(GeoGrd({0, 1, 0}, {1, 1, 0})));
}

// The line starts at x = 1, so each expected parameter is the crossing's x minus 1: x = 4 gives 3,
// and x = -1 gives -2. Equal carriers answer 0, the line's own origin. Parallel and skew lines
// have no crossing and answer 1e8.
TEST(GeoGrdLines, IntersectionParameterCases) {
    const GeoGrd line({1, 0, 0}, {1, 0, 0});
    struct Case {
        const char* name;
        GeoGrd other;
        double expected;
    };
    const Case cases[] = {
        {"crossing at x = 4", GeoGrd({4, -3, 0}, {0, 1, 0}), 3.0},
        {"crossing obliquely at x = -1", GeoGrd({-2, -1, 0}, {1, 1, 0}), -2.0},
        {"crossing out of the XY plane", GeoGrd({6, 0, 5}, {0, 0, -1}), 5.0},
        {"the same carrier", GeoGrd({9, 0, 0}, {-1, 0, 0}), 0.0},
        {"parallel", GeoGrd({0, 1, 0}, {1, 0, 0}), 1e8},
        {"skew", GeoGrd({0, 0, 1}, {0, 1, 0}), 1e8},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Neighbouring doubles near 1e8 lie further apart than kTight, so the rows without a
        // crossing in effect demand exactly 1e8.
        EXPECT_NEAR(line.IntersectionParameter(row.other), row.expected, kTight);
    }
    EXPECT_VEC_NEAR(line.IntersectionWith(GeoGrd({4, -3, 0}, {0, 1, 0})), {4, 0, 0}, kTight);
    // The point form turns the missing crossing into the undefined point, so callers never see a
    // point far out on the line.
    EXPECT_EQ(line.IntersectionWith(GeoGrd({0, 1, 0}, {1, 0, 0})), gUndefinedPoint);
    EXPECT_EQ(line.IntersectionWith(GeoGrd({0, 0, 1}, {0, 1, 0})), gUndefinedPoint);
}

// The first line is antiparallel and so shares a plane with X. The second reaches (2, 0, 0) at a
// distance of 3√2 from its origin and crosses. The third passes one unit above without meeting,
// which no common plane allows.
TEST(GeoGrdLines, CoplanarityDistinguishesSkewLines) {
    const GeoGrd line({0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(line.IsCoplanarWith(GeoGrd({0, 5, 3}, {-1, 0, 0})));
    EXPECT_TRUE(line.IsCoplanarWith(GeoGrd({2, -3, -3}, {0, 1, 1})));
    EXPECT_FALSE(line.IsCoplanarWith(GeoGrd({0, 0, 1}, {0, 1, 0})));
}

// Covers the three positions of two unbounded lines and the order of the results: the first output
// lies on the called line, the second on the argument.
TEST(GeoGrdLines, ClosestPointsOfSkewParallelAndCrossingLines) {
    const GeoGrd line({0, 0, 0}, {1, 0, 0});
    GeoVec3 onThis;
    GeoVec3 onOther;
    line.ClosestPointsToLine(GeoGrd({0, 0, 1}, {0, 1, 0}), onThis, onOther);
    EXPECT_VEC_NEAR(onThis, {0, 0, 0}, kTight);
    EXPECT_VEC_NEAR(onOther, {0, 0, 1}, kTight);

    // Parallel lines have no unique nearest pair. The choice is fixed by the other line's origin,
    // (3, 2, 0), and its foot on this line.
    line.ClosestPointsToLine(GeoGrd({3, 2, 0}, {-1, 0, 0}), onThis, onOther);
    EXPECT_VEC_NEAR(onOther, {3, 2, 0}, kTight);
    EXPECT_VEC_NEAR(onThis, {3, 0, 0}, kTight);

    const GeoVec3 result = line.ClosestPointsToLine(GeoGrd({5, 1, 0}, {0, -1, 0}), onThis, onOther);
    EXPECT_VEC_NEAR(onThis, {5, 0, 0}, kTight);
    EXPECT_VEC_NEAR(onOther, {5, 0, 0}, kTight);
    // The return value repeats the point on the called line, not the one on the other line.
    EXPECT_EQ(result, onThis);
}

// For skew lines the connecting segment is the common perpendicular.
TEST(GeoGrdLines, ClosestPointsOfRandomSkewLinesArePerpendicular) {
    const unsigned seed = 7710;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 50; ++i) {
        const GeoGrd a(RandomVec(rng, 20), RandomVec(rng, 1));
        const GeoGrd b(RandomVec(rng, 20), RandomVec(rng, 1));
        GeoVec3 onA;
        GeoVec3 onB;
        a.ClosestPointsToLine(b, onA, onB);
        const GeoVec3 link = onB - onA;
        EXPECT_NEAR(GeoVec3Dot(link, a.direction), 0.0, 1e-8);
        EXPECT_NEAR(GeoVec3Dot(link, b.direction), 0.0, 1e-8);
        // Perpendicularity alone would also hold for a link shifted sideways, so both points are
        // checked to lie on their own lines.
        EXPECT_NEAR(a.DistanceTo(onA), 0.0, 1e-9);
        EXPECT_NEAR(b.DistanceTo(onB), 0.0, 1e-9);
    }
}

// In the first row the other piece spans y from 4 to 6 at x = 12, so both parameters stop at an
// end: (10, 0, 0) and (12, 4, 0). The parallel row has equally near pairs for all x from 2 to 3;
// the expected one is at the start of the other piece.
TEST(GeoGrdLines, ClosestPointsOfBoundedPieces) {
    const GeoGrd xAxis({0, 0, 0}, {1, 0, 0});
    struct Case {
        const char* name;
        GeoGrd other;
        double u0, u1;
        GeoVec3 onThis, onOther;
    };
    // This line is used over [0, 10]; the nearest pairs follow from the picture.
    const Case cases[] = {
        {"vertical piece past the end", GeoGrd({12, 5, 0}, {0, 1, 0}), -1, 1, {10, 0, 0}, {12, 4, 0}},
        {"vertical piece over the middle", GeoGrd({4, 5, 0}, {0, 1, 0}), -2, 2, {4, 0, 0}, {4, 3, 0}},
        {"crossing piece", GeoGrd({3, -1, 0}, {0, 1, 0}), 0, 5, {3, 0, 0}, {3, 0, 0}},
        {"parallel piece above", GeoGrd({2, 3, 0}, {1, 0, 0}), 0, 1, {2, 0, 0}, {2, 3, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoVec3 onThis;
        GeoVec3 onOther;
        const GeoVec3 result = xAxis.ClosestPointsToCurve(0, 10, row.other, row.u0, row.u1, onThis, onOther);
        EXPECT_VEC_NEAR(onThis, row.onThis, kTight);
        EXPECT_VEC_NEAR(onOther, row.onOther, kTight);
        EXPECT_EQ(result, onThis);
    }
}

// No pair found by a dense scan of one piece (each sample projected onto the other piece) may
// be nearer than the pair the closed form gives.
TEST(GeoGrdLines, ClosestPointsOfRandomPiecesBeatADenseScan) {
    const unsigned seed = 5;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const double t0 = -2;
    const double t1 = 3;
    const double u0 = -1;
    const double u1 = 4;
    for (int i = 0; i < 200; ++i) {
        const GeoGrd a(RandomVec(rng, 10), RandomVec(rng, 1));
        const GeoGrd b(RandomVec(rng, 10), RandomVec(rng, 1));
        GeoVec3 onA;
        GeoVec3 onB;
        a.ClosestPointsToCurve(t0, t1, b, u0, u1, onA, onB);
        // These range checks must stand beside the distance check. A pair outside the pieces could
        // be nearer than anything the scan finds and would pass it.
        EXPECT_GE(a.ClosestParameter(onA), t0 - kTight);
        EXPECT_LE(a.ClosestParameter(onA), t1 + kTight);
        EXPECT_GE(b.ClosestParameter(onB), u0 - kTight);
        EXPECT_LE(b.ClosestParameter(onB), u1 + kTight);
        double scanned = 1e300;
        for (int k = 0; k <= 1000; ++k) {
            const GeoVec3 p = a.PointAt(t0 + (t1 - t0) * k / 1000.0);
            // Only the piece of a is sampled, in steps of 0.005; the partner on b is the exact
            // clamped foot. The scan can thus come out slightly too large but not too small, which
            // is why the comparison below goes one way only.
            scanned =
                std::min(scanned, GeoVec3Distance(p, b.PointAt(b.ClosestParameterInRange(p, u0, u1, 0))));
        }
        EXPECT_LE(GeoVec3Distance(onA, onB), scanned + 1e-9);
    }
}

// The line passes at y = 20 above a circle of radius 10, so the nearest pair is (0, 20, 0) and (0,
// 10, 0). The outputs must stay in the caller's order, line first, and the return value must be
// the point on the line even if the circle's method does the work.
TEST(GeoGrdLines, ClosestPointsToOtherCurveExchangesRoles) {
    const GeoGrd line({-30, 20, 0}, {1, 0, 0});
    const GeoTestCircle circle(gOrigin, 10.0);
    GeoVec3 onLine;
    GeoVec3 onCircle;
    const GeoVec3 result = line.ClosestPointsToCurve(0, 60, circle, 0, circle.Period(), onLine, onCircle);
    EXPECT_VEC_NEAR(onLine, {0, 20, 0}, 1e-3);
    EXPECT_VEC_NEAR(onCircle, {0, 10, 0}, 1e-3);
    EXPECT_EQ(result, onLine);
}

// ---- Offsets -------------------------------------------------------------------------------

TEST(GeoGrdOffset, OffsetTowardPointKeepsParameters) {
    const GeoGrd line({1, 0, 0}, {1, 0, 0});
    double t0 = -2.0;
    double t1 = 6.0;
    auto toward = line.OffsetTowardPoint(2.0, {30, 5, 0}, t0, t1);
    ASSERT_EQ(toward->TypeCode(), CURVE_STRAIGHT);
    EXPECT_VEC_NEAR(toward->PointAt(0.0), {1, 2, 0}, kTight);
    EXPECT_VEC_NEAR(toward->PointAt(3.0), {4, 2, 0}, kTight);
    EXPECT_EQ(t0, -2.0);
    EXPECT_EQ(t1, 6.0);

    // A negative distance moves away from the given point.
    auto away = line.OffsetTowardPoint(-2.0, {30, 5, 0}, t0, t1);
    EXPECT_VEC_NEAR(away->PointAt(0.0), {1, -2, 0}, kTight);

    // A point on the line names no side, so the result is the line itself and not an offset in
    // some arbitrary direction.
    auto onLine = line.OffsetTowardPoint(2.0, {7, 0, 0}, t0, t1);
    EXPECT_TRUE(onLine->IsSameCurve(line));
}

TEST(GeoGrdOffset, ParallelThroughPoint) {
    const GeoGrd line({0, 0, 0}, {1, 1, 0});
    double t0 = 0.0;
    double t1 = 1.0;
    auto parallel = line.ParallelThroughPointInRange({0, 4, 1}, t0, t1);
    EXPECT_TRUE(parallel->ContainsPoint({0, 4, 1}));
    // The squared distance of (0, 4, 1) from the origin is 17, and its share along the line is
    // 4/√2, squared 8. That leaves 9, so the parallel runs 3 away.
    EXPECT_NEAR(parallel->DistanceTo({0, 0, 0}), std::sqrt(9.0), 1e-9);
    EXPECT_EQ(t1, 1.0);
    EXPECT_TRUE(line.ParallelThroughPoint({0, 4, 1})->IsSameCurve(*parallel));
}

// ---- Shape queries -------------------------------------------------------------------------

TEST(GeoGrdShape, ValidityFlagsAndPlaneTests) {
    const GeoGrd line({0, 0, 2}, {1, 1, 0});
    EXPECT_TRUE(line.IsSmooth());
    EXPECT_TRUE(line.IsPlanar());
    EXPECT_FALSE(line.IsClosed());
    EXPECT_EQ(line.Period(), 1e8);
    EXPECT_TRUE(line.LiesInPlane(GeoPlane{{5, 5, 2}, gUnitZ}));
    // A height difference of 0.001 is already too much for the plane test.
    EXPECT_FALSE(line.LiesInPlane(GeoPlane{{5, 5, 2.001}, gUnitZ}));
    // The line's origin lies in this plane but its direction leaves it, so testing one point would
    // not do.
    EXPECT_FALSE(line.LiesInPlane(GeoPlane{{0, 0, 2}, gUnitX}));
    EXPECT_FALSE(GeoGrd(gUndefinedPoint, gUnitX).IsValid());
}

TEST(GeoGrdShape, IsNearXYIgnoresHeight) {
    const GeoGrd line({0, 0, 0}, {1, 0, 1});
    // The 3D foot of (5, 0.5, 5) is (5, 0, 5); only the XY offset 0.5 counts.
    EXPECT_TRUE(line.IsNearXY({5, 0.5, 5}, 0.6));
    // The offset equals the limit here and is rejected, so the comparison is strict.
    EXPECT_FALSE(line.IsNearXY({5, 0.5, 5}, 0.5));
}

// Infinitely many planes contain a line, so the table pins down which one is chosen. The expected
// normals equal the cross product of direction and X. Along X that product vanishes, and the
// expected normal is direction cross Y. Reversing the direction reverses the normal, as the two Y
// rows show.
TEST(GeoGrdShape, CarrierPlaneContainsTheLine) {
    struct Case {
        const char* name;
        GeoVec3 direction;
        GeoVec3 normal;
    };
    const Case cases[] = {
        {"along +Y", {0, 1, 0}, {0, 0, -1}},
        {"along -Y", {0, -1, 0}, {0, 0, 1}},
        {"along +X", {1, 0, 0}, {0, 0, 1}},
        {"along +Z", {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoGrd line({1, 2, 0}, row.direction);
        const GeoPlane plane = line.CarrierPlane();
        EXPECT_EQ(plane.point, line.origin);
        EXPECT_VEC_NEAR(plane.normal, row.normal, kTight);
        EXPECT_TRUE(line.LiesInPlane(plane));
    }
}

// ---- Intersections -------------------------------------------------------------------------

TEST(GeoGrdIntersect, PlaneCrossingLyingAndParallel) {
    const GeoGrd line({1, 1, 0}, {0, 0, 1});
    GeoVec3 points[1];
    EXPECT_EQ(line.IntersectPlane(0, 1, GeoPlane{{0, 0, 5}, gUnitZ}, 1, points), 1);
    EXPECT_VEC_NEAR(points[0], {1, 1, 5}, kTight);

    const GeoGrd flat({3, 4, 2}, {1, 0, 0});
    EXPECT_EQ(flat.IntersectPlane(0, 1, GeoPlane{{0, 0, 2}, gUnitZ}, 1, points), 1);
    EXPECT_EQ(points[0], GeoVec3(3, 4, 2));
    EXPECT_EQ(flat.IntersectPlane(0, 1, GeoPlane{{0, 0, 3}, gUnitZ}, 1, points), 0);
    EXPECT_EQ(line.IntersectPlane(0, 1, GeoPlane{{0, 0, 5}, gUnitZ}, 0, points), 0);
}

// Ranges apply to both lines here: the crossing sits at 4 on this line and at 3 on the other, and
// both must fit. Each output index ties together one point and its two parameters.
TEST(GeoGrdIntersect, LineLineWithinRanges) {
    const GeoGrd line({0, 0, 0}, {1, 0, 0});
    const GeoGrd other({4, -3, 0}, {0, 1, 0});
    GeoVec3 points[2];
    double t[2] = {-1, -1};
    double u[2] = {-1, -1};
    ASSERT_EQ(line.IntersectCurve(0, 10, other, 0, 5, 2, points, t, u), 1);
    EXPECT_VEC_NEAR(points[0], {4, 0, 0}, kTight);
    EXPECT_NEAR(t[0], 4.0, kTight);
    EXPECT_NEAR(u[0], 3.0, kTight);
    // Outside the other's range by more than gTolerance.
    EXPECT_EQ(line.IntersectCurve(0, 10, other, 0, 2.99, 2, points, t, u), 0);
    // Within gTolerance beyond the end still counts.
    EXPECT_EQ(line.IntersectCurve(0, 4.00005, other, 0, 5, 2, points, nullptr, nullptr), 1);
    // With no room in the output the count is 0, even though a crossing exists.
    EXPECT_EQ(line.IntersectCurve(0, 10, other, 0, 5, 0, points, t, u), 0);
}

// Coinciding lines share infinitely many points, and the origin of the called line stands for
// them. It has parameter 0, so it counts only if the range contains 0.
TEST(GeoGrdIntersect, IdenticalLinesMeetAtTheOrigin) {
    const GeoGrd line({2, 2, 0}, {0, 1, 0});
    GeoVec3 points[1];
    ASSERT_EQ(line.IntersectCurve(-1, 1, GeoGrd({2, 2, 0}, {0, 1, 0}), -1, 1, 1, points, nullptr, nullptr),
              1);
    EXPECT_EQ(points[0], GeoVec3(2, 2, 0));
    // The pieces still touch at parameter 1, but the origin is outside the range from 1 to 2, so
    // nothing is reported.
    EXPECT_EQ(line.IntersectCurve(1, 2, GeoGrd({2, 2, 0}, {0, 1, 0}), -1, 1, 1, points, nullptr, nullptr), 0);
}

// Parallel lines report the parameter 1e8; over unbounded ranges that must not become a
// crossing at infinity.
TEST(GeoGrdIntersect, ParallelUnboundedLinesDoNotMeet) {
    const GeoGrd line({0, 0, 0}, {1, 0, 0});
    GeoVec3 points[1];
    EXPECT_EQ(
        line.IntersectCurve(-1e8, 1e8, GeoGrd({0, 1, 0}, {1, 0, 0}), -1e8, 1e8, 1, points, nullptr, nullptr),
        0);
}

// Crossings must come in the order of the line's parameter, not the circle's. The first two rows
// use the same circle with opposite lines, and the first point changes from x = 10 to x = -10. In
// the third row the near crossing at parameter 10 falls before the start at 15, leaving the one at
// 30.
TEST(GeoGrdIntersect, LineCircleInLineOrder) {
    const GeoKrs circle({0, 0, 0}, gUnitZ, {10, 0, 0});
    struct Case {
        const char* name;
        GeoGrd line;
        double t0, t1;
        int expectedCount;
        GeoVec3 first;
    };
    const Case cases[] = {
        {"through the centre along -X", GeoGrd({20, 0, 0}, {-1, 0, 0}), 0, 40, 2, {10, 0, 0}},
        {"through the centre along +X", GeoGrd({-20, 0, 0}, {1, 0, 0}), 0, 40, 2, {-10, 0, 0}},
        {"only the far crossing in range", GeoGrd({-20, 0, 0}, {1, 0, 0}), 15, 40, 1, {10, 0, 0}},
        {"missing the circle", GeoGrd({0, 11, 0}, {1, 0, 0}), -40, 40, 0, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoVec3 points[2];
        double t[2];
        double u[2];
        const int count =
            row.line.IntersectCurve(row.t0, row.t1, circle, 0, circle.Period(), 2, points, t, u);
        // Stops the test on a wrong count, since the loop below reads only as many entries as were
        // filled.
        ASSERT_EQ(count, row.expectedCount);
        if (count > 0) {
            EXPECT_VEC_NEAR(points[0], row.first, 1e-9);
        }
        for (int i = 0; i < count; ++i) {
            EXPECT_VEC_NEAR(row.line.PointAt(t[i]), points[i], 1e-9);
            EXPECT_VEC_NEAR(circle.PointAt(u[i]), points[i], 1e-9);
        }
        if (count == 2) {
            EXPECT_LT(t[0], t[1]);
        }
    }
}

// The line y = 1 meets the parabola at x = -1 and x = 1. The order is left open, so only the
// absolute x is compared. Checking t on the line and u on the parabola would expose parameter
// arrays that were not exchanged back.
TEST(GeoGrdIntersect, OtherCurvesAnswerWithRolesExchanged) {
    const GeoGrd line({-5, 1, 0}, {1, 0, 0});
    const GeoTestParabola parabola(gOrigin, gUnitX, {0, 1, 0});
    GeoVec3 points[4];
    double t[4];
    double u[4];
    const int count = line.IntersectCurve(0, 10, parabola, -3, 3, 4, points, t, u);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(std::fabs(points[i].x), 1.0, 1e-6);
        EXPECT_NEAR(points[i].y, 1.0, 1e-6);
        EXPECT_VEC_NEAR(line.PointAt(t[i]), points[i], 1e-6);
        EXPECT_VEC_NEAR(parabola.PointAt(u[i]), points[i], 1e-6);
    }
}

// Both ranges are first given from high to low, which must work like the usual order. A hit is
// returned and also written to the start point, along with both parameters, each of which is 3
// here.
TEST(GeoGrdIntersect, NearCrossingAndMisses) {
    const GeoGrd line({0, 0, 0}, {1, 0, 0});
    const GeoGrd other({3, 3, 0}, {0, -1, 0});
    GeoVec3 start{0, 0, 0};
    double t = -7;
    double u = -7;
    const GeoVec3 hit = line.IntersectCurveNear(10, 0, other, 5, 0, start, t, u);
    EXPECT_VEC_NEAR(hit, {3, 0, 0}, kTight);
    EXPECT_EQ(start, hit);
    EXPECT_NEAR(t, 3.0, kTight);
    EXPECT_NEAR(u, 3.0, kTight);

    // Marker values show whether a miss writes anything. The crossing at 3 lies beyond 2.9, and
    // the parallel line has none; both return the undefined point and must leave start, t and u as
    // they were.
    start = {1, 1, 1};
    t = -7;
    u = -7;
    EXPECT_EQ(line.IntersectCurveNear(0, 2.9, other, 0, 5, start, t, u), gUndefinedPoint);
    EXPECT_EQ(line.IntersectCurveNear(0, 10, GeoGrd({0, 1, 0}, {1, 0, 0}), 0, 5, start, t, u),
              gUndefinedPoint);
    EXPECT_EQ(start, GeoVec3(1, 1, 1));
    EXPECT_EQ(t, -7);
    EXPECT_EQ(u, -7);
}

// On a shared carrier the line's own origin is the candidate. Its parameter 0 is outside 2 to 5
// and is moved to 2, giving the point (2, 0, 0). The other line starts at x = -1, so the same
// point has parameter 3 there.
TEST(GeoGrdIntersect, NearOnTheSameCarrierGivesTheClampedOrigin) {
    const GeoGrd line({0, 0, 0}, {1, 0, 0});
    GeoVec3 start;
    double t = 0;
    double u = 0;
    const GeoVec3 hit = line.IntersectCurveNear(2, 5, GeoGrd({-1, 0, 0}, {1, 0, 0}), 0, 10, start, t, u);
    EXPECT_VEC_NEAR(hit, {2, 0, 0}, kTight);
    EXPECT_NEAR(t, 2.0, kTight);
    EXPECT_NEAR(u, 3.0, kTight);
}

// ---- Flattening ----------------------------------------------------------------------------

TEST(GeoGrdSample, EvenDivision) {
    const GeoGrd line({0, 0, 0}, {1, 0, 0});
    GeoVec3 points[8];
    ASSERT_EQ(line.SamplePolyline(5, 8, points, 0.05, 0, 4), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_VEC_NEAR(points[i], {double(i), 0, 0}, kTight);

    ASSERT_EQ(line.SamplePolyline(2, 8, points, 0.05, 1, 3), 2);
    EXPECT_EQ(points[0], GeoVec3(1, 0, 0));
    EXPECT_EQ(points[1], GeoVec3(3, 0, 0));

    // A range that runs backwards does not give a reversed polyline but one single point.
    ASSERT_EQ(line.SamplePolyline(5, 8, points, 0.05, 4, 0), 1);
    EXPECT_EQ(points[0], GeoVec3(0, 0, 0));

    // Fewer than two points make no polyline, so too little room, a request for one point and an
    // empty range all give 0.
    EXPECT_EQ(line.SamplePolyline(5, 1, points, 0.05, 0, 4), 0);
    EXPECT_EQ(line.SamplePolyline(1, 8, points, 0.05, 0, 4), 0);
    EXPECT_EQ(line.SamplePolyline(5, 8, points, 0.05, 2, 2), 0);
}
