// Areas: loops built from a region with holes marked inner, the region rebuilt from the loops,
// reversal, the nearest loop, breaking up and the rebuild of every loop by a new region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GArea.h"
#include "model/LocalizedText.h"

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

// Setting a region rebuilds every loop with fresh ids, taken as the file records show them: the
// pieces take ids while the loop is built, the loop takes the next one, and a new id of the loop
// hands its pieces fresh ids in child order (a hole's too, whose pieces were turned). The loop's
// contour is the compound of its children's contours. The area's own region may be passed in.
TEST(GArea, SetRegionRebuildsEveryLoopWithFreshIdsInBuildOrder) {
    const std::vector<GeoVec3> outer{P(0, 0), P(100, 0), P(100, 100), P(0, 100), P(0, 0)};
    const std::vector<GeoVec3> hole{P(40, 40), P(40, 60), P(60, 60), P(60, 40), P(40, 40)};
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakePolyline(outer));
    region.segments.push_back(GeoSegMakePolyline(hole));
    GArea area(region, "plate");
    uint64_t lastId = 0;
    for (GObject* loop = area.FirstChild(); loop; loop = loop->Next()) {
        lastId = std::max(lastId, loop->GetId());
        for (GObject* piece = static_cast<GList*>(loop)->FirstChild(); piece; piece = piece->Next())
            lastId = std::max(lastId, piece->GetId());
    }

    area.SetRegion(area.GetRegion());

    ASSERT_EQ(area.ChildCount(), 2);
    ASSERT_EQ(area.GetRegion().Count(), 2u);
    EXPECT_EQ(GeoSegWinding(area.GetRegion().SegmentAt(1), gUnitZ), -1);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        GLoop* loop = LoopAt(area, index);
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->IsInner(), index == 1);
        // Each loop its own default name: loops sharing one would be renamed on the next read.
        EXPECT_EQ(loop->Name().rfind(gTextNameLoop.Text(), 0), 0u) << loop->Name();
        EXPECT_GT(loop->Name().size(), gTextNameLoop.Text().size()) << loop->Name();
        EXPECT_NE(loop->Name(), LoopAt(area, 1 - index)->Name());
        EXPECT_EQ(GeoSegWinding(loop->GetContour(), gUnitZ), 1);
        const std::vector<GeoSeg> contourPieces = loop->GetContour().Explode();
        ASSERT_EQ(loop->ChildCount(), 4);
        ASSERT_EQ(contourPieces.size(), 4u);
        EXPECT_EQ(loop->GetId(), lastId + 4 + 1);
        lastId = loop->GetId();
        size_t piece = 0;
        for (GObject* child = loop->FirstChild(); child; child = child->Next(), ++piece) {
            EXPECT_EQ(child->GetId(), lastId + 1);
            lastId = child->GetId();
            EXPECT_TRUE(GeoVec3Equal(child->GetContour().StartPoint(), contourPieces[piece].StartPoint()));
            EXPECT_TRUE(GeoVec3Equal(child->GetContour().EndPoint(), contourPieces[piece].EndPoint()));
        }
    }
}
