// The curve object base: drawing and end marks, the render cache, boxes, filters, transforms,
// contour replacement and the arc parameter record.
#include "model/GSegment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GList.h"
#include "model/GRoot.h"
#include "model/GStoreDevice.h"
#include "tests/model/CurveEditRequests.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Exercises GSegment, a model object around one GeoSeg, mostly by drawing it on a RecordingDevice
// and counting or comparing the recorded calls. DrawCached flattens the curve once into a template
// that the object keeps, and later draws replay it until a change such as Move or SetModified
// drops it. Tests of change reports and of deleting put the curve into a TestList, whose role
// decides the outcome. Picking needs a FakeModelContainer, which supplies the snap search.
constexpr double kPi = std::numbers::pi;

// A quarter circle from (5,0) to (0,5); the tests below rely on these two end points.
GeoSeg OpenArc() {
    return GeoSegMakeArc(gOrigin, 5.0, 0.0, 0.5 * kPi);
}
GeoSeg FullCircle() {
    return GeoSegMakeCircle(gOrigin, 5.0);
}

} // namespace

// ---- Drawing -------------------------------------------------------------------------------

TEST(GSegmentDraw, EmphasisedOpenCurveShowsEndMarkersAndClosedCurveNone) {
    struct Row {
        const char* name;
        GeoSeg segment;
        int markers;
    };
    const Row rows[] = {
        {"full circle shows no end marks", FullCircle(), 0},
        {"open arc shows both ends", OpenArc(), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GSegment curve(row.segment, "c");
        curve.SetEmphasised(true);
        RecordingDevice device;
        curve.Draw(device);
        const std::vector<const DeviceCall*> marks = device.Of(CallKind::PointMark);
        // Must stop the test on a mismatch, because the checks below index into the marks.
        ASSERT_EQ(static_cast<int>(marks.size()), row.markers);
        if (row.markers == 2) {
            // The start is marked before the end.
            EXPECT_VEC_NEAR(marks[0]->point, GeoVec3(5, 0, 0), 1e-9);
            EXPECT_VEC_NEAR(marks[1]->point, GeoVec3(0, 5, 0), 1e-9);
            EXPECT_EQ(marks[0]->pen.fill, CurrentDrawStyle().background);
        }
        curve.SetEmphasised(false);
        device.Clear();
        curve.Draw(device);
        EXPECT_EQ(device.Count(CallKind::PointMark), 0) << "not emphasised: no marks";
    }
}

TEST(GSegmentDraw, FillingPenFillsOnlyAClosedCurve) {
    GPen filling;
    filling.Set(GColour{0, 0, 255, 255}, 1, 3, GColour{9, 9, 9, 255});
    GSegment closed(FullCircle(), "closed");
    closed.SetPen(filling);
    RecordingDevice device;
    closed.Draw(device);
    EXPECT_EQ(device.Count(CallKind::Fill), 1);
    // A filled circle is one fill call and no polyline.
    EXPECT_EQ(device.Count(CallKind::LineTo), 0);

    // The same circle opened by a gap of ten times gTolerance.
    GSegment opened(GeoSegMakeArc(gOrigin, 5.0, 0.0, 2 * kPi - 10 * gTolerance / 5.0), "open");
    // The arc stops 10 * gTolerance / 5 radians short; at radius 5 that is a gap of 10 *
    // gTolerance along the circle, too wide to count as closed. The same pen then draws lines
    // instead of a fill.
    opened.SetPen(filling);
    device.Clear();
    opened.Draw(device);
    EXPECT_EQ(device.Count(CallKind::Fill), 0);
    EXPECT_GT(device.Count(CallKind::LineTo), 4);
}

TEST(GSegmentDrawCached, BuildsTheTemplateOnceAndReplaysWhatDrawDraws) {
    GSegment curve(OpenArc(), "c");
    RecordingDevice direct;
    // The uncached drawing is the reference for the replay.
    curve.Output(direct);

    RecordingDevice cached;
    EXPECT_FALSE(curve.HasRenderCache());
    curve.DrawCached(cached);
    EXPECT_TRUE(curve.HasRenderCache());
    // The template is built through a store that is reached by a global accessor, so vertices left
    // in it would still be there for its next user.
    EXPECT_TRUE(GStoreDeviceInstance().Vertices().empty()) << "the store is empty again";

    // The template is made at the chord tolerance of the device it is drawn on, as the direct
    // drawing is, so the polylines agree point for point.
    const std::vector<DrawnLine> expected = direct.Lines();
    const std::vector<DrawnLine> replayed = cached.Lines();
    // The loop indexes both lists by the length of the first, so unequal sizes must end the test
    // here.
    ASSERT_EQ(replayed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // A tolerance of 0.0 asks for identical points, not merely close ones.
        EXPECT_VEC_NEAR(replayed[i].from, expected[i].from, 0.0);
        EXPECT_VEC_NEAR(replayed[i].to, expected[i].to, 0.0);
        EXPECT_TRUE(replayed[i].pen.Equals(curve.GetEffectivePen()));
    }

    // Moving drops the cache; the next draw shows the moved curve.
    curve.Move(GeoVec3(10, 0, 0));
    EXPECT_FALSE(curve.HasRenderCache());
    cached.Clear();
    curve.DrawCached(cached);
    EXPECT_VEC_NEAR(cached.Lines().front().from, GeoVec3(15, 0, 0), 1e-9);
}

// An arc of radius 100 cached in a view of the whole drawing (chord tolerance 0.5 mm), then drawn
// zoomed in to 1 pixel = 0.01 mm (half a pixel 0.005 mm): the replay must not show the coarse
// chords, which lie up to 0.5 mm (50 pixels) inside the circle. Zooming out again keeps the fine
// drawing.
TEST(GSegmentDrawCached, ZoomingInPastTheTemplatesScaleFlattensItAgainForTheView) {
    GSegment curve(GeoSegMakeArc(gOrigin, 100.0, 0.0, 0.5 * kPi), "c");
    // The largest distance of the replayed chords from the circle: at their ends and middles.
    auto largestDeviation = [](const RecordingDevice& device) {
        double largest = 0.0;
        // The middle of a chord is its point nearest the centre, so the two ends and the middle
        // are enough to find how far a line strays from the circle.
        for (const DrawnLine& line : device.Lines())
            for (const GeoVec3& p : {line.from, line.to, GeoVec3Midpoint(line.from, line.to)})
                largest = std::max(largest, std::fabs(GeoVec3Length(p) - 100.0));
        return largest;
    };
    struct Step {
        const char* view;
        double chordTolerance;
        double allowed;
    };
    // In the last row the view asks for only 0.5, but the allowed deviation stays at 0.005,
    // because the template refined in the second step must be reused.
    const Step steps[] = {
        {"the whole drawing", 0.5, 0.5},
        {"zoomed in to 1 px = 0.01 mm", 0.005, 0.005},
        {"zoomed out again", 0.5, 0.005},
    };
    // Stays 0 until the fine step has run, so the first, coarse step is not compared with
    // anything.
    size_t fineLines = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.view);
        RecordingDevice view;
        view.SetChordTolerance(step.chordTolerance);
        curve.DrawCached(view);
        // Without lines the deviation would be 0 and the next check would pass for nothing.
        ASSERT_FALSE(view.Lines().empty());
        EXPECT_LE(largestDeviation(view), step.allowed + 1e-9);
        if (step.chordTolerance < 0.1) {
            fineLines = view.Lines().size();
        } else if (fineLines > 0) {
            EXPECT_EQ(view.Lines().size(), fineLines) << "the finer drawing is kept";
        }
    }
}

TEST(GSegmentDrawCached, EmphasisedCurveAddsItsEndMarksAfterTheReplay) {
    GSegment curve(OpenArc(), "c");
    curve.SetEmphasised(true);
    RecordingDevice device;
    curve.DrawCached(device);
    curve.DrawCached(device);
    // Two marks for each of the two draws, whether the template was just built or is replayed.
    EXPECT_EQ(device.Count(CallKind::PointMark), 4);
    // The marks come last, so they lie on top of the line.
    EXPECT_EQ(device.calls.back().kind, CallKind::PointMark);
}

// ---- Modification --------------------------------------------------------------------------

TEST(GSegmentModified, SetModifiedFalseStillMarksAndDropsTheCache) {
    GSegment curve(OpenArc(), "c");
    RecordingDevice device;
    curve.DrawCached(device);
    ASSERT_TRUE(curve.HasRenderCache());
    // Passing false does not clear the mark; ClearModified is the call that does.
    curve.SetModified(false);
    EXPECT_TRUE(curve.HasState(GSF_MODIFIED));
    EXPECT_FALSE(curve.HasRenderCache());
}

TEST(GSegmentContour, OnlyADifferentSegmentMarksTheObjectAndTellsTheGroup) {
    TestList group("g", RoleBits(GObjectRole::Group));
    auto* curve = static_cast<GSegment*>(group.InsertOwnedAfter(std::make_unique<GSegment>(OpenArc(), "c")));
    ASSERT_NE(curve, nullptr);
    // Starts from an unmarked curve, so a mark seen later must come from SetContour.
    curve->ClearModified();

    // A newly built arc with the same values: the comparison goes by content, not by object.
    curve->SetContour(OpenArc());
    EXPECT_FALSE(curve->HasState(GSF_MODIFIED)) << "equal segment";
    // Handing the curve its own contour must also count as no change.
    curve->SetContour(curve->GetContour());
    EXPECT_TRUE(group.changedChildren.empty());

    curve->SetContour(FullCircle());
    EXPECT_TRUE(curve->HasState(GSF_MODIFIED));
    // Exactly one report: the two calls with an equal segment added none.
    ASSERT_EQ(group.changedChildren.size(), 1u);
    EXPECT_EQ(group.changedChildren[0], curve);
    EXPECT_TRUE(curve->IsClosed());
}

TEST(GSegmentDeletable, NotInsideAPathButInsideAGroup) {
    TestList path("p", RoleBits(GObjectRole::Path));
    TestList group("g", RoleBits(GObjectRole::Group));
    GObject* inPath = path.InsertOwnedAfter(std::make_unique<GSegment>(OpenArc(), "a"));
    GObject* inGroup = group.InsertOwnedAfter(std::make_unique<GSegment>(OpenArc(), "b"));
    // Both curves are alike, so the role of the parent list alone makes the difference.
    EXPECT_FALSE(inPath->IsDeletable());
    EXPECT_TRUE(inGroup->IsDeletable());
}

// ---- Picking -------------------------------------------------------------------------------

TEST(GSegmentPick, TheSnapSearchWritesTheHandleIntoThePickMark) {
    // The fake container's snap search always hits the start point (handle 1).
    FakeModelContainer container;
    GRoot& root = *container.LiveRoot();
    auto* curve = static_cast<GSegment*>(root.InsertOwnedAfter(std::make_unique<GSegment>(OpenArc(), "c")));
    ASSERT_NE(curve, nullptr);
    PickHit record;
    record.container = &container;
    record.filterMask = 0x1000;
    // Set to a value other than the expected one, so that kPickStart can only have been written by
    // the search.
    curve->SetPickMark(kPickCurve);
    EXPECT_EQ(curve->Pick(GeoGrd(gOrigin, gUnitZ), 1.0, record), curve);
    EXPECT_EQ(curve->PickMark(), kPickStart);

    // Not a candidate (filtered out): no hit, and the pick mark is not touched.
    record.filterMask = 0x400000;
    // The filter is tested before the search runs, so a rejected curve keeps its earlier mark.
    EXPECT_EQ(curve->Pick(GeoGrd(gOrigin, gUnitZ), 1.0, record), nullptr);
    EXPECT_EQ(curve->PickMark(), kPickStart);

    // Without a model container the search finds nothing and clears the mark.
    PickHit alone;
    alone.filterMask = 0x1000;
    // This curve passes the filter, so the search does take place and resets the mark when it
    // finds nothing. A null result therefore does not tell whether the mark is still the old one.
    EXPECT_EQ(curve->Pick(GeoGrd(gOrigin, gUnitZ), 1.0, alone), nullptr);
    EXPECT_EQ(curve->PickMark(), kPickNone);
}

// ---- Boxes and filters ---------------------------------------------------------------------

TEST(GSegmentBox, SampledBoxCoversTheCurveWithinItsMargin) {
    // The samples keep a chord of 2 % of the parameter length, and the box grows by as much, so
    // the box holds the whole curve and reaches at most that margin beyond it. The start point
    // (5, 0) is a sample, so that side lies exactly one margin out.
    GSegment curve(FullCircle(), "c");
    // The parameter of the circle runs along its length, 2 * pi * 5 = 31.416, so the margin is
    // 0.628 and xmax comes to 5.628.
    const double margin = 0.02 * 2 * kPi * 5.0;
    const GBox2 box = curve.GetBox2D();
    EXPECT_FLOAT_EQ(box.xmax, static_cast<float>(5.0 + margin));
    EXPECT_LE(box.xmin, -5.0f);
    EXPECT_LE(box.ymin, -5.0f);
    EXPECT_GE(box.ymax, 5.0f);
    EXPECT_GE(box.xmin, static_cast<float>(-5.0 - margin));
    EXPECT_GE(box.ymin, static_cast<float>(-5.0 - margin));
    EXPECT_LE(box.ymax, static_cast<float>(5.0 + margin));

    // The frame shifts the box by 100, giving an xmax of 105.628. GetBoxIn also leaves its result
    // in CachedBox.
    const GBox2 stored = curve.GetBoxIn(GeoAxesInitAt(GeoVec3(100, 0, 0)));
    EXPECT_FLOAT_EQ(stored.xmax, static_cast<float>(105.0 + margin));
    EXPECT_EQ(curve.CachedBox().xmin, stored.xmin);

    GSegment empty(GeoSeg(), "empty");
    EXPECT_BOX2_EMPTY(empty.GetBox2D());
    // A curve that is switched off reports an empty box, although its segment is unchanged.
    curve.SetOn(false);
    EXPECT_BOX2_EMPTY(curve.GetBoxIn(GeoAxesInitIdentity()));
}

TEST(GSegmentFilter, KindBitsOrClosedCurveBit) {
    GSegment closed(FullCircle(), "closed");
    GSegment open(OpenArc(), "open");
    struct Row {
        uint64_t mask;
        bool closed;
        bool open;
    };
    // The first mask accepts only the closed curve, the next two accept both curves, and the last
    // accepts neither.
    const Row rows[] = {
        {0x200000, true, false}, {0x1000, true, true}, {0x10000, true, true}, {0x20000, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mask);
        EXPECT_EQ(closed.MatchesFilter(row.mask), row.closed);
        EXPECT_EQ(open.MatchesFilter(row.mask), row.open);
    }
}

// ---- Transforms ----------------------------------------------------------------------------

TEST(GSegmentReverse, SwapsTheEndsAndKeepsTheInterval) {
    GSegment curve(OpenArc(), "c");
    // The interval starts at 0, so t1 is also the parameter length.
    const double length = curve.GetContour().t1;
    curve.Reverse();
    EXPECT_VEC_NEAR(curve.StartPoint(), GeoVec3(0, 5, 0), 1e-9);
    EXPECT_VEC_NEAR(curve.EndPoint(), GeoVec3(5, 0, 0), 1e-9);
    EXPECT_EQ(curve.GetContour().t0, 0.0);
    EXPECT_EQ(curve.GetContour().t1, length);
}

TEST(GSegmentReverse, ATrimmedCurveSwapsItsOwnEnds) {
    // Trimmed at both ends, the interval no longer starts at 0; re-basing at t1 alone would
    // turn the curve round a point that is not its end.
    GeoSeg trimmed = OpenArc();
    // The full interval is [0, 7.854], so trimming leaves [1, 5.854]. Reversing must swap the
    // points at these two parameters and keep the length of 4.854.
    trimmed.SetInterval(trimmed.t0 + 1.0, trimmed.t1 - 2.0);
    GSegment curve(trimmed, "c");
    const GeoVec3 start = curve.StartPoint();
    const GeoVec3 end = curve.EndPoint();
    curve.Reverse();
    EXPECT_VEC_NEAR(curve.StartPoint(), end, 1e-9);
    EXPECT_VEC_NEAR(curve.EndPoint(), start, 1e-9);
    EXPECT_NEAR(curve.GetContour().t1 - curve.GetContour().t0, trimmed.t1 - trimmed.t0, 1e-12);
}

TEST(GSegmentTransformSelected, MovesOnlyWhenSomethingIsMarked) {
    GSegment curve(OpenArc(), "c");
    curve.ClearModified();
    curve.TransformSelected(MoveRequest(GeoVec3(1, 2, 0)));
    // The call sets the modified mark even when nothing was picked and the curve stayed where it
    // was.
    EXPECT_TRUE(curve.HasState(GSF_MODIFIED));
    EXPECT_VEC_NEAR(curve.StartPoint(), GeoVec3(5, 0, 0), 1e-12) << "not moved";

    curve.SetPickMark(kPickCurve);
    curve.TransformSelected(MoveRequest(GeoVec3(1, 2, 0)));
    // With a pick mark set, (5,0) moves by (1,2) to (6,2).
    EXPECT_VEC_NEAR(curve.StartPoint(), GeoVec3(6, 2, 0), 1e-12);
}

TEST(GSegmentTransforms, FrozenCurveStaysAndOthersFollowTheKernel) {
    GSegment frozen(OpenArc(), "f");
    // This flag turns the three transforms below into calls without effect.
    frozen.SetFlags(GOF_FIXED, true);
    frozen.Move(GeoVec3(1, 0, 0));
    frozen.Rotate(gAxisLineZ, 1.0);
    frozen.Scale(gOrigin, 2.0);
    EXPECT_VEC_NEAR(frozen.StartPoint(), GeoVec3(5, 0, 0), 1e-12);

    GSegment curve(OpenArc(), "c");
    // Each step works on the result of the one before: the mirror takes the start to (-5,0), the
    // half turn back to (5,0), the scale to (10,0), and the frame lifts it to z = 3.
    curve.Mirror(GeoGrd(gOrigin, gUnitY));
    EXPECT_VEC_NEAR(curve.StartPoint(), GeoVec3(-5, 0, 0), 1e-9);
    curve.Rotate(gAxisLineZ, kPi);
    EXPECT_VEC_NEAR(curve.StartPoint(), GeoVec3(5, 0, 0), 1e-9);
    curve.Scale(gOrigin, 2.0);
    EXPECT_VEC_NEAR(curve.StartPoint(), GeoVec3(10, 0, 0), 1e-9);
    curve.TransformByFrame(GeoAxesInitAt(GeoVec3(0, 0, 3)));
    EXPECT_VEC_NEAR(curve.StartPoint(), GeoVec3(10, 0, 3), 1e-9);
}

// ---- Arc parameters ------------------------------------------------------------------------

TEST(GSegmentCircleParams, CircleEllipseAndOtherCurves) {
    ArcParams params;
    GSegment circle(GeoSegMakeArc(GeoVec3(1, 2, 0), 4.0, 0.5, 2.0), "c");
    // Returns 8 for circles and ellipses alike, and 0 for a curve that is neither.
    ASSERT_EQ(circle.GetCircleParams(params), 8);
    EXPECT_DOUBLE_EQ(params.centreX, 1.0);
    EXPECT_DOUBLE_EQ(params.centreY, 2.0);
    EXPECT_DOUBLE_EQ(params.semiAxisA, 4.0);
    EXPECT_DOUBLE_EQ(params.semiAxisB, 4.0);
    EXPECT_DOUBLE_EQ(params.startAngle, 0.0);
    // The angles count from the start of the arc: made from 0.5 to 2.0, it reports 0 to 1.5.
    EXPECT_NEAR(params.endAngle, 1.5, 1e-12);

    struct Row {
        double phi;
        double rotation;
    };
    // A negative rotation comes back raised by a full turn, -0.5 pi as 1.5 pi; the other rows
    // return unchanged.
    const Row rows[] = {{-0.5 * kPi, 1.5 * kPi}, {0.5 * kPi, 0.5 * kPi}, {0.3, 0.3}, {0.0, 0.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phi);
        GSegment ellipse(GeoSegMakeEllipseXY(3, 4, row.phi, 6, 2), "e");
        ASSERT_EQ(ellipse.GetCircleParams(params), 8);
        EXPECT_NEAR(params.rotation, row.rotation, 1e-9);
        EXPECT_DOUBLE_EQ(params.semiAxisA, 6.0);
        EXPECT_DOUBLE_EQ(params.semiAxisB, 2.0);
        EXPECT_DOUBLE_EQ(params.centreX, 3.0);
    }

    ArcParams untouched;
    // A marker value: for a line the call must return 0 and leave the record as it was.
    untouched.centreX = 42;
    GSegment line(GeoSegMakeLine(gOrigin, gUnitX), "l");
    EXPECT_EQ(line.GetCircleParams(untouched), 0);
    EXPECT_EQ(untouched.centreX, 42);
}

TEST(GSegmentCircleParams, EllipseParamsRebuildTheSameArc) {
    GSegment ellipse(GeoSegMakeEllipseArcXY(3, 4, 0.3, 6, 2, 0.0, 1.0, 5.0), "e");
    ArcParams params;
    ASSERT_EQ(ellipse.GetCircleParams(params), 8);
    // Starts as a line, so its ends can match the ellipse only if SetEllipseParams replaced the
    // segment.
    GSegment rebuilt(GeoSegMakeLine(gOrigin, gUnitX), "r");
    rebuilt.ClearModified();
    rebuilt.SetEllipseParams(params);
    EXPECT_VEC_NEAR(rebuilt.StartPoint(), ellipse.StartPoint(), 1e-9);
    EXPECT_VEC_NEAR(rebuilt.EndPoint(), ellipse.EndPoint(), 1e-9);
    // Unlike SetContour with a different segment, this setter leaves the modified mark unset.
    EXPECT_FALSE(rebuilt.HasState(GSF_MODIFIED));
}

TEST(GSegmentCopy, CloneKeepsSegmentAndPickMarkButNoCache) {
    GSegment curve(OpenArc(), "c");
    curve.SetPickMark(kPickEnd);
    RecordingDevice device;
    // Fills the cache before cloning, so the check below shows that the clone does not take it
    // over.
    curve.DrawCached(device);
    const std::unique_ptr<GObject> copy = curve.Clone();
    const auto* clone = dynamic_cast<const GSegment*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->PickMark(), kPickEnd);
    EXPECT_FALSE(clone->HasRenderCache());
    EXPECT_VEC_NEAR(clone->EndPoint(), curve.EndPoint(), 0.0);
    // Two separate curve objects with equal geometry, so neither object refers to the curve of the
    // other.
    EXPECT_NE(&clone->GetContour().Curve(), &curve.GetContour().Curve()) << "the curve is cloned";
}
