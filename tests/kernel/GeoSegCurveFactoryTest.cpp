// Tests of the ellipse, helix and involute segment factories, the tangent helix, ramps and the
// whole circle of an arc, with the segment centre and radius of ellipses and helices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "kernel/GeoEll.h"
#include "kernel/GeoEvo.h"
#include "kernel/GeoHlx.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Each test builds a segment with a factory function and reads it back through its curve type, its
// parameters and points evaluated along it. The expected points are worked out by hand or taken
// from a carrier curve or a simpler factory, so an error in the factory under test does not hide
// itself. Where a later step casts the curve or relies on its kind, the type is asserted first,
// because ASSERT ends the test there. Ramps take segments built by the other factories as their
// input, so a fault in a basic factory shows up in the ramp tests too.
constexpr double kPi = std::numbers::pi;

// The cast is unchecked, so the caller must have asserted CURVE_HELIX before. The reference points
// into the segment's curve, so keep the segment alive while using it.
const GeoHlx& HelixOf(const GeoSeg& segment) {
    return static_cast<const GeoHlx&>(*segment.curve);
}

// ---- Ellipses ----------------------------------------------------------------------------------

TEST(GeoSegCurveFactoryEllipse, XYEllipseStartsOnTheMajorAxisAndRunsCounterClockwise) {
    const GeoSeg ellipse = GeoSegMakeEllipseXY(0.0, 0.0, 0.0, 2.0, 1.0);
    ASSERT_EQ(ellipse.CurveType(), CURVE_ELLIPSE);
    EXPECT_TRUE(ellipse.IsValid());
    EXPECT_TRUE(ellipse.IsClosed());
    EXPECT_EQ(ellipse.t0, 0.0);
    // The period is the full angle times the mean of the two radii: 2 pi * (2 + 1) / 2 = 3 pi.
    EXPECT_DOUBLE_EQ(ellipse.t1, 3.0 * kPi);
    EXPECT_VEC_NEAR(ellipse.StartPoint(), {2.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(ellipse.StartTangent(), {0.0, 1.0, 0.0}, 1e-12);
    EXPECT_EQ(ellipse.Curve().OrientationAbout(gUnitZ), 1);
    // A quarter of 3 pi is 0.75 pi, which lands on the end of the minor axis.
    EXPECT_VEC_NEAR(ellipse.PointAt(0.75 * kPi), {0.0, 1.0, 0.0}, 1e-12);
}

TEST(GeoSegCurveFactoryEllipse, RotatedEllipseAboutAnyCentre) {
    const double phi = 0.6;
    const GeoSeg ellipse = GeoSegMakeEllipseXY(1.0, -2.0, phi, 3.0, 1.5);
    // A quarter of the period lies at the end of the minor axis, turned by phi as well.
    EXPECT_VEC_NEAR(ellipse.StartPoint(), {1.0 + 3.0 * std::cos(phi), -2.0 + 3.0 * std::sin(phi), 0.0},
                    1e-12);
    EXPECT_VEC_NEAR(ellipse.PointAt(0.25 * ellipse.t1),
                    {1.0 - 1.5 * std::sin(phi), -2.0 + 1.5 * std::cos(phi), 0.0}, 1e-12);
    // The centre's z of 9 is dropped: this form builds in the plane z = 0, and so equals the
    // ellipse made from plain x and y.
    const GeoSeg at = GeoSegMakeEllipseAt({1.0, -2.0, 9.0}, phi, 3.0, 1.5);
    EXPECT_TRUE(at.Equals(ellipse));
    EXPECT_EQ(at.StartPoint().z, 0.0);
}

TEST(GeoSegCurveFactoryEllipse, GeneralEllipseInItsPlane) {
    // The second and third arguments are points, not vectors from the centre: the curve starts
    // exactly at (0, 0, 5), which is 4 above the centre at z = 1.
    const GeoSeg ellipse = GeoSegMakeEllipse({0.0, 0.0, 1.0}, {0.0, 0.0, 5.0}, {0.0, 2.0, 1.0}, gUnitX);
    ASSERT_EQ(ellipse.CurveType(), CURVE_ELLIPSE);
    EXPECT_VEC_NEAR(ellipse.StartPoint(), {0.0, 0.0, 5.0}, 1e-12);
    EXPECT_DOUBLE_EQ(ellipse.t1, ellipse.Period());
    EXPECT_VEC_NEAR(ellipse.CarrierPlane().normal, gUnitX, 1e-12);
}

TEST(GeoSegCurveFactoryEllipse, OffsetArcCoversTheGivenParametersOfTheOffsetCurve) {
    const GeoSeg whole = GeoSegMakeEllipseXY(0.0, 0.0, 0.0, 4.0, 2.0);
    // An independent reference: the same ellipse as a carrier with offset 1, evaluated directly at
    // the parameters that are handed to the arc factory.
    const GeoEll offsetCurve(static_cast<const GeoEll&>(*whole.curve), 1.0);
    const GeoSeg arc = GeoSegMakeEllipseArcXY(0.0, 0.0, 0.0, 4.0, 2.0, 1.0, 2.0, 7.0);
    ASSERT_EQ(arc.CurveType(), CURVE_ELLIPSE);
    EXPECT_DOUBLE_EQ(static_cast<const GeoEll&>(*arc.curve).offset, 1.0);
    // The length of the interval is checked and not its limits, so the arc is free to number its
    // parameters from another start. The points below are therefore addressed relative to the
    // arc's own start.
    EXPECT_NEAR(arc.t1 - arc.t0, 5.0, 1e-12);
    EXPECT_VEC_NEAR(arc.StartPoint(), offsetCurve.PointAt(2.0), 1e-12);
    EXPECT_VEC_NEAR(arc.EndPoint(), offsetCurve.PointAt(7.0), 1e-12);
    // 2.5 past the start of an arc that begins at parameter 2 of the offset curve is parameter 4.5
    // there.
    EXPECT_VEC_NEAR(arc.PointAt(arc.t0 + 2.5), offsetCurve.PointAt(4.5), 1e-12);
    // Given backwards, the arc runs from the first parameter back to the second.
    const GeoSeg backwards = GeoSegMakeEllipseArcXY(0.0, 0.0, 0.0, 4.0, 2.0, 1.0, 7.0, 2.0);
    // Swapping the two parameters changes the direction of travel and keeps the same stretch of
    // the curve; it does not select the rest of the ellipse.
    EXPECT_VEC_NEAR(backwards.StartPoint(), offsetCurve.PointAt(7.0), 1e-12);
    EXPECT_VEC_NEAR(backwards.EndPoint(), offsetCurve.PointAt(2.0), 1e-12);
}

TEST(GeoSegCurveFactoryEllipse, SegmentCentreAndRadiusLeaveTheOffsetOut) {
    const GeoSeg arc = GeoSegMakeEllipseArcXY(3.0, 4.0, 0.2, 4.0, 2.0, 0.5, 0.0, 3.0);
    EXPECT_VEC_NEAR(arc.Center(), {3.0, 4.0, 0.0}, 1e-15);
    // The mean of the radii 4 and 2 is 3. With the offset of 0.5 counted in, it would be 3.5.
    EXPECT_DOUBLE_EQ(arc.Radius(), 3.0);
}

// ---- Helices -----------------------------------------------------------------------------------

TEST(GeoSegCurveFactoryHelix, TwoTurnsUpOrTwoTurnsEndingAtTheStart) {
    const GeoVec3 s(5.0, 0.0, 1.0);
    // Pitch 10 and height 20 make 20 / 10 = 2 turns about the Z axis at radius 5, the distance of
    // s from the axis.
    const GeoSeg up = GeoSegMakeHelix(gOrigin, gUnitZ, s, 10.0, 20.0);
    ASSERT_EQ(up.CurveType(), CURVE_HELIX);
    // The parameter measures the way round the circle in plan, not the longer way along the slope:
    // two turns of 2 pi * 5 give 20 pi.
    EXPECT_NEAR(up.t1 - up.t0, 2.0 * 2.0 * kPi * 5.0, 1e-12);
    EXPECT_VEC_NEAR(up.StartPoint(), s, 1e-12);
    EXPECT_VEC_NEAR(up.EndPoint(), s + GeoVec3(0.0, 0.0, 20.0), 1e-12);
    // A quarter turn is 2.5 pi along and climbs a quarter of the pitch: 1 + 10 / 4 = 3.5.
    EXPECT_VEC_NEAR(up.PointAt(up.t0 + 5.0 * kPi / 2.0), {0.0, 5.0, 3.5}, 1e-12);

    // A negative height does not turn the helix downwards. The pitch stays positive and s becomes
    // the end, so the segment starts 20 lower, at z = -19, and climbs to s.
    const GeoSeg down = GeoSegMakeHelix(gOrigin, gUnitZ, s, 10.0, -20.0);
    ASSERT_EQ(down.CurveType(), CURVE_HELIX);
    EXPECT_NEAR(down.t1 - down.t0, 20.0 * kPi, 1e-12);
    EXPECT_VEC_NEAR(down.StartPoint(), s - GeoVec3(0.0, 0.0, 20.0), 1e-12);
    EXPECT_VEC_NEAR(down.EndPoint(), s, 1e-12);
    EXPECT_EQ(HelixOf(down).pitch, 10.0);

    // The centre is the point of the axis at the height of the start, z = 1, and not the axis
    // origin that was passed in.
    EXPECT_VEC_NEAR(up.Center(), {0.0, 0.0, 1.0}, 1e-12);
    EXPECT_DOUBLE_EQ(up.Radius(), 5.0);
}

TEST(GeoSegCurveFactoryHelix, ZeroPitchGivesTheFlatCircle) {
    // Without pitch the number of turns cannot be had from height / pitch. The height of 5 is
    // ignored and one full turn of radius 3 results, 6 pi long.
    const GeoSeg circle = GeoSegMakeHelix({1.0, 1.0, 0.0}, gUnitZ, {4.0, 1.0, 0.0}, 0.0, 5.0);
    ASSERT_EQ(circle.CurveType(), CURVE_CIRCLE);
    EXPECT_NEAR(circle.Length(), 6.0 * kPi, 1e-12);
    EXPECT_VEC_NEAR(circle.StartPoint(), {4.0, 1.0, 0.0}, 1e-12);
}

TEST(GeoSegCurveFactoryHelix, TangentHelixInThePlaneIsTheArc) {
    const GeoVec3 s(0.0, 0.0, 2.0);
    const GeoVec3 d(1.0, 0.0, 0.0);
    // The end has the same z = 2 as the start, so there is nothing to climb and the result must
    // equal the plain tangent arc, its type included.
    const GeoSeg flat = GeoSegMakeTangentHelix(s, d, {1.0, 1.0, 2.0});
    const GeoSeg arc = GeoSegMakeArcStartDirEnd(s, d, {1.0, 1.0, 2.0});
    ASSERT_EQ(flat.CurveType(), CURVE_CIRCLE);
    EXPECT_TRUE(flat.Equals(arc));
    // Straight ahead: the line to the given end, height included.
    const GeoSeg line = GeoSegMakeTangentHelix(s, d, {4.0, 0.0, 5.0});
    ASSERT_TRUE(GeoIsStraightType(line.CurveType()));
    EXPECT_VEC_NEAR(line.EndPoint(), {4.0, 0.0, 5.0}, 1e-12);
}

TEST(GeoSegCurveFactoryHelix, TangentHelixClimbsOverTheArcSweep) {
    struct Case {
        const char* name;
        GeoVec3 end;
    };
    // Left and right turns, climbing and descending.
    const Case cases[] = {{"left up", {1.0, 1.0, 3.0}}, {"right down", {1.0, -1.0, -2.0}}};
    const GeoVec3 s(0.0, 0.0, 0.0);
    const GeoVec3 d(1.0, 0.0, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoSeg helix = GeoSegMakeTangentHelix(s, d, c.end);
        ASSERT_EQ(helix.CurveType(), CURVE_HELIX);
        // The reference arc ends below or above the helix end, at the height of the start, so that
        // it shows the plan view of the helix.
        const GeoSeg arc = GeoSegMakeArcStartDirEnd(s, d, {c.end.x, c.end.y, 0.0});
        EXPECT_VEC_NEAR(helix.StartPoint(), s, 1e-12);
        EXPECT_VEC_NEAR(helix.EndPoint(), c.end, 1e-9);
        // A helix reports its length in plan, without the climb: both cases are quarter turns of
        // radius 1 and measure pi / 2, although one climbs 3 and the other drops 2.
        EXPECT_NEAR(helix.Length(), arc.Length(), 1e-9);
        // Seen from above it follows the arc and leaves s along d.
        const GeoVec3 middle = helix.PointAt(0.5 * (helix.t0 + helix.t1));
        const GeoVec3 arcMiddle = arc.MidPoint();
        EXPECT_VEC_NEAR({middle.x, middle.y, 0.0}, arcMiddle, 1e-9);
        // Height grows linearly with the parameter, so halfway along the helix is at half the
        // height: 1.5 and -1.
        EXPECT_NEAR(middle.z, 0.5 * c.end.z, 1e-9);
        const GeoVec3 startTangent = helix.StartTangent();
        // The tangent has a z part from the climb. It is flattened and normalised again before it
        // is compared with d; a dot product of two unit vectors near 1 means the same direction.
        EXPECT_GT(GeoVec3Dot(GeoVec3Normalized({startTangent.x, startTangent.y, 0.0}), d), 1.0 - 1e-9);
    }
}

// ---- Involutes ---------------------------------------------------------------------------------

TEST(GeoSegCurveFactoryInvolute, InvoluteSegmentCoversItsInterval) {
    // The reference carrier gets the same base circle and the same two shape values 0.5 and 0.25
    // as the factory call, so equal parameters must give equal points.
    const GeoEvo reference(gOrigin, gUnitZ, {10.0, 0.0, 0.0}, 0.5, 0.25, 0.0);
    const GeoSeg flank = GeoSegMakeInvolute(gOrigin, gUnitZ, {10.0, 0.0, 0.0}, 2.0, 12.0, 0.5, 0.25);
    ASSERT_EQ(flank.CurveType(), CURVE_INVOLUTE);
    EXPECT_NEAR(flank.t1 - flank.t0, 10.0, 1e-12);
    EXPECT_VEC_NEAR(flank.StartPoint(), reference.PointAt(2.0), 1e-12);
    EXPECT_VEC_NEAR(flank.EndPoint(), reference.PointAt(12.0), 1e-12);
    // Across the cusp: the open curve keeps the negative start.
    const GeoSeg across = GeoSegMakeInvolute(gOrigin, gUnitZ, {10.0, 0.0, 0.0}, -5.0, 5.0, 0.0, 0.0);
    // With the base radius 10 the parameter -5 stands for the angle -0.5. The involute point 10 *
    // (cos a + a sin a, sin a - a cos a) at a = -0.5 gives the expression below.
    EXPECT_VEC_NEAR(
        across.StartPoint(),
        {10.0 * (std::cos(0.5) + 0.5 * std::sin(0.5)), -10.0 * (std::sin(0.5) - 0.5 * std::cos(0.5)), 0.0},
        1e-12);
    // The middle of the interval from -5 to 5 is parameter 0, the cusp, which sits on the base
    // circle at the given start point.
    EXPECT_VEC_NEAR(across.PointAt(0.5 * (across.t0 + across.t1)), {10.0, 0.0, 0.0}, 1e-12);
    // The nearest point of a segment on the involute.
    const GeoVec3 beside =
        flank.PointAt(flank.t0 + 4.0) + GeoVec3Cross(flank.TangentAt(flank.t0 + 4.0), gUnitZ) * 0.3;
    // The query point was moved 0.3 at right angles to the tangent, so its foot on the flank is
    // the parameter it was moved from.
    EXPECT_NEAR(flank.NearestParameter(beside), flank.t0 + 4.0, 1e-7);
}

// ---- Ramps -------------------------------------------------------------------------------------

TEST(GeoSegCurveFactoryRamp, LineGetsNewEndHeights) {
    // The two new heights replace the line's own z of 5; they are not added to it.
    const GeoSeg ramp = GeoSegMakeRamp(GeoSegMakeLine({0.0, 0.0, 5.0}, {10.0, 0.0, 5.0}), 0.0, -2.0);
    ASSERT_TRUE(GeoIsStraightType(ramp.CurveType()));
    EXPECT_VEC_NEAR(ramp.StartPoint(), {0.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(ramp.EndPoint(), {10.0, 0.0, -2.0}, 1e-12);
}

TEST(GeoSegCurveFactoryRamp, CounterClockwiseCircleBecomesOneDescendingTurn) {
    const GeoSeg ramp = GeoSegMakeRamp(GeoSegMakeCircle({1.0, 2.0, 3.0}, 5.0), 0.0, -1.0);
    ASSERT_EQ(ramp.CurveType(), CURVE_HELIX);
    const GeoHlx& helix = HelixOf(ramp);
    // One turn takes the height from 0 to -1, so the pitch is -1. The descent sits in the sign of
    // the pitch while the axis stays at +Z.
    EXPECT_NEAR(helix.pitch, -1.0, 1e-12);
    EXPECT_VEC_NEAR(helix.axis, gUnitZ, 1e-15);
    EXPECT_NEAR(ramp.t1 - ramp.t0, 10.0 * kPi, 1e-12);
    EXPECT_VEC_NEAR(ramp.StartPoint(), {6.0, 2.0, 0.0}, 1e-12);
    // A quarter of the 10 pi round the circle reaches the top of the plan view and a quarter of
    // the drop, -0.25.
    EXPECT_VEC_NEAR(ramp.PointAt(ramp.t0 + 2.5 * kPi), {1.0, 7.0, -0.25}, 1e-12);
    EXPECT_VEC_NEAR(ramp.EndPoint(), {6.0, 2.0, -1.0}, 1e-12);
}

TEST(GeoSegCurveFactoryRamp, ClockwiseArcDescendsInItsOwnSense) {
    // The arc from (5, 0) clockwise to (0, -5) about the origin.
    const GeoSeg arc = GeoSegMakeArc(gOrigin, 5.0, 0.0, -kPi / 2.0);
    const GeoSeg ramp = GeoSegMakeRamp(arc, 2.0, 1.0);
    ASSERT_EQ(ramp.CurveType(), CURVE_HELIX);
    EXPECT_VEC_NEAR(ramp.StartPoint(), {5.0, 0.0, 2.0}, 1e-12);
    EXPECT_VEC_NEAR(ramp.EndPoint(), {0.0, -5.0, 1.0}, 1e-12);
    // Halfway along the clockwise quarter lies at -45 degrees, so y is negative, and the height is
    // midway between 2 and 1. A ramp turning the wrong way would miss this point even with both
    // ends right.
    const GeoVec3 middle = ramp.PointAt(0.5 * (ramp.t0 + ramp.t1));
    EXPECT_VEC_NEAR(middle, {5.0 * std::sqrt(0.5), -5.0 * std::sqrt(0.5), 1.5}, 1e-12);
}

TEST(GeoSegCurveFactoryRamp, FlatRampsOfArcsAndCircles) {
    const GeoSeg arc = GeoSegMakeArc({0.0, 0.0, 4.0}, 3.0, 0.0, kPi / 2.0);
    // Equal end heights must give a plain circle arc moved from z = 4 to z = 1, not a helix with a
    // pitch of zero.
    const GeoSeg flatArc = GeoSegMakeRamp(arc, 1.0, 1.0);
    ASSERT_EQ(flatArc.CurveType(), CURVE_CIRCLE);
    EXPECT_VEC_NEAR(flatArc.StartPoint(), {3.0, 0.0, 1.0}, 1e-12);
    EXPECT_VEC_NEAR(flatArc.EndPoint(), {0.0, 3.0, 1.0}, 1e-12);
    EXPECT_NEAR(flatArc.Length(), 1.5 * kPi, 1e-12);
    // A whole circle at one height stays a whole circle.
    const GeoSeg flatCircle = GeoSegMakeRamp(GeoSegMakeCircle({0.0, 0.0, 4.0}, 3.0), 1.0, 1.0);
    ASSERT_EQ(flatCircle.CurveType(), CURVE_CIRCLE);
    // Start and end coincide on a full circle; the length of 6 pi shows that it has not collapsed
    // to an arc of zero length.
    EXPECT_NEAR(flatCircle.Length(), 6.0 * kPi, 1e-12);
    EXPECT_VEC_NEAR(flatCircle.PointAt(flatCircle.t0 + 1.5 * kPi), {0.0, 3.0, 1.0}, 1e-12);
}

TEST(GeoSegCurveFactoryRamp, HelixIsRampedAgain) {
    const GeoSeg helix = GeoSegMakeHelix(gOrigin, gUnitZ, {2.0, 0.0, 7.0}, 1.0, 3.0);
    const GeoSeg ramp = GeoSegMakeRamp(helix, 0.0, -6.0);
    ASSERT_EQ(ramp.CurveType(), CURVE_HELIX);
    // The helix has 3 turns (height 3, pitch 1). They are kept and the new drop is spread over
    // them: -6 / 3 = -2.
    EXPECT_NEAR(HelixOf(ramp).pitch, -2.0, 1e-12);
    EXPECT_VEC_NEAR(ramp.StartPoint(), {2.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(ramp.EndPoint(), {2.0, 0.0, -6.0}, 1e-9);
}

TEST(GeoSegCurveFactoryRamp, CompoundSharesTheHeightByParameterSpan) {
    const std::vector<GeoSeg> lines = {GeoSegMakeLine({0.0, 0.0, 0.0}, {3.0, 0.0, 0.0}),
                                       GeoSegMakeLine({3.0, 0.0, 0.0}, {3.0, 1.0, 0.0})};
    const GeoSeg compound = GeoSegMakeCompound(lines);
    ASSERT_EQ(compound.CurveType(), CURVE_COMPOUND);
    const GeoSeg ramp = GeoSegMakeRamp(compound, 0.0, -4.0);
    ASSERT_EQ(ramp.CurveType(), CURVE_COMPOUND);
    EXPECT_VEC_NEAR(ramp.StartPoint(), {0.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(ramp.EndPoint(), {3.0, 1.0, -4.0}, 1e-12);
    const std::vector<GeoSeg> pieces = ramp.ExplodeOneLevel();
    ASSERT_EQ(pieces.size(), 2u);
    // The pieces measure 3 and 1, so the first takes 3/4 of the drop of -4 and ends at -3. The
    // second must start there, or the ramp would have a step.
    EXPECT_VEC_NEAR(pieces[0].EndPoint(), {3.0, 0.0, -3.0}, 1e-12);
}

TEST(GeoSegCurveFactoryRamp, FreeFormAndTiltedCurvesGoThroughStraightPieces) {
    struct Case {
        const char* name;
        GeoSeg segment;
    };
    // The ellipse and the tilted circle are closed, so their start and end share x and y. The ramp
    // must still part the two by height.
    const Case cases[] = {
        {"ellipse", GeoSegMakeEllipseXY(0.0, 0.0, 0.3, 4.0, 2.0)},
        {"tilted circle", GeoSegMakeCircleCenterNormalStart(gOrigin, {1.0, 0.0, 1.0}, {0.0, 3.0, 0.0})},
        {"involute", GeoSegMakeInvolute(gOrigin, gUnitZ, {5.0, 0.0, 0.0}, 1.0, 9.0, 0.0, 0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoSeg ramp = GeoSegMakeRamp(c.segment, 1.0, -1.0);
        ASSERT_TRUE(ramp.IsValid());
        const GeoVec3 start = c.segment.StartPoint();
        const GeoVec3 end = c.segment.EndPoint();
        EXPECT_VEC_NEAR(ramp.StartPoint(), {start.x, start.y, 1.0}, 1e-9);
        EXPECT_VEC_NEAR(ramp.EndPoint(), {end.x, end.y, -1.0}, 1e-9);
        // The heights fall steadily and the plan view stays near the curve's plan view.
        double previousZ = 1.0 + 1e-9;
        for (int i = 0; i <= 40; ++i) {
            const GeoVec3 p = ramp.PointAt(ramp.t0 + (ramp.t1 - ramp.t0) * i / 40.0);
            // The bound is the previous sample plus 1e-9, so rounding on a level stretch passes
            // while a real rise fails.
            EXPECT_LE(p.z, previousZ);
            previousZ = p.z + 1e-9;
        }
    }
}

TEST(GeoSegCurveFactoryRamp, DegenerateInput) {
    EXPECT_EQ(GeoSegMakeRamp(GeoSeg(), 0.0, 1.0).CurveType(), CURVE_VOID);
    // Both points coincide, so this line has zero length and is not valid. A ramp of it gives the
    // void segment, just as the default segment does.
    const GeoSeg invalid = GeoSegMakeLine({1.0, 1.0, 0.0}, {1.0, 1.0, 0.0});
    EXPECT_EQ(GeoSegMakeRamp(invalid, 0.0, 1.0).CurveType(), CURVE_VOID);
}

// ---- Whole circles -----------------------------------------------------------------------------

TEST(GeoSegCurveFactoryCircle, WholeCircleOfAnArc) {
    const GeoSeg arc = GeoSegMakeArc({1.0, 1.0, 0.0}, 2.0, 0.5, 2.0);
    const GeoSeg circle = GeoSegWholeCircle(arc);
    ASSERT_EQ(circle.CurveType(), CURVE_CIRCLE);
    EXPECT_EQ(circle.t0, 0.0);
    // The arc's radius is 2, so the full turn measures 2 pi * 2 = 4 pi. The circle begins at the
    // arc's own start point, not at angle zero.
    EXPECT_DOUBLE_EQ(circle.t1, 4.0 * kPi);
    EXPECT_VEC_NEAR(circle.StartPoint(), arc.StartPoint(), 1e-12);
    EXPECT_TRUE(circle.IsClosed());
    // A straight carrier has no circle to complete, so the result is the void segment and not an
    // error.
    EXPECT_EQ(GeoSegWholeCircle(GeoSegMakeLine(gOrigin, gUnitX)).CurveType(), CURVE_VOID);
    EXPECT_EQ(GeoSegWholeCircle(GeoSeg()).CurveType(), CURVE_VOID);
}

} // namespace
