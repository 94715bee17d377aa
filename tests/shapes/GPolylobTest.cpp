// The polylobular profile: the lobes, the corrections the build stores, and the tip handle.
#include "shapes/GPolylob.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kClose = 1e-9;

TEST(GPolylob, SixLobesTouchTheHeadCircle) {
    const GPolylob lob(GeoAxes{}, 6, 50, 30, 10, "lob");
    ASSERT_EQ(LoopCount(lob), 1u);
    EXPECT_TRUE(LoopsClosedAndOriented(lob));
    EXPECT_LT(GeoBerDistanceTo(lob.GetRegion(), {50, 0, 0}), 1e-9) << "the first tip touches (50, 0)";
    EXPECT_EQ(OutlinePieces(lob).size(), 12u) << "a tip arc and a joining arc per lobe";
    const std::vector<GeoVec3> handles = lob.ModelHandlePoints();
    ASSERT_EQ(handles.size(), 4u);
    // Six lobes are 60 degrees apart, so the valley beside the first tip lies at half of that, 30
    // degrees.
    EXPECT_VEC_NEAR(handles[1], GeoVec3FromAngle(std::numbers::pi / 6) * 30, kClose)
        << "P1 at radius 30, 30 degrees";
    // A tip circle of radius 10 touching the head circle at (50, 0) has its centre at (40, 0).
    EXPECT_NEAR(GeoVec3Distance(lob.JunctionPoint(), {40, 0, 0}), 10, 1e-9)
        << "the junction on the tip circle";
    // The outline stays between the root and the head circle.
    for (const GeoSeg& piece : OutlinePieces(lob)) {
        const double reach = GeoVec3Length(piece.MidPoint());
        // By symmetry the middle of a tip arc lies on the head circle and that of a joining arc on
        // the root circle. The bounds are therefore met exactly, and the slack absorbs rounding.
        EXPECT_GE(reach, 30 - 1e-6);
        EXPECT_LE(reach, 50 + 1e-6);
    }
}

TEST(GPolylob, BuildStoresTheCorrectedValues) {
    {
        SCOPED_TRACE("root above the limit: the limit, straight tangents between the lobes");
        const GPolylob lob(GeoAxes{}, 6, 50, 50, 10, "lob");
        // The tip centres lie at radius 40, so the line joining two neighbours passes the origin
        // at 40 * cos(30 degrees) = 34.641. Their common tangent lies 10 further out, at 44.641.
        // With the root there, the joining arcs turn into six straight lines, and the requested 50
        // is cut back to it.
        const double limit = 10 + std::cos(std::numbers::pi / 6) * 40;
        EXPECT_NEAR(lob.GetParams().root, limit, kClose);
        EXPECT_NEAR(lob.GetParams().root, 44.641, 1e-3);
        int lines = 0;
        for (const GeoSeg& piece : OutlinePieces(lob))
            lines += piece.IsLine() ? 1 : 0;
        EXPECT_EQ(lines, 6);
        EXPECT_TRUE(LoopsClosedAndOriented(lob));
    }
    {
        SCOPED_TRACE("one lobe is stored as two");
        const GPolylob lob(GeoAxes{}, 1, 50, 20, 10, "lob");
        EXPECT_EQ(lob.GetParams().num, 2);
        // The element count has to follow the corrected number, not the one passed in.
        EXPECT_EQ(lob.ElementCount(), 2);
        EXPECT_TRUE(LoopsClosedAndOriented(lob));
    }
    {
        SCOPED_TRACE("tip 0: no loops");
        const GPolylob lob(GeoAxes{}, 6, 50, 30, 0, "lob");
        // Lobes without a tip radius have no arcs to join, so the build gives an empty region
        // instead of a degenerate outline.
        EXPECT_EQ(LoopCount(lob), 0u);
    }
    {
        SCOPED_TRACE("the constructor takes absolute values");
        const GPolylob lob(GeoAxes{}, -6, -50, -30, -10, "lob");
        EXPECT_EQ(lob.GetParams().num, 6);
        EXPECT_DOUBLE_EQ(lob.GetParams().tip, 10);
    }
}

TEST(GPolylob, TipHandleKeepsTheTipOnTheHeadPoint) {
    GPolylob lob(GeoAxes{}, 6, 50, 30, 10, "lob");
    // The circle with its centre on the x axis through (50, 0) and (42, 9): centre 40.9375.
    DragHandle(lob, 103, {42, 9, 0});
    // Equal distance from (50, 0) and (42, 9) means (42 - c)^2 + 81 = (50 - c)^2, so 16c = 655 and
    // c = 40.9375. The tip radius becomes 9.0625, and the tip still touches the head circle at
    // (50, 0).
    EXPECT_NEAR(lob.GetParams().tip, 50 - 40.9375, 1e-9);
    EXPECT_LT(GeoBerDistanceTo(lob.GetRegion(), {50, 0, 0}), 1e-9);
}

TEST(GPolylob, InvertedPlacementStaysCounterClockwise) {
    GPolylob lob(GeoAxes{}, 5, 50, 30, 10, "lob");
    // The last argument turns the placement over. Loops that run counter-clockwise in local axes
    // would then run clockwise seen from +Z, so the build has to reverse them.
    lob.SetPlacementXYA(10, 20, 0, 0.4, true);
    lob.BuildShape();
    EXPECT_TRUE(LoopsClosedAndOriented(lob));
}

} // namespace
