// The machining set base: what it accepts as children, its copies, its box with the marker, and
// the searches for contour pieces.
#include <gtest/gtest.h>

#include "cnc/GCNCSet.h"
#include "kernel/GeoSegFactory.h"
#include "model/GInteraction.h"
#include "model/GLine.h"
#include "model/GSelection.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/support/GeoTestAssert.h"

TEST(GCNCSet, NeverHoldsAnotherSet) {
    TestCNCSet set;
    TestCNCSet other;
    EXPECT_FALSE(set.AcceptsChild(&other));
    GList holder;
    holder.InsertOwnedAfter(std::make_unique<TestCNCSet>("inner"));
    EXPECT_FALSE(set.AcceptsChild(&holder));
    GList plain;
    EXPECT_TRUE(set.AcceptsChild(&plain));
    const GLine line({0, 0, 0}, {1, 0, 0}, "l");
    EXPECT_TRUE(set.AcceptsChild(&line));
}

TEST(GCNCSet, CopyKeepsHeightsAndChildrenButNotTheWorkingState) {
    TestCNCSet set;
    set.NewId(false);
    set.position = {5, 5, 0};
    set.retractZ = 7.0;
    set.feedStartZ = 0.25;
    set.currentLevel = -2.0;
    set.objectName = "part";
    auto* line = set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "l"));
    line->NewId(false);
    set.referenceId = line->GetId();
    set.control.startRelays[2] = 1;

    const std::unique_ptr<GObject> clone = set.Clone();
    auto* copy = GObjectAs<TestCNCSet>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_VEC_NEAR(copy->position, GeoVec3(5, 5, 0), 0.0);
    EXPECT_DOUBLE_EQ(copy->retractZ, 7.0);
    EXPECT_DOUBLE_EQ(copy->feedStartZ, 0.25);
    EXPECT_DOUBLE_EQ(copy->currentLevel, -2.0);
    EXPECT_EQ(copy->referenceId, 0u);
    EXPECT_TRUE(copy->objectName.empty());
    EXPECT_EQ(copy->control.startRelays[2], 0);
    EXPECT_EQ(copy->ChildCount(), 1);

    // A reference copied beforehand is pointed at the clone of the child it named.
    TestCNCSet target;
    target.referenceId = line->GetId();
    target.CopyChildrenFrom(set);
    EXPECT_EQ(target.referenceId, target.FirstChild()->GetId());
}

TEST(GCNCSet, BoxHoldsTheMarkerAndRectangleSelectionTakesTheSetByIt) {
    TestCNCSet set;
    set.position = {50, 50, 0};
    set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "l"));
    const GBox2 box = set.GetBoxIn(GeoAxesInitIdentity());
    EXPECT_BOX2_EQ(set.markerBox, 49.0f, 51.0f, 50.0f, 56.0f);
    EXPECT_NEAR(box.xmin, 0.0, 0.02); // the line's box has a small margin
    EXPECT_FLOAT_EQ(box.ymax, 56.0f);

    GSelectListBase selection;
    SelectionBox window;
    window.list = &selection;
    window.window = GBox2FromCorners({45, 45, 0}, {60, 60, 0});
    set.SelectInRect(window);
    EXPECT_NE(set.SelectionEntry(), nullptr) << "the window holds the marker, none of the contours";
}

TEST(GCNCSet, NearestContourPieceAndPieceThroughAPoint) {
    TestCNCSet set;
    set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "low"));
    set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 5, 0}, GeoVec3{10, 5, 0}, "high"));
    double distance = gInfinite;
    const GeoSeg nearest = GCNCSetNearestContourSegment(set, {3, 4, 0}, distance);
    ASSERT_TRUE(nearest.IsValid());
    EXPECT_VEC_NEAR(nearest.StartPoint(), GeoVec3(0, 5, 0), 1e-12);
    EXPECT_NEAR(distance, 1.0, 1e-12);

    // Open lines are no closed regions: nothing passes through a point for the lead search.
    EXPECT_FALSE(GCNCSetContourSegmentAt(set, {3, 5, 0}).IsValid());
    const GeoSeg line = GCNCSetNearestSegmentOrLine(nullptr, {1, 2, 0});
    EXPECT_VEC_NEAR(line.StartPoint(), GeoVec3(-99, 2, 0), 1e-12);
    EXPECT_VEC_NEAR(line.EndPoint(), GeoVec3(101, 2, 0), 1e-12);
}

TEST(GCNCSet, CutDirectionTurnsOnTheRightSide) {
    TestCNCSet set;
    const GeoSeg line = GeoSegMakeLine({0, 0, 0}, {10, 0, 0});
    EXPECT_VEC_NEAR(set.CutDirectionAt(line, {4, 1, 0}), GeoVec3(1, 0, 0), 1e-12);
    set.rightSide = true;
    EXPECT_VEC_NEAR(set.CutDirectionAt(line, {4, 1, 0}), GeoVec3(-1, 0, 0), 1e-12);
    EXPECT_TRUE(GCNCSetIsInsideOf(&set));
}

TEST(GCNCSet, UnitSetIsPickedByItsOutline) {
    TestCNCSet set;
    AddRectangleEdges(set, 10, 10);
    const GeoGrd pickLine({5, 0.05, 10}, {0, 0, -1});

    PickHit outline;
    outline.filterMask = 0x80000000u;
    outline.pickUnit = 1.0;
    EXPECT_EQ(set.Pick(pickLine, 0.1, outline), &set);
    EXPECT_NEAR(outline.hitDistance, 0.05 - 0.2, 1e-9);

    PickHit other;
    other.filterMask = 0x800;
    EXPECT_NE(set.Pick(pickLine, 0.1, other), &set) << "a pick that wants no outlines";
    PickHit far;
    far.filterMask = 0x80000000u;
    EXPECT_EQ(set.Pick(GeoGrd({5, 0.5, 10}, {0, 0, -1}), 0.1, far), nullptr);
}

// A smaller tool follows the larger tool's path shape: offset first by the largest offset, then
// back by the difference. Along the edges it runs at its own offset, round its outer corners at
// its own radius; its concave corners stay as round as the larger tool left them.
TEST(GCNCOffsetRegionForTool, SmallerToolTakesTheLargerToolsShape) {
    GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {40, 30, 0});
    outline.MakeCounterClockwise();
    const GeoBer part(outline);
    const GeoBer path = GCNCOffsetRegionForTool(part, false, -3.0, -5.0);
    ASSERT_TRUE(GeoBerIsSingleClosedCurve(path));
    const GeoBox3 box = path.BoundingBox3();
    EXPECT_NEAR(box.xmin, -3.0, 1e-6);
    EXPECT_NEAR(box.ymax, 33.0, 1e-6);
    EXPECT_NEAR(GeoBerDistanceXY(path, {40, 30, 0}), 3.0, 1e-6) << "outer corner at the tool's own offset";

    // An open contour is offset piece by piece, and reversed when asked.
    const GeoBer open(GeoSegMakeLine({0, 0, 0}, {10, 0, 0}));
    const GeoBer reversed = GCNCOffsetRegionForTool(open, true, 2.0, 2.0);
    ASSERT_EQ(reversed.Count(), 1u);
    EXPECT_VEC_NEAR(reversed.segments.front().StartPoint(), GeoVec3(10, 2, 0), 1e-9);
    const GeoBer forward = GCNCOffsetSegmentsForTool(open, 2.0, 2.0);
    EXPECT_VEC_NEAR(forward.segments.front().StartPoint(), GeoVec3(0, 2, 0), 1e-9);
    EXPECT_FALSE(GeoBerIsFullCircle(open));
    EXPECT_TRUE(GeoBerIsFullCircle(GeoBer(GeoSegMakeCircleXY(0, 0, 3))));
}
