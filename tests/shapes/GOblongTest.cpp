// The oblong: its outline for equal, different and nested radii, its handles and its frame
// mapping.
#include "shapes/GOblong.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/shapes/FormTestSupport.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kClose = 1e-9;

TEST(GOblong, EqualRadiiRunRoundBothCapsCounterClockwise) {
    const GOblong oblong({0, 0, 0}, {100, 0, 0}, false, "oblong", 10, 10);
    const std::vector<GeoSeg> pieces = OutlinePieces(oblong);
    ASSERT_EQ(pieces.size(), 4u);
    struct Expected {
        GeoVec3 start;
        GeoVec3 middle;
    };
    // The order is fixed: upper side from the second centre back to the first, cap round the first
    // centre, lower side, cap round the second. The midpoints (-10, 0) and (110, 0) prove that the
    // caps bulge outwards, which start points alone would not show.
    const Expected expected[] = {
        {{100, 10, 0}, {50, 10, 0}},
        {{0, 10, 0}, {-10, 0, 0}},
        {{0, -10, 0}, {50, -10, 0}},
        {{100, -10, 0}, {110, 0, 0}},
    };
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_VEC_NEAR(pieces[k].StartPoint(), expected[k].start, kClose);
        EXPECT_VEC_NEAR(pieces[k].MidPoint(), expected[k].middle, kClose);
    }
    EXPECT_TRUE(LoopsClosedAndOriented(oblong));
    // The part between the centres is 100 x 20, and the two half discs of radius 10 add up to one
    // full disc of area 100 pi.
    ExpectAreaNear(oblong, 100 * 20 + std::numbers::pi * 100);
}

TEST(GOblong, DifferentRadiiTouchTheTangentsBehindTheCentres) {
    const GOblong oblong({0, 0, 0}, {100, 0, 0}, false, "oblong", 10, 20);
    const std::vector<GeoSeg> pieces = OutlinePieces(oblong);
    ASSERT_EQ(pieces.size(), 4u);
    // Both circles share the normal of their common tangent. It leans back by asin((20 - 10) /
    // 100), about 5.739 degrees, from the vertical towards the smaller circle, hence 95.739
    // degrees. Scaled by 10 and by 20 it gives the two touching points.
    const double normalAngle = std::asin(0.1) + 0.5 * std::numbers::pi;
    EXPECT_NEAR(normalAngle * 180 / std::numbers::pi, 95.739, 1e-3);
    EXPECT_VEC_NEAR(pieces[0].EndPoint(), GeoVec3FromAngle(normalAngle) * 10, kClose)
        << "A on the first circle";
    EXPECT_VEC_NEAR(pieces[0].StartPoint(), GeoVec3{100, 0, 0} + GeoVec3FromAngle(normalAngle) * 20, kClose)
        << "B on the second circle";
    EXPECT_TRUE(LoopsClosedAndOriented(oblong));
}

TEST(GOblong, DegenerateCases) {
    {
        SCOPED_TRACE("centres 5 apart, radii 10 and 20: the larger circle");
        // The circle of radius 10 reaches at most 5 + 10 = 15 from (5, 0), so it lies inside the
        // one of radius 20. No common tangent exists, and a single full circle is the outline.
        const GOblong oblong({0, 0, 0}, {5, 0, 0}, false, "oblong", 10, 20);
        ASSERT_EQ(LoopCount(oblong), 1u);
        const std::vector<GeoSeg> pieces = OutlinePieces(oblong);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_NEAR(pieces[0].Radius(), 20, kClose);
        EXPECT_VEC_NEAR(pieces[0].Center(), GeoVec3{5, 0, 0}, kClose);
        EXPECT_TRUE(LoopsClosedAndOriented(oblong));
    }
    {
        SCOPED_TRACE("both radii 0");
        // Without a radius the slot would shrink to a line that encloses nothing, so the build
        // leaves no loop at all.
        const GOblong oblong({0, 0, 0}, {100, 0, 0}, false, "oblong", 0, 0);
        EXPECT_EQ(LoopCount(oblong), 0u);
    }
    {
        SCOPED_TRACE("symmetric: both caps take rad1, P3 drags rad1");
        GOblong oblong({0, 0, 0}, {100, 0, 0}, true, "oblong", 10, 50);
        for (const double radius : ArcRadii(oblong))
            EXPECT_NEAR(radius, 10, kClose);
        // The cursor is 15 away from the second centre (100, 0). In symmetric mode that distance
        // goes into rad1, while the unused rad2 keeps its 50.
        DragHandle(oblong, 103, {115, 0, 0});
        EXPECT_NEAR(oblong.GetParams().rad1, 15, kClose);
        EXPECT_NEAR(oblong.GetParams().rad2, 50, kClose);
    }
}

TEST(GOblong, MiddleHandleMovesTheSlotWithoutChangingIt) {
    GOblong oblong({0, 0, 0}, {100, 0, 0}, false, "oblong", 10, 20);
    // The expected outline is a copy taken before the drag. The middle of the centres is (50, 0),
    // so dragging its handle to (60, 30) means a shift by (10, 30).
    GeoBer moved = oblong.GetRegion();
    moved.Translate({10, 30, 0});
    DragHandle(oblong, 104, {60, 30, 0});
    EXPECT_TRUE(SameOutline(oblong.GetRegion(), moved, 1e-9));
}

// A frame used to map only the loops; the next rebuild put the slot back where its centres
// still were.
TEST(GOblong, FrameMapsTheCentresSoARebuildKeepsTheMappedSlot) {
    GOblong oblong({0, 0, 0}, {100, 0, 0}, false, "oblong", 10, 20);
    const GeoAxes frame = GeoAxesFromAngle({50, -20, 0}, 0.7);
    // The reference is mapped from the loops before the oblong itself changes. BuildShape then
    // recomputes the outline from the centres, so the two agree only if the centres were mapped as
    // well.
    const GeoBer mapped = oblong.GetRegion().TransformedCopy(frame);
    oblong.TransformByFrame(frame);
    oblong.BuildShape();
    EXPECT_TRUE(SameOutline(oblong.GetRegion(), mapped, 1e-9));
    // The first centre was the origin, so it lands on the frame's origin whatever the angle.
    EXPECT_VEC_NEAR(oblong.FirstPoint(), GeoVec3{50, -20, 0}, kClose);
}

} // namespace
