// The rack and the ring gear: their outlines against the basic rack's and the involute's
// formulas, their bounds and their handles.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoSegFactory.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/GearTestSupport.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GearProfile Profile(double m, double r = 0.18, double rk = 0.0) {
    GearProfile p;
    GearProfileSetDefaults(p, m);
    p.r = r;
    p.rk = rk;
    return p;
}

// ---- Rack ---------------------------------------------------------------------------------------

// z 5, m 2, t 10, sharp corners: the bar spans x [0, 5 pi m], y [0, t + m]; the root line lies at
// t - (1 + c) m; tooth 0 has its flank foot at pi m/4 - (1 + c) m tan a, its flank top at
// pi m/4 + m tan a and its other tip corner at 3 pi m/4 - m tan a, and its flanks cross the
// datum line a quarter and three quarters of a pitch from the space centre.
TEST(GRackOutline, CornersOfTheBasicRack) {
    const double m = 2.0;
    const double t = std::tan(Profile(m).a);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        GRack rack(Profile(m, 0.0, 0.0), 5, GeoAxes{}, "rack", 10.0);
        if (inverted) {
            rack.SetPlacementXYA(0.0, 0.0, 0.0, 0.0, true);
            rack.BuildShape();
        }
        ASSERT_EQ(LoopCount(rack), 1u);
        EXPECT_TRUE(LoopsClosedAndOriented(rack));
        EXPECT_GT(RegionArea(rack), 0.0);
        if (inverted)
            continue;
        const GeoBox3 box = rack.GetRegion().SegmentAt(0).BoundingBox();
        EXPECT_NEAR(box.xmin, 0.0, 1e-9);
        EXPECT_NEAR(box.xmax, 5.0 * kPi * m, 1e-9);
        EXPECT_NEAR(box.xmax, 31.4159, 1e-4);
        EXPECT_NEAR(box.ymin, 0.0, 1e-9);
        EXPECT_NEAR(box.ymax, 12.0, 1e-9);
        const std::vector<GeoVec3> corners = OutlineVertices(rack);
        const double root = 10.0 - 1.167 * m;
        EXPECT_NEAR(root, 7.666, 1e-9);
        const GeoVec3 expected[] = {{0.25 * kPi * m - 1.167 * m * t, root, 0.0},
                                    {0.25 * kPi * m + m * t, 12.0, 0.0},
                                    {0.75 * kPi * m - m * t, 12.0, 0.0}};
        EXPECT_NEAR(expected[0].x, 0.7213, 1e-4);
        EXPECT_NEAR(expected[1].x, 2.2987, 1e-4);
        EXPECT_NEAR(expected[2].x, 3.9844, 1e-4);
        for (const GeoVec3& corner : expected) {
            const bool found = std::any_of(corners.begin(), corners.end(), [&](const GeoVec3& v) {
                return GeoVec3Length(v - corner) < 1e-9;
            });
            EXPECT_TRUE(found) << corner.x << ", " << corner.y;
        }
        const GeoSeg datum = GeoSegMakeLineXY(-1.0, 10.0, kPi * m - 0.1, 10.0);
        std::vector<double> crossings;
        for (const GeoSeg& piece : OutlinePieces(rack))
            for (const auto& crossing : piece.IntersectionList(datum))
                crossings.push_back(crossing.point.x);
        std::sort(crossings.begin(), crossings.end());
        ASSERT_EQ(crossings.size(), 2u) << "the two flanks of tooth 0";
        EXPECT_NEAR(crossings[0], 0.25 * kPi * m, 1e-9);
        EXPECT_NEAR(crossings[1], 0.75 * kPi * m, 1e-9);
    }
}

// Root fillets and tip roundings of the clamped maximum still give one closed loop, its arcs of
// the profile's radii.
TEST(GRackOutline, FilletsAndRoundingsKeepOneClosedLoop) {
    GRack rack(Profile(2.0, 0.5, 0.8), 4, GeoAxes{}, "rack", 10.0);
    ASSERT_EQ(LoopCount(rack), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(rack));
    for (double radius : ArcRadii(rack)) {
        const bool known =
            std::fabs(radius - rack.Profile().r) < 1e-9 || std::fabs(radius - rack.Profile().rk) < 1e-9;
        EXPECT_TRUE(known) << radius;
    }
    EXPECT_EQ(ArcRadii(rack).size(), 4u * 4u);
}

// The height of a new rack: above (c + 2) m as given, else (c + 2.1) m; the build keeps the bar
// at least 0.1 m below the root line; counts below 1 become 1.
TEST(GRackBounds, HeightAndCount) {
    const GRack low(Profile(2.0), 5, GeoAxes{}, "rack", 4.0);
    EXPECT_NEAR(low.Height(), 2.267 * 2.0, 1e-12);
    EXPECT_NEAR(low.Height(), 4.534, 1e-12);
    const GRack kept(Profile(2.0), 5, GeoAxes{}, "rack", 6.0);
    EXPECT_NEAR(kept.Height(), 6.0, 1e-12);
    GRack rack(Profile(2.0), 5, GeoAxes{}, "rack", 6.0);
    rack.SetParameters(-3, rack.Profile(), 1.0);
    EXPECT_EQ(rack.ToothCount(), 1);
    EXPECT_NEAR(rack.Height(), 1.267 * 2.0, 1e-12);
    EXPECT_EQ(LoopCount(rack), 1u);
}

// Handle 106 dragged past the right end leaves one tooth, the right end where it was; handle
// 108 dragged below the base line turns the rack over, its teeth facing the point.
TEST(GRackHandles, CountAndHeightDrags) {
    GRack rack(Profile(1.0), 5, GeoAxes{}, "rack", 4.0);
    const double right = rack.Length();
    DragHandle(rack, 106, {right + 10.0, 4.0, 0.0});
    EXPECT_EQ(rack.ToothCount(), 1);
    EXPECT_NEAR(rack.GetPlacement().origin.x + rack.Length(), right, 1e-9);
    DragHandle(rack, 107, {rack.GetPlacement().origin.x + 3.2 * kPi, 0.0, 0.0});
    EXPECT_EQ(rack.ToothCount(), 3);

    GRack flipped(Profile(1.0), 5, GeoAxes{}, "rack", 4.0);
    DragHandle(flipped, 108, {3.0, -6.0, 0.0});
    EXPECT_NEAR(flipped.Height(), 6.0, 1e-12);
    EXPECT_NEAR(flipped.GetPlacement().origin.x, 5.0 * kPi, 1e-9);
    const GeoBox3 box = flipped.GetRegion().SegmentAt(0).BoundingBox();
    EXPECT_NEAR(box.ymin, -7.0, 1e-9) << "the tips point down to the input point";
    EXPECT_NEAR(box.ymax, 0.0, 1e-9);
    EXPECT_TRUE(LoopsClosedAndOriented(flipped));
}

// Under a spur gear the rack moves along its own axes until the gear's rolling circle touches
// its datum line and its teeth stand in the gear's gaps; a ring gear is no partner.
TEST(GRackMesh, MovesUnderASpurGear) {
    GSpur gear(Profile(1.0), 20, GeoAxes{}, "gear");
    gear.SetPlacementXYA(12.0, 30.0, 0.0, 0.1, false);
    gear.BuildShape();
    GRack rack(Profile(1.0), 12, GeoAxes{}, "rack", 4.0);
    ASSERT_TRUE(rack.MeshWith(gear, {0.0, 0.0, 0.0}));
    EXPECT_NEAR(rack.GetPlacement().origin.y, 30.0 - (4.0 + 10.0), 1e-9);
    EXPECT_NEAR(rack.Angle(), 0.0, 1e-15) << "the rack keeps its axes";
    EXPECT_LT(
        GeoBerBoolean(rack.GetRegion(), gear.GetRegion(), BOOL_INTERSECTION).region.AreaProperties().area,
        0.05);
    const GRing ring(Profile(1.0), 60, GeoAxes{}, "ring", 0.0);
    const GeoVec3 before = rack.GetPlacement().origin;
    EXPECT_FALSE(rack.MeshWith(ring, {0.0, 0.0, 0.0}));
    EXPECT_VEC_NEAR(rack.GetPlacement().origin, before, 0.0);
}

// ---- Ring gear ---------------------------------------------------------------------------------

struct RingLoops {
    const GeoSeg* rim = nullptr;
    const GeoSeg* teeth = nullptr;
};

RingLoops LoopsOf(const GRing& ring) {
    RingLoops loops;
    const GeoBer& region = ring.GetRegion();
    for (unsigned k = 0; k < region.Count(); ++k)
        (region.SegmentAt(k).IsCircle() ? loops.rim : loops.teeth) = &region.SegmentAt(k);
    return loops;
}

// z 60, m 1: tip m ((z - 2)/2 - x) = 29, root m ((z + 2)/2 - x + c) = 31.167, a rim of 31 raised
// to root + m/2; the toothed contour runs clockwise inside the counter-clockwise rim and crosses
// the reference circle half a space from each space centre, at +-pi/120 + k pi/30.
TEST(GRingOutline, RadiiOrientationAndReferenceCrossings) {
    struct Case {
        double x;
        double tip;
        double root;
    };
    for (const Case& c : {Case{0.0, 29.0, 31.167}, Case{0.2, 28.8, 30.967}}) {
        SCOPED_TRACE(c.x);
        GearProfile p = Profile(1.0);
        p.x = c.x;
        const GRing ring(p, 60, GeoAxes{}, "ring", 31.0);
        EXPECT_NEAR(ring.TipRadius(), c.tip, 1e-12);
        EXPECT_NEAR(ring.RimRadius(), c.root + 0.5, 1e-12);
        const RingLoops loops = LoopsOf(ring);
        ASSERT_NE(loops.rim, nullptr);
        ASSERT_NE(loops.teeth, nullptr);
        EXPECT_EQ(loops.rim->Orientation(gUnitZ), 1);
        EXPECT_EQ(loops.teeth->Orientation(gUnitZ), -1);
        EXPECT_TRUE(loops.teeth->IsClosed());
        EXPECT_TRUE(LoopsClosedAndOriented(ring));
        double lowest = 1e9;
        double highest = 0.0;
        for (const GeoVec3& point : SampleLoop(*loops.teeth, 12)) {
            lowest = std::min(lowest, Radius(point));
            highest = std::max(highest, Radius(point));
        }
        EXPECT_NEAR(lowest, c.tip, 0.01);
        EXPECT_NEAR(highest, c.root, 0.01);
        if (c.x == 0.0) {
            const std::vector<double> angles = CrossingAngles(*loops.teeth, 30.0);
            ASSERT_EQ(angles.size(), 120u);
            for (double angle : angles)
                EXPECT_LE(OffPattern(angle, 30.0, kPi / 120.0, kPi / 30.0), 0.01) << angle;
        }
    }
}

// Six teeth: the tip m ((z - 2)/2) = 2 lies inside the base circle 3 cos a and is raised to it.
TEST(GRingOutline, TipInsideTheBaseCircleIsRaisedToIt) {
    const GRing ring(Profile(1.0), 6, GeoAxes{}, "ring", 0.0);
    EXPECT_EQ(ring.ToothCount(), 7) << "a new ring has at least 7 teeth";
    GRing six(Profile(1.0), 7, GeoAxes{}, "ring", 0.0);
    six.SetParameters(6, six.Profile(), 0.0);
    EXPECT_EQ(six.ToothCount(), 6);
    EXPECT_NEAR(six.TipRadius(), 3.0 * std::cos(six.Profile().a), 1e-12);
    EXPECT_NEAR(six.TipRadius(), 2.8191, 1e-4);
    EXPECT_TRUE(LoopsClosedAndOriented(six));
    six.SetParameters(-4, six.Profile(), 0.0);
    EXPECT_EQ(six.ToothCount(), 6);
}

// Rounded tips, fillets and a mirrored placement keep the rim counter-clockwise and the teeth
// clockwise, the teeth between tip and root circle (within the fit tolerance).
TEST(GRingOutline, RoundingsFilletsAndMirroredPlacement) {
    struct Case {
        const char* what;
        double r;
        double rk;
        bool inverted;
    };
    const Case cases[] = {{"no fillet", 0.0, 0.0, false},
                          {"fillet and rounding", 0.2, 0.3, false},
                          {"mirrored", 0.18, 0.2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GRing ring(Profile(1.0, c.r, c.rk), 30, GeoAxes{}, "ring", 0.0);
        if (c.inverted) {
            ring.SetPlacementXYA(2.0, 3.0, 0.0, 0.4, true);
            ring.BuildShape();
        }
        const RingLoops loops = LoopsOf(ring);
        ASSERT_NE(loops.teeth, nullptr);
        ASSERT_NE(loops.rim, nullptr);
        EXPECT_EQ(loops.rim->Orientation(gUnitZ), 1);
        EXPECT_EQ(loops.teeth->Orientation(gUnitZ), -1);
        EXPECT_TRUE(loops.teeth->IsClosed());
        const GeoVec3 centre = ring.GetPlacement().origin;
        for (const GeoVec3& point : SampleLoop(*loops.teeth, 6)) {
            const double r = GeoVec3Length(point - centre);
            ASSERT_GE(r, ring.TipRadius() - ring.Profile().tol) << r - ring.TipRadius();
            ASSERT_LE(r, ring.RootRadius() + ring.Profile().tol);
        }
    }
}

// The count handle: nearest reference circle, at least 7; the shift handle within [-1, 1]; the
// rim handle sets R, raised by the build.
TEST(GRingHandles, CountShiftAndRim) {
    GRing ring(Profile(1.0), 40, GeoAxes{}, "ring", 0.0);
    DragHandle(ring, 103, {3.0, 0.0, 0.0});
    EXPECT_EQ(ring.ToothCount(), 7);
    DragHandle(ring, 103, {25.2, 0.0, 0.0});
    EXPECT_EQ(ring.ToothCount(), 50);
    DragHandle(ring, 104, {20.0, 0.0, 0.0});
    EXPECT_NEAR(ring.Profile().x, 1.0, 1e-12);
    DragHandle(ring, 104, {25.5, 0.0, 0.0});
    EXPECT_NEAR(ring.Profile().x, -0.5, 1e-12);
    DragHandle(ring, 105, {40.0, 0.0, 0.0});
    EXPECT_NEAR(ring.RimRadius(), 40.0, 1e-12);
    DragHandle(ring, 105, {1.0, 0.0, 0.0});
    EXPECT_NEAR(ring.RimRadius(), ring.RootRadius() + 0.5, 1e-12);
}

// Scaling multiplies the lengths (m, f, r, rk and the rim) and keeps the factors and the count;
// a half turn about a line in the plane mirrors the ring and keeps the rim counter-clockwise.
TEST(GRingTransforms, ScaleAndHalfTurn) {
    GearProfile p = Profile(1.0, 0.2, 0.1);
    p.f = 0.05;
    p.x = 0.3;
    p.k = 0.1;
    GRing ring(p, 40, GeoAxes{}, "ring", 30.0);
    ring.Scale(gOrigin, 2.0);
    EXPECT_DOUBLE_EQ(ring.Profile().m, 2.0);
    EXPECT_DOUBLE_EQ(ring.Profile().f, 0.1);
    EXPECT_DOUBLE_EQ(ring.Profile().r, 0.4);
    EXPECT_DOUBLE_EQ(ring.Profile().rk, 0.2);
    EXPECT_DOUBLE_EQ(ring.RimRadius(), 60.0);
    EXPECT_EQ(ring.ToothCount(), 40);
    EXPECT_DOUBLE_EQ(ring.Profile().x, 0.3);
    EXPECT_DOUBLE_EQ(ring.Profile().k, 0.1);
    EXPECT_DOUBLE_EQ(ring.Profile().tol, 0.01);
    ring.Mirror(GeoGrd({5.0, 0.0, 0.0}, gUnitY));
    EXPECT_TRUE(ring.IsInverted());
    EXPECT_NEAR(ring.GetPlacement().origin.x, 10.0, 1e-12);
    const RingLoops loops = LoopsOf(ring);
    ASSERT_NE(loops.rim, nullptr);
    ASSERT_NE(loops.teeth, nullptr);
    EXPECT_EQ(loops.rim->Orientation(gUnitZ), 1);
    EXPECT_EQ(loops.teeth->Orientation(gUnitZ), -1);
}

// A ring made without a rim radius has its rim at root + m/2.
TEST(GRingBounds, RimOfTheNamedConstructor) {
    const GRing ring("ring");
    EXPECT_EQ(ring.ToothCount(), 7);
    EXPECT_NEAR(ring.RimRadius(), ring.RootRadius() + 0.5, 1e-12);
    EXPECT_EQ(LoopCount(ring), 2u);
}

} // namespace
