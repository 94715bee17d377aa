// Areas: loops built from a region with holes marked inner, the region rebuilt from the loops,
// reversal, the nearest loop and breaking up.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GArea.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// An outer square 0..100 (counter-clockwise) and an inner circle about (50, 50) of radius 10
// (clockwise): a plate with a hole.
GeoBer PlateWithHole() {
    const std::vector<GeoVec3> corners{P(0, 0), P(100, 0), P(100, 100), P(0, 100), P(0, 0)};
    GeoSeg square = GeoSegMakePolyline(corners);
    GeoSeg circle = GeoSegReversed(GeoSegMakeCircleXY(50, 50, 10));
    GeoBer region(gUnitZ);
    region.segments.push_back(square);
    region.segments.push_back(circle);
    return region;
}

GLoop* LoopAt(GArea& area, int index) {
    GObject* child = area.FirstChild();
    for (int i = 0; i < index && child; ++i)
        child = child->Next();
    return dynamic_cast<GLoop*>(child);
}

} // namespace

TEST(GArea, RegionWithHoleGivesOuterAndInnerLoop) {
    GArea area(PlateWithHole(), "plate");
    ASSERT_EQ(area.ChildCount(), 2);
    GLoop* outer = LoopAt(area, 0);
    GLoop* inner = LoopAt(area, 1);
    ASSERT_TRUE(outer && inner);
    EXPECT_FALSE(outer->IsInner());
    EXPECT_TRUE(inner->IsInner());
    // The loop runs counter-clockwise; the area's region keeps the hole clockwise.
    EXPECT_EQ(GeoSegWinding(inner->GetContour(), gUnitZ), 1);
    ASSERT_EQ(area.GetRegion().Count(), 2u);
    EXPECT_EQ(GeoSegWinding(area.GetRegion().SegmentAt(1), gUnitZ), -1);
}

TEST(GArea, RegionRebuiltFromLoopsKeepsTheHole) {
    GArea area(PlateWithHole(), "plate");
    area.BuildRegion();
    const GeoBer& region = area.GetRegion();
    ASSERT_EQ(region.Count(), 2u);
    EXPECT_EQ(GeoSegWinding(region.SegmentAt(0), gUnitZ), 1);
    EXPECT_EQ(GeoSegWinding(region.SegmentAt(1), gUnitZ), -1);
    // The hole's centre lies outside the material, a point of the plate inside it.
    EXPECT_LT(region.PointSide(P(50, 50)), 0);
    EXPECT_GT(region.PointSide(P(20, 20)), 0);
}

TEST(GArea, ReverseDirectionKeepsInnerFlags) {
    GArea area(PlateWithHole(), "plate");
    area.ReverseDirection();
    ASSERT_EQ(area.ChildCount(), 2);
    // The children's order is reversed: the hole's loop comes first now.
    EXPECT_TRUE(LoopAt(area, 0)->IsInner());
    EXPECT_FALSE(LoopAt(area, 1)->IsInner());
    EXPECT_EQ(GeoSegWinding(area.GetRegion().SegmentAt(0), gUnitZ), -1);
    EXPECT_EQ(GeoSegWinding(area.GetRegion().SegmentAt(1), gUnitZ), 1);
}

TEST(GArea, NearestLoopIdPicksTheNearerContour) {
    GArea area(PlateWithHole(), "plate");
    EXPECT_EQ(area.NearestLoopId(P(55, 50)), LoopAt(area, 1)->GetId());
    EXPECT_EQ(area.NearestLoopId(P(99, 50)), LoopAt(area, 0)->GetId());
    GArea empty("empty");
    EXPECT_EQ(empty.NearestLoopId(P(0, 0)), 0u);
}

TEST(GArea, BreakUpLeavesOneGroupOfLoopGroups) {
    GArea area(PlateWithHole(), "plate");
    ASSERT_TRUE(area.BreakUp());
    ASSERT_EQ(area.ChildCount(), 1);
    auto* group = dynamic_cast<GGroup*>(area.FirstChild());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->ChildCount(), 2);
    // Each loop became a plain group of its pieces.
    for (GObject* child = group->FirstChild(); child; child = child->Next()) {
        EXPECT_EQ(dynamic_cast<GLoop*>(child), nullptr);
        EXPECT_NE(dynamic_cast<GGroup*>(child), nullptr);
        EXPECT_GT(static_cast<GList*>(child)->ChildCount(), 0);
    }
}

TEST(GArea, ReplaceContourAtSwapsTheNearestContour) {
    GArea area(PlateWithHole(), "plate");
    // The hole grows from radius 10 to a square of side 30 about the same centre.
    const GeoSeg bigger = GeoSegMakeRectangle(P(35, 35), P(65, 65));
    area.ReplaceContourAt(P(55, 50), bigger);
    ASSERT_EQ(area.ChildCount(), 2);
    EXPECT_LT(area.GetRegion().PointSide(P(62, 62)), 0);
    EXPECT_GT(area.GetRegion().PointSide(P(20, 20)), 0);
    int innerLoops = 0;
    for (GObject* child = area.FirstChild(); child; child = child->Next())
        innerLoops += static_cast<GLoop*>(child)->IsInner() ? 1 : 0;
    EXPECT_EQ(innerLoops, 1);
}
