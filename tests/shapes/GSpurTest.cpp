// The involute spur gear: radii and flanks of the generated outline checked against the
// formulas of the involute and the basic rack, its handles, and meshing with spur gears,
// racks and ring gears.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBerBoolean.h"
#include "model/GInteraction.h"
#include "modeler/GKernova.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/GearTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAlpha = 20.0 * kPi / 180.0;

GearProfile Profile(double m, double x = 0.0) {
    GearProfile p;
    GearProfileSetDefaults(p, m);
    p.x = x;
    return p;
}

const GeoSeg& Loop(const GFormObj& form, unsigned k = 0) {
    return form.GetRegion().SegmentAt(k);
}

// m 2, z 20, default profile: reference radius 20, base 20 cos 20 deg, tip m (z/2 + 1) = 22 and
// root m (z/2 - 1 - c) = 17.666 as the extreme radii of one closed counter-clockwise loop.
TEST(GSpurOutline, RadiiOfTheDefaultGearAreTheFormulaRadii) {
    const GSpur gear(Profile(2.0), 20, GeoAxes{}, "gear");
    EXPECT_NEAR(gear.ReferenceRadius(), 20.0, 1e-12);
    EXPECT_NEAR(gear.BaseRadius(), 20.0 * std::cos(kAlpha), 1e-6);
    EXPECT_NEAR(gear.BaseRadius(), 18.794, 5e-4);
    ASSERT_EQ(LoopCount(gear), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(gear));
    double lowest = 1e9;
    double highest = 0.0;
    for (const GeoVec3& p : SampleLoop(Loop(gear), 16)) {
        lowest = std::min(lowest, Radius(p));
        highest = std::max(highest, Radius(p));
    }
    EXPECT_NEAR(highest, 22.0, 0.01);
    EXPECT_NEAR(lowest, 2.0 * (10.0 - 1.0 - 0.167), 0.01);
}

// A turn by one pitch (18 degrees for 20 teeth) maps the outline onto itself.
TEST(GSpurOutline, OnePitchTurnMapsTheOutlineOntoItself) {
    const GSpur gear(Profile(2.0), 20, GeoAxes{}, "gear");
    for (const GeoVec3& p : SampleLoop(Loop(gear), 5)) {
        const GeoVec3 turned = GeoVec3RotatedXY(p, kPi / 10.0);
        ASSERT_LE(GeoBerDistanceTo(gear.GetRegion(), turned), 0.01) << turned.x << ", " << turned.y;
    }
}

// Every sampled point of a flank lies on the involute of the base circle: at radius r its
// polar angle, folded into the first half pitch, is theta_b + inv(arccos(rb / r)) with
// theta_b = pi / (2 z) - inv a. The involute begins where the straight flank of the rack ends,
// at the form radius sqrt(rb^2 + (r0 sin a - h / sin a)^2), h = (1 + c - x) m - r (1 - sin a)
// the depth of that end below the rolling line; points of the fillet lie below it.
TEST(GSpurOutline, FlankPointsLieOnTheInvoluteOfTheBaseCircle) {
    const double m = 2.0;
    const int z = 20;
    const GSpur gear(Profile(m), z, GeoAxes{}, "gear");
    const double rb = 0.5 * z * m * std::cos(kAlpha);
    const double ra = m * (0.5 * z + 1.0);
    const double depth = 1.167 * m - 0.18 * (1.0 - std::sin(kAlpha));
    const double lean = 0.5 * z * m * std::sin(kAlpha) - depth / std::sin(kAlpha);
    const double formRadius = std::sqrt(rb * rb + lean * lean);
    const double thetaB = kPi / (2.0 * z) - Involute(kAlpha);
    const double pitch = 2.0 * kPi / z;
    int checked = 0;
    for (const GeoVec3& p : SampleLoop(Loop(gear), 12)) {
        const double r = Radius(p);
        if (r < formRadius + 0.01 || r > ra - 0.01)
            continue;
        double angle = std::fmod(std::atan2(p.y, p.x) + 2.0 * kPi, pitch);
        if (angle > 0.5 * pitch)
            angle = pitch - angle;
        const double expected = thetaB + Involute(std::acos(rb / r));
        ASSERT_LE(std::fabs(angle - expected) * r, 0.01) << "at radius " << r;
        ++checked;
    }
    EXPECT_GT(checked, 4 * z) << "every flank sampled";
}

// On the reference circle tooth and space are half a pitch each: the outline crosses r = 20 at
// +-pi/40 + k pi/10, so the arc tooth thickness is pi m / 2 = 3.1416.
TEST(GSpurOutline, ReferenceCircleCrossingsGiveHalfAPitchToothThickness) {
    const GSpur gear(Profile(2.0), 20, GeoAxes{}, "gear");
    const std::vector<double> angles = CrossingAngles(Loop(gear), 20.0);
    ASSERT_EQ(angles.size(), 40u);
    for (double angle : angles)
        EXPECT_LE(OffPattern(angle, 20.0, kPi / 40.0, kPi / 10.0), 0.01) << angle;
}

// The base tangent length over k = 3 teeth, W = m cos a ((k - 1/2) pi + z inv a) + 2 x m sin a,
// measured on the outline: the arc on the base circle between the involute origins of the two
// outer flanks, found from where they cross the reference circle.
TEST(GSpurOutline, BaseTangentLengthOverThreeTeeth) {
    struct Case {
        double x;
        double expected;
    };
    for (const Case& c : {Case{0.0, 15.3209}, Case{0.5, 16.0049}}) {
        SCOPED_TRACE(c.x);
        const double m = 2.0;
        const int z = 20;
        const double formula =
            m * std::cos(kAlpha) * (2.5 * kPi + z * Involute(kAlpha)) + 2.0 * c.x * m * std::sin(kAlpha);
        EXPECT_NEAR(formula, c.expected, 1e-4);
        const GSpur gear(Profile(m, c.x), z, GeoAxes{}, "gear");
        const double r0 = 20.0;
        const double rb = r0 * std::cos(kAlpha);
        const double pitch = 2.0 * kPi / z;
        double first = -1.0;
        double last = -1.0;
        for (double angle : CrossingAngles(Loop(gear), r0)) {
            if (angle > 0.0 && angle < 0.5 * pitch)
                first = angle; // tooth 0, flank facing the space on the x axis
            if (angle > 2.5 * pitch && angle < 3.0 * pitch)
                last = angle; // tooth 2, flank facing the space at three pitches
        }
        ASSERT_GE(first, 0.0);
        ASSERT_GE(last, 0.0);
        const double measured = rb * (last - first + 2.0 * Involute(std::acos(rb / r0)));
        EXPECT_NEAR(measured, c.expected, 0.02);
    }
}

// A mirrored placement gives the mirror image, still one counter-clockwise loop.
TEST(GSpurOutline, InvertedPlacementStaysCounterClockwise) {
    GSpur gear(Profile(2.0), 20, GeoAxes{}, "gear");
    gear.SetPlacementXYA(5.0, 0.0, 0.0, 0.3, true);
    gear.BuildShape();
    ASSERT_EQ(LoopCount(gear), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(gear));
    EXPECT_GT(RegionArea(gear), 0.0);
}

// Tip rounding and a large shift: the rounding arcs and the pointed tooth still close the loop
// within the tip circle; backlash thins every tooth at the reference circle by f cos a / 2 on
// each flank (as arc: f / 2 in all at r0 for the pair of flanks, divided by cos a... measured
// as the crossing angle).
TEST(GSpurOutline, RoundingShiftAndBacklashKeepOneClosedLoopWithinTheTipCircle) {
    struct Case {
        const char* what;
        double rk;
        double x;
        double f;
        int z;
    };
    const Case cases[] = {{"tip rounding", 0.3, 0.0, 0.0, 20},
                          {"full rounding of a pointed tooth", 0.6, 1.0, 0.0, 8},
                          {"pointed tooth, no rounding", 0.0, 1.0, 0.0, 6},
                          {"backlash", 0.0, 0.0, 0.2, 20},
                          {"three teeth", 0.0, 0.0, 0.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GearProfile p = Profile(1.0, c.x);
        p.rk = c.rk;
        p.f = c.f;
        const GSpur gear(p, c.z, GeoAxes{}, "gear");
        ASSERT_EQ(LoopCount(gear), 1u);
        EXPECT_TRUE(LoopsClosedAndOriented(gear));
        const double tip = 0.5 * c.z + 1.0 + gear.Profile().x;
        for (const GeoVec3& point : SampleLoop(Loop(gear), 6))
            ASSERT_LE(Radius(point), tip + 1e-6);
        if (c.f > 0.0) {
            // Each flank moves f cos a / 2 along the base tangent: the half space at r0 grows by
            // f / (2 r0) ... as an angle: (f cos a / 2) / (r0 cos a) = f / (2 r0).
            const double halfSpace = kPi / (2.0 * c.z) + c.f / (2.0 * 0.5 * c.z);
            for (double angle : CrossingAngles(Loop(gear), 0.5 * c.z))
                EXPECT_LE(OffPattern(angle, 0.5 * c.z, halfSpace, 2.0 * kPi / c.z), 0.01);
        }
    }
}

// ---- Handles ------------------------------------------------------------------------------

// The tooth-count handle: the count whose reference circle is nearest, at least 3; the shift
// handle: the distance from the reference circle in modules, kept in [-(z - 3)/7, 1] below 10
// teeth and in [-1, 1] from 10 on.
TEST(GSpurHandles, CountAndShiftDragsKeepTheirBounds) {
    GSpur gear(Profile(1.0), 20, GeoAxes{}, "gear");
    DragHandle(gear, 103, {15.2, 0.0, 0.0});
    EXPECT_EQ(gear.ToothCount(), 30);
    DragHandle(gear, 103, {1.2, 0.0, 0.0});
    EXPECT_EQ(gear.ToothCount(), 3);
    DragHandle(gear, 103, {-7.0, 0.0, 0.0});
    EXPECT_EQ(gear.ToothCount(), 14);
    DragHandle(gear, 103, {1e9, 0.0, 0.0});
    EXPECT_TRUE(gear.CountRefused()) << "far beyond the count cap: refused, not wrapped";
    EXPECT_EQ(LoopCount(gear), 0u);

    struct Case {
        int z;
        double dragRadius;
        double expected;
    };
    const Case cases[] = {
        {5, 0.0, -2.0 / 7.0}, {5, 50.0, 1.0}, {3, 0.0, 0.0}, {12, 0.0, -1.0}, {12, 6.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        GSpur shifted(Profile(1.0), c.z, GeoAxes{}, "gear");
        DragHandle(shifted, 104, {c.dragRadius, 0.0, 0.0});
        EXPECT_NEAR(shifted.Profile().x, c.expected, 1e-12);
    }
}

// The turn handles align the x axis with the drag point (handle 2 half a tooth behind it); the
// centre handle puts the origin on the point.
TEST(GSpurHandles, TurnAndMoveHandles) {
    GSpur gear(Profile(1.0), 20, GeoAxes{}, "gear");
    DragHandle(gear, 101, {0.0, 10.0, 0.0});
    EXPECT_NEAR(gear.Angle(), 0.5 * kPi, 1e-9);
    DragHandle(gear, 102, {-10.0, 0.0, 0.0});
    EXPECT_NEAR(std::remainder(gear.Angle() - (kPi - kPi / 20.0), 2.0 * kPi), 0.0, 1e-9);
    DragHandle(gear, 100, {7.0, 8.0, 0.0});
    EXPECT_NEAR(gear.GetPlacement().origin.x, 7.0, 1e-12);
    EXPECT_NEAR(gear.GetPlacement().origin.y, 8.0, 1e-12);
    GeoVec3 points[5];
    ASSERT_EQ(gear.GetCharacteristicPoints(points), 5);
    EXPECT_NEAR(points[3].x, 10.0, 1e-12);
}

// Each handle offers its guides: the turn handles the axes and the half-tooth directions, the
// count handle the reference circle, the shift handle the shifted and the reference circle.
TEST(GSpurHandles, EachHandleOffersItsGuides) {
    UiLanguageScope english(1);
    struct Case {
        int32_t handle;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {101, {"X", "Y", "align", "align", "align", "align"}}, {103, {"gear"}}, {104, {"gear", "gear"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        GKernova model;
        GearProfile p = Profile(1.0, 0.5);
        GSpur gear(p, 20, GeoAxes{}, "gear");
        gear.SetActiveHandle(c.handle);
        GEditGuideContext context{&model, &gear, {3, 4, 0}};
        gear.BuildGuides(context);
        EXPECT_EQ(GuideNames(model), c.names);
    }
}

// Near the reference circle the gear snaps to points every half pitch (m pi / 2 along it); with
// a shift, to the half pitches of the shifted rolling circle r0 + x m instead.
TEST(GSpurHandles, PickSnapsToHalfPitchPoints) {
    UiLanguageScope english(1);
    struct Case {
        double x;
        double radius;
    };
    for (const Case& c : {Case{0.0, 20.0}, Case{0.5, 21.0}}) {
        SCOPED_TRACE(c.x);
        GSpur gear(Profile(2.0, c.x), 20, GeoAxes{}, "gear");
        // Three half pitches along the circle from the x axis.
        const double angle = 3.0 * (0.5 * kPi / 20.0) * 2.0;
        const GeoVec3 snapPoint = GeoVec3FromAngle(angle) * c.radius;
        PickHit record;
        record.pickUnit = 0.3;
        record.wantedSnaps = 1;
        gear.Pick(GeoGrd(snapPoint + GeoVec3{0.05, 0.05, 1}, -gUnitZ), 0.1, record);
        EXPECT_EQ(record.infoText, "gear.pitch");
        EXPECT_VEC_NEAR(record.hitPoint, snapPoint, 1e-9);
    }
    GSpur gear(Profile(2.0), 20, GeoAxes{}, "gear");
    PickHit handle;
    handle.pickUnit = 0.3;
    gear.Pick(GeoGrd(GeoVec3{20.0, 0, 1}, -gUnitZ), 0.1, handle);
    EXPECT_EQ(handle.infoText, "gear.teeth") << "the count handle keeps its own text";
}

// ---- Counts ---------------------------------------------------------------------------------

// Counts compare signed: below 3 (negative included) the gear has 3 teeth; above the cap it is
// refused.
TEST(GSpurCounts, CountsBelowTheMinimumRiseAndAboveTheCapAreRefused) {
    for (int32_t count : {2, 0, -5, INT32_MIN}) {
        SCOPED_TRACE(count);
        GSpur gear(Profile(1.0), 20, GeoAxes{}, "gear");
        gear.SetParameters(count, gear.Profile());
        EXPECT_EQ(gear.ToothCount(), 3);
        EXPECT_EQ(LoopCount(gear), 1u);
    }
    // Three teeth shifted by -1: the root radius m (3/2 - 1 - c + x) is below 0. The gear has
    // no outline rather than keeping the one of its earlier parameters.
    GSpur negativeRoot(Profile(1.0), 20, GeoAxes{}, "gear");
    negativeRoot.SetParameters(3, Profile(1.0, -1.0));
    EXPECT_LT(negativeRoot.RootRadius(), 0.0);
    EXPECT_EQ(LoopCount(negativeRoot), 0u);

    GSpur gear(Profile(1.0), 20, GeoAxes{}, "gear");
    gear.SetParameters(10001, gear.Profile());
    EXPECT_TRUE(gear.CountRefused());
    EXPECT_EQ(LoopCount(gear), 0u);
}

// ---- Meshing ----------------------------------------------------------------------------------

double IntersectionArea(const GFormObj& a, const GFormObj& b) {
    return GeoBerBoolean(a.GetRegion(), b.GetRegion(), BOOL_INTERSECTION).region.AreaProperties().area;
}

// A 20-tooth gear meshed onto a 30-tooth gear (m 1) stands m (z1 + z2) / 2 = 25 from it,
// towards the input point, its teeth in the other's gaps (the outlines overlap by no more than
// the fit tolerance allows).
TEST(GSpurMesh, OntoASpurGearAtTheCentreDistanceWithTeethInTheGaps) {
    GSpur other(Profile(1.0), 30, GeoAxes{}, "other");
    other.SetPlacementXYA(10.0, -4.0, 0.0, 0.37, false);
    other.BuildShape();
    GSpur gear(Profile(1.0), 20, GeoAxes{}, "gear");
    const GeoVec3 input{40.0, 20.0, 0.0};
    ASSERT_TRUE(gear.MeshWith(other, input));
    const GeoVec3 centre = gear.GetPlacement().origin;
    const GeoVec3 o2 = other.GetPlacement().origin;
    EXPECT_NEAR(GeoVec3Length(centre - o2), 25.0, 1e-9);
    const GeoVec3 towards = GeoVec3Normalized(input - o2);
    EXPECT_NEAR(GeoVec3Dot(GeoVec3Normalized(centre - o2), towards), 1.0, 1e-12);
    EXPECT_LT(IntersectionArea(gear, other), 0.05);
    // Turned by half a pitch the teeth stand on each other.
    const std::unique_ptr<GObject> clashCopy = gear.Clone();
    auto& clash = static_cast<GSpur&>(*clashCopy);
    clash.Rotate(GeoGrd(centre, gUnitZ), kPi / 20.0);
    EXPECT_GT(IntersectionArea(clash, other), 1.0);
}

// Another module: false, and nothing moved.
TEST(GSpurMesh, AnotherModuleIsRefusedAndNothingMoves) {
    GSpur other(Profile(2.0), 30, GeoAxes{}, "other");
    GSpur gear(Profile(1.0), 20, GeoAxes{}, "gear");
    gear.SetPlacementXYA(3.0, 4.0, 0.0, 0.2, false);
    gear.BuildShape();
    const GeoBer before = gear.GetRegion();
    EXPECT_FALSE(gear.MeshWith(other, {40.0, 0.0, 0.0}));
    EXPECT_NEAR(gear.GetPlacement().origin.x, 3.0, 0.0);
    EXPECT_NEAR(gear.Angle(), 0.2, 1e-15);
    EXPECT_TRUE(SameOutline(gear.GetRegion(), before, 1e-12));
}

// Onto a rack: the shifted rolling circle touches the datum line, the teeth in the rack's gaps.
TEST(GSpurMesh, OntoARackTouchesTheDatumLine) {
    GRack rack(Profile(1.0), 10, GeoAxes{}, "rack", 4.0);
    GSpur gear(Profile(1.0, 0.3), 20, GeoAxes{}, "gear");
    ASSERT_TRUE(gear.MeshWith(rack, {12.3, 30.0, 0.0}));
    EXPECT_NEAR(gear.GetPlacement().origin.x, 12.3, 1e-9);
    EXPECT_NEAR(gear.GetPlacement().origin.y, 4.0 + 10.0 + 0.3, 1e-9);
    EXPECT_LT(IntersectionArea(gear, rack), 0.05);
}

// A ring of 60 teeth and a pinion of 20 (m 1): the centres m (60 - 20) / 2 = 20 apart, from
// either side; a pinion of 61 teeth is refused from either side. The pair needs a working
// pressure angle: inv aw = 2 (x1 + x2) tan a / (z1 - z2) + inv a > 0 (the shift sum 1.0 of the
// 20/60 pair leaves -0.0033, 0.5 leaves +0.0058).
TEST(GSpurMesh, RingAndPinionMeshByOneRuleFromEitherSide) {
    GRing ring(Profile(1.0), 60, GeoAxes{}, "ring", 35.0);
    GSpur pinion(Profile(1.0), 20, GeoAxes{}, "pinion");
    ASSERT_TRUE(pinion.MeshWith(ring, {0.0, 25.0, 0.0}));
    EXPECT_NEAR(GeoVec3Length(pinion.GetPlacement().origin), 20.0, 1e-9);
    EXPECT_NEAR(pinion.GetPlacement().origin.y, 20.0, 1e-9);
    EXPECT_LT(IntersectionArea(pinion, ring), 0.05);

    GSpur fixed(Profile(1.0), 20, GeoAxes{}, "fixed");
    GRing around(Profile(1.0), 60, GeoAxes{}, "around", 35.0);
    ASSERT_TRUE(around.MeshWith(fixed, {25.0, 0.0, 0.0}));
    EXPECT_NEAR(around.GetPlacement().origin.x, -20.0, 1e-9);
    EXPECT_NEAR(around.GetPlacement().origin.y, 0.0, 1e-9);
    EXPECT_LT(IntersectionArea(fixed, around), 0.05);

    struct Case {
        int ringTeeth;
        int pinionTeeth;
        double ringShift;
        double pinionShift;
        bool accepted;
    };
    const Case cases[] = {{60, 61, 0.0, 0.0, false}, {60, 60, 0.0, 0.0, false}, {60, 20, 0.25, 0.25, true},
                          {60, 20, 0.5, 0.5, false}, {60, 20, 0.0, 0.0, true},  {30, 20, 2.0, 2.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ringTeeth << " / " << c.pinionTeeth << " shifts "
                                          << c.ringShift << ", " << c.pinionShift);
        GSpur spur(Profile(1.0, c.pinionShift), c.pinionTeeth, GeoAxes{}, "spur");
        GRing ringGear(Profile(1.0, c.ringShift), c.ringTeeth, GeoAxes{}, "ring", 0.0);
        const std::unique_ptr<GObject> copy = spur.Clone();
        auto& spurCopy = static_cast<GSpur&>(*copy);
        EXPECT_EQ(spurCopy.MeshWith(ringGear, {0.0, 10.0, 0.0}), c.accepted);
        EXPECT_EQ(ringGear.MeshWith(spur, {0.0, 10.0, 0.0}), c.accepted);
    }
}

// ---- Contact ratio ----------------------------------------------------------------------------

// eps = (sqrt(ra1^2 - rb1^2) +- sqrt(ra2^2 - rb2^2) -+ a sin aw) / (pi m cos a), the internal pair
// with the ring's terms signed the other way.
TEST(GSpurContactRatio, ExternalAndInternalPairs) {
    GSpur twenty(Profile(1.0), 20, GeoAxes{}, "a");
    GSpur thirty(Profile(1.0), 30, GeoAxes{}, "b");
    thirty.SetPlacementXYA(25.0, 0.0, 0.0, 0.0, false);
    EXPECT_NEAR(twenty.ContactRatio(thirty), 1.6052, 1e-4);

    GSpur pinion(Profile(2.0), 20, GeoAxes{}, "c");
    GSpur wheel(Profile(2.0), 40, GeoAxes{}, "d");
    wheel.SetPlacementXYA(0.0, 60.0, 0.0, 0.0, false);
    EXPECT_NEAR(pinion.ContactRatio(wheel), 1.6352, 1e-4);

    GSpur inner(Profile(1.0), 20, GeoAxes{}, "e");
    GRing ring(Profile(1.0), 60, GeoAxes{}, "ring", 35.0);
    inner.SetPlacementXYA(20.0, 0.0, 0.0, 0.0, false);
    EXPECT_NEAR(inner.ContactRatio(ring), 1.9497, 1e-4);
    EXPECT_NEAR(ring.ContactRatio(inner), 1.9497, 1e-4);

    // Nearer than the sum of the base radii the base circles overlap: no line of action.
    thirty.SetPlacementXYA(23.0, 0.0, 0.0, 0.0, false);
    EXPECT_TRUE(std::isnan(twenty.ContactRatio(thirty)));
}

} // namespace
