// Arc objects: handle drags that keep the other end and its tangent, window bits, boxes with
// the centre, handle markers, filters and the region of a full circle.
#include "model/GArc.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "tests/model/CurveEditRequests.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The quarter arc from (r, 0) to (0, r) about the origin, counter-clockwise.
GeoSeg QuarterArc(double r) {
    // The angles are radians from the X axis, start before end.
    return GeoSegMakeArc(gOrigin, r, 0.0, 0.5 * kPi);
}

} // namespace

// ---- Handle drags --------------------------------------------------------------------------

TEST(GArcDrag, EndHandleKeepsTheStartPointAndStartTangent) {
    GArc arc(QuarterArc(5.0), "a");
    const GeoVec3 start = arc.StartPoint();
    const GeoVec3 startTangent = arc.StartTangent();
    arc.SetPickMark(kPickEnd);
    // The end goes from (0, 5) to (-2, 6). A start point, its tangent and a new end fix one
    // circle: the centre stays on the line y = 0 through the start, here at x = -15/14, and the
    // radius becomes 85/14, about 6.07. Neither the old centre nor the old radius survives.
    arc.TransformSelected(MoveRequest(GeoVec3(-2, 1, 0)));
    EXPECT_VEC_NEAR(arc.StartPoint(), start, 1e-9);
    EXPECT_VEC_NEAR(arc.StartTangent(), startTangent, 1e-9);
    EXPECT_VEC_NEAR(arc.EndPoint(), GeoVec3(-2, 6, 0), 1e-9);
    EXPECT_TRUE(arc.HasState(GSF_MODIFIED));
}

TEST(GArcDrag, StartHandleKeepsTheEndPointAndEndTangent) {
    GArc arc(QuarterArc(5.0), "a");
    const GeoVec3 end = arc.EndPoint();
    const GeoVec3 endTangent = arc.EndTangent();
    // This drag names its handle by the selection mark, bit 1 for the start, instead of a pick
    // mark; either one is enough for TransformSelected.
    arc.SetSelectionMark(1);
    // The mirror case of the end drag: the tangent at (0, 5) runs along X, so the centre stays on
    // x = 0. The new start (6, -1) puts it at (0, -1) with radius 6.
    arc.TransformSelected(MoveRequest(GeoVec3(1, -1, 0)));
    EXPECT_VEC_NEAR(arc.StartPoint(), GeoVec3(6, -1, 0), 1e-9);
    EXPECT_VEC_NEAR(arc.EndPoint(), end, 1e-9);
    EXPECT_VEC_NEAR(arc.EndTangent(), endTangent, 1e-9);
}

TEST(GArcDrag, MiddleHandleInMoveModeKeepsTheEndsAndMovesTheMiddle) {
    GArc arc(QuarterArc(5.0), "a");
    const GeoVec3 middle = arc.GetContour().MidPoint();
    arc.SetPickMark(4);
    arc.TransformSelected(MoveRequest(GeoVec3(0.5, 0.5, 0)));
    EXPECT_VEC_NEAR(arc.StartPoint(), GeoVec3(5, 0, 0), 1e-9);
    EXPECT_VEC_NEAR(arc.EndPoint(), GeoVec3(0, 5, 0), 1e-9);
    // The middle goes from about (3.54, 3.54) to (4.04, 4.04). Measuring the distance to the curve
    // asks that the arc pass through that point, whatever its parameter there.
    EXPECT_LT(arc.GetContour().DistanceTo(middle + GeoVec3(0.5, 0.5, 0)), 1e-9);
}

TEST(GArcDrag, MiddleHandleInScaleModeScalesTheMiddlePoint) {
    GArc arc(QuarterArc(5.0), "a");
    const GeoVec3 middle = arc.GetContour().MidPoint();
    arc.SetPickMark(4);
    TransformRequest request;
    request.kind = GDragMode::Scale;
    request.scaleCentre = gOrigin;
    // The middle moves from distance 5 to distance 4 from the origin. The chord between the fixed
    // ends lies at 3.54, so the three points still define an arc; a factor near 0.707 would put
    // them on one line.
    request.scaleFactor = 0.8;
    arc.TransformSelected(request);
    EXPECT_LT(arc.GetContour().DistanceTo(middle * 0.8), 1e-9);
    // Scaling acts on the dragged point alone: had the whole arc been scaled, the start would be
    // at (4, 0).
    EXPECT_VEC_NEAR(arc.StartPoint(), GeoVec3(5, 0, 0), 1e-9);
}

TEST(GArcDrag, StartHandleOfAFullCircleGivesAFullCircleThroughTheNewPoint) {
    GArc circle(GeoSegMakeCircle(GeoVec3(1, 1, 0), 2.0), "c");
    circle.SetPickMark(kPickStart);
    // The start moves from (3, 1) to (4, 1). A full circle has no other end to hold, so the centre
    // stays and the radius becomes the distance to the new point, 3.
    circle.TransformSelected(MoveRequest(GeoVec3(1, 0, 0)));
    EXPECT_TRUE(circle.IsClosed());
    EXPECT_VEC_NEAR(circle.StartPoint(), GeoVec3(4, 1, 0), 1e-9);
    EXPECT_VEC_NEAR(circle.GetContour().Center(), GeoVec3(1, 1, 0), 1e-9);
    EXPECT_NEAR(circle.GetContour().Radius(), 3.0, 1e-9);

    // Onto the centre: no circle, so the circle stays as it was.
    circle.TransformSelected(MoveRequest(GeoVec3(-3, 0, 0)));
    // The second drag begins at the start point the first one left, (4, 1), so (-3, 0) lands
    // exactly on the centre (1, 1) and would give radius 0.
    EXPECT_NEAR(circle.GetContour().Radius(), 3.0, 1e-9);
}

TEST(GArcDrag, SeveralHandlesMoveTheWholeArcAndNoneDoesNothing) {
    GArc arc(QuarterArc(5.0), "a");
    // The flag has to be down before the drag, or the check after it could not tell an untouched
    // arc from a changed one.
    arc.ClearModified();
    arc.TransformSelected(MoveRequest(GeoVec3(1, 1, 0)));
    EXPECT_FALSE(arc.HasState(GSF_MODIFIED));

    arc.SetSelectionMark(5); // start and middle
    // Two bits are set, 1 and 4, so there is no single handle to bend the arc by. The move is
    // rigid: the end goes from (0, 5) to (1, 6) although its own bit 2 is not set.
    arc.TransformSelected(MoveRequest(GeoVec3(1, 1, 0)));
    EXPECT_VEC_NEAR(arc.StartPoint(), GeoVec3(6, 1, 0), 1e-9);
    EXPECT_VEC_NEAR(arc.EndPoint(), GeoVec3(1, 6, 0), 1e-9);
    EXPECT_NEAR(arc.GetContour().Radius(), 5.0, 1e-9);
}

// ---- Window selection ----------------------------------------------------------------------

TEST(GArcWindow, BitsForEndsWholeBoxAndFullCircles) {
    struct Row {
        const char* name;
        GeoSeg segment;
        SelectionBox window;
        uint32_t mark;
    };
    // Windows are given as x range, then y range. Bits are 1 for the start, 2 for the end and 4
    // for the middle. The half circle shows that both ends inside give 7, middle included, even
    // with the top at (0, 5) outside the window. A circle's start does not count alone.
    const Row rows[] = {
        {"start only", QuarterArc(5.0), SelectionWindow(4, 6, -1, 1), 1},
        {"end only", QuarterArc(5.0), SelectionWindow(-1, 1, 4, 6), 2},
        {"both ends of a half circle but not its top", GeoSegMakeArc(gOrigin, 5.0, 0.0, kPi),
         SelectionWindow(-6, 6, -1, 1), 7},
        {"whole box", QuarterArc(5.0), SelectionWindow(-1, 6, -1, 6), 7},
        {"full circle: start alone gives no bits", GeoSegMakeCircle(gOrigin, 5.0),
         SelectionWindow(4, 6, -1, 1), 0},
        {"full circle inside", GeoSegMakeCircle(gOrigin, 5.0), SelectionWindow(-6, 6, -6, 6), 7},
    };
    // The row is taken by value, which gives SelectInRect a window it may change without touching
    // the table.
    for (Row row : rows) {
        SCOPED_TRACE(row.name);
        GArc arc(row.segment, "a");
        // The result is dropped on purpose: the call fills the arc's cached box before the window
        // is compared with it.
        arc.GetBoxIn(GeoAxesInitIdentity());
        arc.SelectInRect(row.window);
        EXPECT_EQ(arc.SelectionMark(), row.mark);
    }
}

// ---- Boxes ---------------------------------------------------------------------------------

TEST(GArcBox, QuarterAndHalfArcBoxes) {
    const double r = 5.0;
    GArc quarter(QuarterArc(r), "q");
    EXPECT_BOX2_EQ(quarter.GetBox2D(), 0.0f, 5.0f, 0.0f, 5.0f);

    GArc half(GeoSegMakeArc(gOrigin, r, 0.0, kPi), "h");
    // The two ends, (5, 0) and (-5, 0), would span a flat box; the upper bound 5 comes from the
    // extreme point at 90°, which the arc passes.
    EXPECT_BOX2_EQ(half.GetBox2D(), -5.0f, 5.0f, 0.0f, 5.0f);
}

// The box an arc gives is spanned by its end points and the axis-extreme points (centre +- r
// along X and Y) that it passes, with no margin: a sampled box misses the extremes between its
// samples and a grown one overshoots them.
TEST(GArcBox, BoxInAFrameIsSpannedByTheExtremePointsItPasses) {
    constexpr double kDeg = kPi / 180.0;
    const double s30 = 1.5;                       // 3 sin 30°
    const double c30 = 1.5 * std::numbers::sqrt3; // 3 cos 30°
    const double c45 = 1.5 * std::numbers::sqrt2; // 3 cos 45°
    // At radius 3 this arc is about 0.0003 long. It runs up and to the left, so its end gives xmin
    // and ymax, its start xmax and ymin.
    const double tinyEnd = 45.0 * kDeg + 1e-4;    // a tiny arc from 45°
    struct Row {
        const char* name;
        GeoSeg arc; // about (1, 2) with radius 3
        double xmin, xmax, ymin, ymax;
    };
    // In the first row the ends lie at x = 1 + 2.598 = 3.598, but the arc passes the right
    // extreme, so xmax is 1 + 3 = 4. The three-quarter row leaves out 0°, so its xmax stays at the
    // ends, 1 + 2.121 = 3.121, while the other three sides reach their extremes.
    const Row rows[] = {
        {"crosses 0°: the right extreme", GeoSegMakeArcXY(1, 2, 3, -30 * kDeg, 30 * kDeg), 1 + c30, 4,
         2 - s30, 2 + s30},
        {"crosses 90°: the top extreme", GeoSegMakeArcXY(1, 2, 3, 60 * kDeg, 120 * kDeg), 1 - s30, 1 + s30,
         2 + c30, 5},
        {"crosses 180°: the left extreme", GeoSegMakeArcXY(1, 2, 3, 150 * kDeg, 210 * kDeg), -2, 1 - c30,
         2 - s30, 2 + s30},
        {"crosses 270°: the bottom extreme", GeoSegMakeArcXY(1, 2, 3, 240 * kDeg, 300 * kDeg), 1 - s30,
         1 + s30, -1, 2 - c30},
        {"clockwise over 0°", GeoSegMakeArcXY(1, 2, 3, 30 * kDeg, -30 * kDeg), 1 + c30, 4, 2 - s30, 2 + s30},
        {"three quarters from 45° over 90°, 180° and 270°", GeoSegMakeArcXY(1, 2, 3, 45 * kDeg, 315 * kDeg),
         -2, 1 + c45, -1, 5},
        {"full circle", GeoSegMakeCircle(GeoVec3(1, 2, 0), 3), -2, 4, -1, 5},
        {"tiny arc: its two end points", GeoSegMakeArcXY(1, 2, 3, 45 * kDeg, tinyEnd),
         1 + 3 * std::cos(tinyEnd), 1 + c45, 2 + c45, 2 + 3 * std::sin(tinyEnd)},
    };
    // Stored as floats, rounded outward: the box holds the exact extremes (up to the double
    // arithmetic of the mapping) and lies within a few float units of them.
    const auto expectBox = [](const GBox2& box, double xmin, double xmax, double ymin, double ymax) {
        // These four checks are one-sided: a bound rounded to the nearest float could cut off the
        // extreme point, and the box has to contain it.
        EXPECT_LE(box.xmin, xmin + 1e-12);
        EXPECT_GE(box.xmax, xmax - 1e-12);
        EXPECT_LE(box.ymin, ymin + 1e-12);
        EXPECT_GE(box.ymax, ymax - 1e-12);
        // The outer limit keeps margins out. The largest coordinate tested is 14, where
        // neighbouring floats are about 9.5e-7 apart, so 4e-6 allows roughly four steps.
        EXPECT_NEAR(box.xmin, xmin, 4e-6);
        EXPECT_NEAR(box.xmax, xmax, 4e-6);
        EXPECT_NEAR(box.ymin, ymin, 4e-6);
        EXPECT_NEAR(box.ymax, ymax, 4e-6);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GArc arc(row.arc, "a");
        expectBox(arc.GetBoxIn(GeoAxesInitIdentity()), row.xmin, row.xmax, row.ymin, row.ymax);
        // In a frame moved by (10, -5) the box moves with it.
        GArc moved(row.arc, "m");
        // The frame maps the arc outward, so its origin is added: the first row's x range 3.598 ..
        // 4 becomes 13.598 .. 14. A second arc object is used so that no box cached for the first
        // frame can play a part.
        expectBox(moved.GetBoxIn(GeoAxesInitAt(GeoVec3(10, -5, 0))), row.xmin + 10, row.xmax + 10,
                  row.ymin - 5, row.ymax - 5);
    }
}

// Turned by 90° about Z, the quarter arc of the first quadrant lies in the second: the extremes
// are those of the mapped arc, not the mapped extremes of the original.
TEST(GArcBox, BoxInARotatedFrameIsThatOfTheMappedArc) {
    GArc arc(QuarterArc(5.0), "q");
    GeoAxes frame = GeoAxesInitIdentity();
    // The turn takes (x, y) to (-y, x): the start (5, 0) goes to (0, 5) and the end (0, 5) to (-5,
    // 0).
    GeoAxesRotateAboutAxis(frame, 0.5 * kPi, GeoGrd(gOrigin, gUnitZ));
    const GBox2 box = arc.GetBoxIn(frame);
    EXPECT_NEAR(box.xmin, -5.0, 1e-6);
    EXPECT_NEAR(box.xmax, 0.0, 1e-6);
    EXPECT_NEAR(box.ymin, 0.0, 1e-6);
    EXPECT_NEAR(box.ymax, 5.0, 1e-6);
}

TEST(GArcBox, CentreBoxAddsTheCentreAndIsTheCachedBox) {
    // The arc spans x 11.41 .. 12 right of its centre (10, 10).
    GArc arc(GeoSegMakeArc(GeoVec3(10, 10, 0), 2.0, -0.25 * kPi, 0.25 * kPi), "a");
    // One call yields two boxes: it returns the box of the curve alone and leaves the one widened
    // by the centre in the cache, so the cached box must be read after it.
    const GBox2 box = arc.GetBoxIn(GeoAxesInitIdentity());
    EXPECT_GT(box.xmin, 11.0f) << "the returned box leaves out the centre";
    const GBox2 centreBox = arc.GetCachedBox();
    EXPECT_FLOAT_EQ(centreBox.xmin, 10.0f);
    // The centre's y of 10 already lies between 8.59 and 11.41, so adding the centre widens the
    // box on its left side alone.
    EXPECT_FLOAT_EQ(centreBox.ymin, box.ymin);
    EXPECT_FLOAT_EQ(centreBox.xmax, box.xmax);

    const std::unique_ptr<GObject> copy = arc.Clone();
    // A copy therefore has no usable cached box until GetBoxIn has been called on it.
    EXPECT_BOX2_EMPTY(copy->GetCachedBox()) << "the centre box is not copied";
}

// ---- Drawing -------------------------------------------------------------------------------

TEST(GArcDraw, HandleMarkersOfOpenArcsAndCircles) {
    struct Row {
        const char* name;
        GeoSeg segment;
        bool emphasised;
        uint32_t selection;
        std::vector<GeoVec3> markers;
    };
    // Emphasis shows the full set of handles without any selection bit, whereas a mark shows just
    // its own handle: bit 2 gives the end at (0, 5). On a circle the end and the middle are left
    // out.
    const Row rows[] = {
        {"emphasised open arc: start, centre, end, middle",
         QuarterArc(5.0),
         true,
         0,
         {{5, 0, 0}, {0, 0, 0}, {0, 5, 0}, {5 * std::numbers::sqrt2 / 2, 5 * std::numbers::sqrt2 / 2, 0}}},
        {"emphasised circle: start and centre",
         GeoSegMakeCircle(gOrigin, 5.0),
         true,
         0,
         {{5, 0, 0}, {0, 0, 0}}},
        {"marked end of an open arc", QuarterArc(5.0), false, 2, {{0, 5, 0}}},
        {"marked circle shows nothing", GeoSegMakeCircle(gOrigin, 5.0), false, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GArc arc(row.segment, "a");
        arc.SetEmphasised(row.emphasised);
        arc.SetSelectionMark(row.selection);
        RecordingDevice device;
        arc.Draw(device);
        const std::vector<const DeviceCall*> marks = device.Of(CallKind::PointMark);
        // The loop indexes the expected markers by the recorded ones, so a wrong count has to stop
        // the test here. Comparing by index also makes the drawing order part of the check.
        ASSERT_EQ(marks.size(), row.markers.size());
        for (size_t i = 0; i < marks.size(); ++i)
            EXPECT_VEC_NEAR(marks[i]->point, row.markers[i], 1e-9);
    }
}

// ---- Filters and regions -------------------------------------------------------------------

TEST(GArcFilter, ArcBitsAndClosedBit) {
    GArc arc(QuarterArc(1.0), "a");
    GArc circle(GeoSegMakeCircle(gOrigin, 1.0), "c");
    EXPECT_FALSE(arc.MatchesFilter(0x1000));
    EXPECT_TRUE(arc.MatchesFilter(0x2000));
    EXPECT_FALSE(arc.MatchesFilter(0x200000));
    EXPECT_TRUE(circle.MatchesFilter(0x200000));
    // The open arc has this one bit, which agrees with the checks above: 0x1000 and 0x200000 share
    // no bit with it. The circle matches 0x200000 because it is closed.
    EXPECT_EQ(arc.FilterBits(), 0x2000u);
    // 7 is 1 + 2 + 4, the start, end and middle handles.
    EXPECT_EQ(arc.SelectableMask(), 7u);
}

TEST(GArcRegion, FullCircleAlwaysGivesACounterClockwiseLoop) {
    struct Row {
        const char* name;
        GeoSeg segment;
    };
    // The sign of the radius sets the direction: -3.0 gives a clockwise circle of radius 3.
    const Row rows[] = {
        {"clockwise circle", GeoSegMakeCircle(gOrigin, -3.0)},
        {"counter-clockwise circle", GeoSegMakeCircle(gOrigin, 3.0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GArc arc(row.segment, "c");
        const GeoBer& region = arc.GetRegion();
        ASSERT_EQ(region.Count(), 1u);
        // Seen against +Z, a positive orientation is counter-clockwise, so the first row passes
        // just when the region turns its circle round.
        EXPECT_GT(region.SegmentAt(0).Orientation(gUnitZ), 0);
    }
    // A turned arc would start at (0, 2), so the start point alone shows that the direction was
    // kept.
    GArc open(QuarterArc(2.0), "q");
    EXPECT_VEC_NEAR(open.GetRegion().SegmentAt(0).StartPoint(), GeoVec3(2, 0, 0), 1e-12)
        << "an open arc as it is";
}
