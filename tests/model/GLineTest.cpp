// Line objects: end-point handles in windows, markers and drags, boxes, filters and names.
#include "model/GLine.h"

#include <gtest/gtest.h>

#include "model/LocalizedText.h"
#include "tests/model/CurveEditRequests.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

// Builds lines with known end points, sends them selection windows, picks, moves and filter masks,
// and checks the end points, marks, boxes and names that result. Two pieces of state decide what a
// drag moves: the selection mark that a window sets, with bit 1 for the start and bit 2 for the
// end, and the pick mark that a pick leaves behind. TransformSelected takes both into account, so
// the drag tests set one or both before they send a move. Drawings go to a recording device whose
// calls are counted by kind.
TEST(GLineHandles, WindowOverTheStartMarksBitOneDrawsOneMarkerAndDragsOnlyTheStart) {
    GLine line(GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), "l");
    SelectionBox window = SelectionWindow(-1, 1, -1, 1);
    line.SelectInRect(window);
    EXPECT_EQ(line.SelectionMark(), 1u);

    RecordingDevice device;
    line.Draw(device);
    const std::vector<const DeviceCall*> marks = device.Of(CallKind::PointMark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_VEC_NEAR(marks[0]->point, GeoVec3(0, 0, 0), 0.0);

    // The mark set by the window still stands after the drawing, so the move reaches the start
    // alone: its y goes from 0 to 3.
    line.TransformSelected(MoveRequest(GeoVec3(0, 3, 0)));
    EXPECT_VEC_NEAR(line.StartPoint(), GeoVec3(0, 3, 0), 1e-12);
    EXPECT_VEC_NEAR(line.EndPoint(), GeoVec3(10, 0, 0), 1e-12);
    EXPECT_TRUE(line.HasState(GSF_MODIFIED));
}

TEST(GLineHandles, APickOnTheStartHandleDragsOnlyTheStart) {
    // In a model: root, plane, line. The fake container's snap search hits the start point.
    FakeModelContainer container;
    // The root takes ownership of the plane and the plane that of the line; the raw pointers are
    // only borrowed from the container's model.
    auto* plane = static_cast<TestList*>(container.LiveRoot()->InsertOwnedAfter(
        std::make_unique<TestList>("plane", RoleBits(GObjectRole::Plane))));
    auto* line = static_cast<GLine*>(
        plane->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), "l")));
    PickHit record;
    record.container = &container;
    record.filterMask = 0x1000;
    // The ray runs along z through the origin, which is the line's start. ASSERT ends the test on
    // a miss, because the drag below relies on the pick mark this call leaves.
    ASSERT_EQ(line->Pick(GeoGrd(gOrigin, gUnitZ), 1.0, record), line);
    line->TransformSelected(MoveRequest(GeoVec3(0, -2, 0)));
    EXPECT_VEC_NEAR(line->StartPoint(), GeoVec3(0, -2, 0), 1e-12);
    EXPECT_VEC_NEAR(line->EndPoint(), GeoVec3(10, 0, 0), 1e-12);

    // A frozen line does not follow.
    line->SetFlags(GOF_FIXED, true);
    // A second drag would take the start to y = -4; it has to stay at -2.
    line->TransformSelected(MoveRequest(GeoVec3(0, -2, 0)));
    EXPECT_VEC_NEAR(line->StartPoint(), GeoVec3(0, -2, 0), 1e-12);
}

TEST(GLineHandles, WindowBitsFollowTheEndPointsInside) {
    struct Row {
        const char* name;
        SelectionBox window;
        uint32_t mark;
    };
    // The bits add up: x from -1 to 11 takes in both x = 0 and x = 10, so 1 + 2 = 3. The window
    // from 4 to 6 crosses the middle of the line but holds neither end, which gives 0.
    const Row rows[] = {
        {"start only", SelectionWindow(-1, 1, -1, 1), 1},
        {"end only", SelectionWindow(9, 11, -1, 1), 2},
        {"both", SelectionWindow(-1, 11, -1, 1), 3},
        {"neither: left alone", SelectionWindow(4, 6, -1, 1), 0},
    };
    for (Row row : rows) {
        SCOPED_TRACE(row.name);
        GLine line(GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), "l");
        // Set beforehand so that the last check proves something: selecting by window drops an
        // earlier pick, even in the row where no end point lies inside.
        line.SetPickMark(kPickCurve);
        line.SelectInRect(row.window);
        EXPECT_EQ(line.SelectionMark(), row.mark);
        EXPECT_EQ(line.PickMark(), kPickNone);
    }
}

TEST(GLineHandles, DragByPickMarkAndMarkedBits) {
    struct Row {
        const char* name;
        int32_t pickMark;
        uint32_t selection;
        GeoVec3 start;
        GeoVec3 end;
    };
    // Each row moves by (1, 1, 0). In the last row the picked end and the marked start are joined,
    // so both move; the mark does not replace the pick.
    const Row rows[] = {
        {"picked end", kPickEnd, 0, {0, 0, 0}, {11, 1, 0}},
        {"picked curve moves both", kPickCurve, 0, {1, 1, 0}, {11, 1, 0}},
        {"marked start and picked end move both", kPickEnd, 1, {1, 1, 0}, {11, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GLine line(GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), "l");
        line.SetPickMark(row.pickMark);
        line.SetSelectionMark(row.selection);
        line.TransformSelected(MoveRequest(GeoVec3(1, 1, 0)));
        EXPECT_VEC_NEAR(line.StartPoint(), row.start, 1e-12);
        EXPECT_VEC_NEAR(line.EndPoint(), row.end, 1e-12);
    }
}

TEST(GLineHandles, NothingDraggedLeavesTheLineUnmarked) {
    GLine line(GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), "l");
    // Cleared first, so that a modified state seen below could only come from the move.
    line.ClearModified();
    line.TransformSelected(MoveRequest(GeoVec3(1, 1, 0)));
    EXPECT_FALSE(line.HasState(GSF_MODIFIED));
    EXPECT_VEC_NEAR(line.StartPoint(), gOrigin, 0.0);

    // Dragging the end onto the start would give a line of no length: the line stays.
    line.SetPickMark(kPickEnd);
    // The end at x = 10 moved by -10 lands on x = 0, the start. The refused move must not set the
    // modified state either.
    line.TransformSelected(MoveRequest(GeoVec3(-10, 0, 0)));
    EXPECT_VEC_NEAR(line.EndPoint(), GeoVec3(10, 0, 0), 0.0);
    EXPECT_FALSE(line.HasState(GSF_MODIFIED));
}

TEST(GLineDraw, EmphasisedLineMarksBothEndsFilledWithTheBackground) {
    GLine line(GeoVec3(0, 0, 0), GeoVec3(10, 0, 0), "l");
    // No selection bit is set here: emphasis alone brings out both markers, where a window over
    // the start gave one.
    line.SetEmphasised(true);
    RecordingDevice device;
    line.Draw(device);
    EXPECT_EQ(device.Lines().size(), 1u);
    const std::vector<const DeviceCall*> marks = device.Of(CallKind::PointMark);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1]->pen.fill, GSegmentMarkerFill());

    // Not pickable: no markers at all.
    line.SetFlags(GOF_PICKABLE, false);
    // Without this the two marks of the first drawing would still be counted.
    device.Clear();
    line.Draw(device);
    EXPECT_EQ(device.Count(CallKind::PointMark), 0);
}

TEST(GLineBox, EndPointBoxes) {
    GLine line(GeoVec3(1, 5, 0), GeoVec3(4, 2, 0), "l");
    // The start has the smaller x but the larger y, so the box has to order each axis by itself: x
    // from 1 to 4, y from 2 to 5.
    EXPECT_BOX2_EQ(line.GetBox2D(), 1.0f, 4.0f, 2.0f, 5.0f);
    const GBox2 box = line.GetBoxIn(GeoAxesInitIdentity());
    // GetBoxIn widens the box by this margin, GetBox2D above does not. The cast matches the float
    // bounds of the box.
    const float margin = static_cast<float>(100 * gTolerance);
    EXPECT_FLOAT_EQ(box.xmin, 1.0f - margin);
    EXPECT_FLOAT_EQ(box.ymax, 5.0f + margin);
    // GetBoxIn also keeps its result in the line, so CachedBox is read only after that call.
    EXPECT_EQ(line.CachedBox().xmax, box.xmax);
}

TEST(GLineFilter, LineBitsOnly) {
    GLine line(GeoVec3(0, 0, 0), GeoVec3(1, 0, 0), "l");
    EXPECT_TRUE(line.MatchesFilter(0x1000));
    EXPECT_FALSE(line.MatchesFilter(0x2000));
    EXPECT_FALSE(line.MatchesFilter(0x200000));
    EXPECT_EQ(line.FilterBits(), 0x1000u);
    // 3 is bits 1 and 2 together, the marks of the two end points.
    EXPECT_EQ(line.SelectableMask(), 3u);
}

TEST(GLineName, DefaultNamesInTheCurrentLanguage) {
    UiLanguageScope german(0);
    GLine line(GeoVec3(0, 0, 0), GeoVec3(1, 0, 0), "");
    line.SetDefaultName();
    // rfind from position 0 tests whether the name begins with the German word; whatever follows
    // it is left open.
    EXPECT_EQ(line.GetName().rfind(gTextNameLine.german, 0), 0u) << line.GetName();
    GLine foreign(GeoVec3(0, 0, 0), GeoVec3(1, 0, 0), "Kante7");
    // A name ending in a number is continued by counting up, from 7 to 8.
    EXPECT_EQ(foreign.MakeDefaultName(), "Kante8");
}
