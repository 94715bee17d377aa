// Thickening, wall and fillet operators: rounded and sharp growth, vanishing holes, the three
// wall sides on a closed square and along an open line, convex-only rounding and the single
// corner of a point operand.
#include <array>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoSegCompound.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"
#include "tests/shapes/OperatorTestSupport.h"

namespace {

// Grows, walls and rounds small outlines and measures the resulting region by its box, area, loops
// and arcs. MakeOperator hands the operands to the operator and evaluates it, so a setting is made
// either before that call or after it with a Regenerate of its own. IsStale is checked before the
// region, since a failed evaluation leaves no new result to measure. The radii are collected over
// all loops with one entry per circular piece, so the length of the list tells how many corners
// were rounded and its values tell by how much.
std::vector<double> ArcRadiiOf(const GeoBer& region) {
    std::vector<double> radii;
    for (const GeoSeg& loop : region.segments)
        for (const GeoSeg& piece : loop.Explode())
            if (piece.IsCircle())
                radii.push_back(piece.Radius());
    return radii;
}

TEST(ThickOperator, RoundCornersHaveTheThicknessAsRadiusAndSharpOnesStaySquare) {
    auto round = MakeOperator(std::make_unique<GOpThick>("thick"), RectArea(0, 0, 10, 10));
    round->SetThickness(2);
    // The thickness was set after MakeOperator had evaluated the operator, so the region is out of
    // date until this call. No model is passed, as the operand belongs to the operator itself.
    round->Regenerate(nullptr);
    ASSERT_FALSE(round->IsStale());
    ExpectBox(round->GetRegion(), -2, -2, 12, 12);
    const std::vector<double> radii = ArcRadiiOf(round->GetRegion());
    ASSERT_EQ(radii.size(), 4u);
    for (double radius : radii)
        EXPECT_NEAR(radius, 2.0, 1e-9);
    // Areas of curved outlines are measured on their flattening.
    EXPECT_NEAR(RegionAreaOf(round->GetRegion()), 100 + 4 * 20 + std::numbers::pi * 4, 5e-3 * 192.6);

    auto sharp = MakeOperator(std::make_unique<GOpThick>("thick"), RectArea(0, 0, 10, 10));
    sharp->SetThickness(2);
    sharp->SetSharp(true);
    sharp->Regenerate(nullptr);
    // With sharp corners the grown outline is a plain 14 x 14 square, so there are no arcs and no
    // flattening error, and the area can be held to 1e-6.
    EXPECT_TRUE(ArcRadiiOf(sharp->GetRegion()).empty());
    EXPECT_NEAR(RegionAreaOf(sharp->GetRegion()), 14 * 14, 1e-6);
}

// A 20 x 20 plate with a 3 wide hole: grown by 2 the hole (narrower than 4) closes up.
TEST(ThickOperator, AHoleNarrowerThanTwiceTheThicknessDisappears) {
    GeoBer plate(GeoSegMakeRectangle({0, 0, 0}, {20, 20, 0}));
    // Reversed so that it runs against the outer loop, which is what makes it a hole of the plate
    // and not a second area.
    plate.segments.push_back(GeoSegMakeRectangle({8, 8, 0}, {11, 11, 0}).Reverse());
    auto thick = MakeOperator(std::make_unique<GOpThick>("thick"),
                              std::unique_ptr<GObject>(std::make_unique<GArea>(plate, "plate")));
    thick->SetThickness(2);
    thick->SetSharp(true);
    thick->Regenerate(nullptr);
    ASSERT_FALSE(thick->IsStale());
    // Each side of the hole moves inwards by 2: the left one from 8 to 10, the right one from 11
    // to 9. They have passed each other, and the inverted loop must neither stay a hole nor come
    // back as a second outer loop.
    EXPECT_EQ(HoleLoops(thick->GetRegion()), 0);
    EXPECT_EQ(OuterLoops(thick->GetRegion()), 1);
}

TEST(WallOperator, ClosedSquareRingsByWallSide) {
    struct Case {
        int32_t side;
        double inner;
        double outer;
    };
    // Side -1 is the right of the outline, which is the outside of a counter-clockwise square: the
    // ring runs from 10 to 14. Side 1 puts the full thickness inside, from 6 to 10. Side 0 puts 1
    // on either side, from 8 to 12.
    const Case cases[] = {{-1, 10, 14}, {1, 6, 10}, {0, 8, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // The square of side 10 centred on the origin.
        auto wall = std::make_unique<GOpWall>("wall");
        wall->SetThickness(2);
        wall->SetSide(c.side);
        wall->SetSharp(true);
        wall = MakeOperator(std::move(wall), RectArea(-5, -5, 5, 5));
        ASSERT_FALSE(wall->IsStale());
        EXPECT_EQ(OuterLoops(wall->GetRegion()), 1);
        EXPECT_EQ(HoleLoops(wall->GetRegion()), 1);
        // The box sees the outer square alone. The inner one is covered by the area: 196 - 100 =
        // 96 for side -1, 100 - 36 = 64 for side 1 and 144 - 64 = 80 for side 0.
        ExpectBox(wall->GetRegion(), -c.outer / 2, -c.outer / 2, c.outer / 2, c.outer / 2);
        EXPECT_NEAR(RegionAreaOf(wall->GetRegion()), c.outer * c.outer - c.inner * c.inner, 1e-6);
    }
}

// Left and right are seen along the line with the normal +Z: the line runs along +x, so its
// right side is y < 0.
TEST(WallOperator, OpenLineGivesASquareEndedBandOnTheChosenSide) {
    struct Case {
        int32_t side;
        double y0;
        double y1;
    };
    const Case cases[] = {{-1, -2, 0}, {1, 0, 2}, {0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        auto wall = std::make_unique<GOpWall>("wall");
        wall->SetThickness(2);
        wall->SetSide(c.side);
        wall = MakeOperator(std::move(wall), std::unique_ptr<GObject>(std::make_unique<GLine>(
                                                 GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "line")));
        ASSERT_FALSE(wall->IsStale());
        EXPECT_EQ(OuterLoops(wall->GetRegion()), 1);
        // The band ends flush with the line, at x 0 and 10, with nothing added at the ends. So its
        // area is 10 * 2 = 20 whichever side is chosen.
        ExpectBox(wall->GetRegion(), 0, c.y0, 10, c.y1);
        EXPECT_NEAR(RegionAreaOf(wall->GetRegion()), 20, 1e-6);
    }
}

// An L from (0,0) to (20,20) with the notch (10,10)-(20,20) cut away: five convex corners and
// the concave corner (10,10).
std::unique_ptr<GObject> LShape() {
    // Seven points for six corners: the first is repeated to close the polyline. The order is
    // counter-clockwise, which makes (10, 10) the one corner that turns the other way.
    const std::array<GeoVec3, 7> corners{GeoVec3{0, 0, 0},   GeoVec3{20, 0, 0},  GeoVec3{20, 10, 0},
                                         GeoVec3{10, 10, 0}, GeoVec3{10, 20, 0}, GeoVec3{0, 20, 0},
                                         GeoVec3{0, 0, 0}};
    return std::make_unique<GArea>(GeoBer(GeoSegMakePolyline(corners)), "L");
}

TEST(FilletOperator, ConvexRadiusAloneLeavesTheInnerCornerSharp) {
    auto fillet = std::make_unique<GOpFillet>("fillet");
    // The concave radius is left unset, and an unset radius leaves its kind of corner alone.
    fillet->SetRadiusConvex(2);
    fillet = MakeOperator(std::move(fillet), LShape());
    ASSERT_FALSE(fillet->IsStale());
    const GeoBer& region = fillet->GetRegion();
    EXPECT_TRUE(OnOutline(region, {10, 10, 0})) << "the concave corner stays where it was";
    // A fillet of radius 2 passes a right-angled corner at 2 * (sqrt 2 - 1) = 0.83, so a tolerance
    // of 0.1 tells a rounded corner clearly from a sharp one.
    for (const GeoVec3& corner :
         {GeoVec3{0, 0, 0}, GeoVec3{20, 0, 0}, GeoVec3{20, 10, 0}, GeoVec3{10, 20, 0}, GeoVec3{0, 20, 0}})
        EXPECT_FALSE(OnOutline(region, corner, 0.1)) << corner.x << "," << corner.y << " is rounded";
    const std::vector<double> radii = ArcRadiiOf(region);
    ASSERT_EQ(radii.size(), 5u);
    for (double radius : radii)
        EXPECT_NEAR(radius, 2.0, 1e-6);
}

TEST(FilletOperator, ConcaveRadiusAloneRoundsOnlyTheInnerCorner) {
    auto fillet = std::make_unique<GOpFillet>("fillet");
    fillet->SetRadiusConcave(2);
    fillet = MakeOperator(std::move(fillet), LShape());
    ASSERT_FALSE(fillet->IsStale());
    EXPECT_FALSE(OnOutline(fillet->GetRegion(), {10, 10, 0}, 0.1));
    EXPECT_TRUE(OnOutline(fillet->GetRegion(), {0, 0, 0}));
    // One arc in the whole region also covers the four convex corners that are not probed one by
    // one.
    EXPECT_EQ(ArcRadiiOf(fillet->GetRegion()).size(), 1u);
}

// A point near the corner (10,10) of the square moves onto it and rounds that corner alone.
TEST(FilletOperator, PointOperandRoundsExactlyItsCorner) {
    auto fillet = std::make_unique<GOpFillet>("fillet");
    // The individual radius goes with the corner marked by the point operand. The convex and
    // concave radii stay unset, so the other three corners keep their shape. The point starts 0.5
    // away from its corner.
    fillet->SetRadiusIndividual(3);
    fillet =
        MakeOperator(std::move(fillet), RectArea(0, 0, 10, 10),
                     std::unique_ptr<GObject>(std::make_unique<GPoint>(GeoVec3{10.4, 9.7, 0}, "corner")));
    ASSERT_FALSE(fillet->IsStale());
    const GeoBer& region = fillet->GetRegion();
    EXPECT_FALSE(OnOutline(region, {10, 10, 0}, 0.1));
    for (const GeoVec3& corner : {GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{0, 10, 0}})
        EXPECT_TRUE(OnOutline(region, corner));
    const std::vector<double> radii = ArcRadiiOf(region);
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_NEAR(radii[0], 3.0, 1e-6);
    // The point was passed after the area, so it is the last operand.
    auto* point = dynamic_cast<GPoint*>(fillet->Operands().LastChild());
    ASSERT_NE(point, nullptr);
    // Compared with the original square, because the rounded result no longer passes through (10,
    // 10).
    EXPECT_TRUE(OnOutline(GeoBer(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0})), point->GetPoint()))
        << "the point snaps onto the outline";
}

TEST(FilletOperator, ScalingDoublesTheUsedRadiiAndKeepsUnusedOnesUnused) {
    auto fillet = MakeOperator(std::make_unique<GOpFillet>("fillet"), RectArea(0, 0, 10, 10));
    fillet->SetRadiusConvex(1.5);
    // A radius of 0 is stored as -1, the mark of an unused radius. Scaling must not turn that mark
    // into a usable radius, so the checks below ask for a value of at most 0 and not for an exact
    // one.
    fillet->SetRadiusConcave(0);
    EXPECT_DOUBLE_EQ(fillet->RadiusConcave(), -1.0);
    fillet->Scale({0, 0, 0}, 2);
    EXPECT_DOUBLE_EQ(fillet->RadiusConvex(), 3.0);
    EXPECT_LE(fillet->RadiusConcave(), 0.0);
    EXPECT_LE(fillet->RadiusIndividual(), 0.0);
}

} // namespace
