// Splines: control-point limits and masks, drags of the first control point on open and closed
// splines, reversing, type changes, control-point picks and the "SPLINE" record.
#include "model/GSpline.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "model/GObjectRecord.h"
#include "tests/model/CurveEditRequests.h"
#include "tests/model/CurveRecordRoundTrip.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// n points on a gentle wave along x.
std::vector<GeoVec3> Wave(int n) {
    // The same n gives the same points on each call, so tests call Wave again for their expected
    // values. Point 0 is the origin, since sin(0) is 0.
    std::vector<GeoVec3> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(2.0 * i, std::sin(0.7 * i) * 3.0, 0.0);
    return points;
}

// A closed ring of control points (the first repeated at the end).
std::vector<GeoVec3> Ring() {
    return {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {10, 0, 0}};
}

const std::vector<uint8_t> kTypes = {0, 1, 2};

} // namespace

// The constructor cuts a longer list down to 32 points, while a single point is dropped altogether
// and leaves no valid contour. Three points give the mask 0x1F, five low bits and so two more than
// points. Counted that way, 32 points would need 34 bits, so the 32-bit mask is expected to be
// simply full.
TEST(GSplinePoints, FortyPointsKeepTheFirstThirtyTwoAndTheFullMask) {
    GSpline spline(Wave(40), 0, "s");
    EXPECT_EQ(spline.PointCount(), 32);
    EXPECT_VEC_NEAR(spline.GetPoint(31), Wave(40)[31], 0.0);
    EXPECT_EQ(spline.SelectableMask(), 0xFFFFFFFFu);
    GSpline three(Wave(3), 0, "t");
    EXPECT_EQ(three.SelectableMask(), 0x1Fu);
    GSpline one(Wave(1), 0, "o");
    EXPECT_EQ(one.PointCount(), 0);
    EXPECT_FALSE(one.GetContour().IsValid());
}

TEST(GSplinePoints, CountChangesAndIndicesOutsideTheListAreSafe) {
    GSpline spline(Wave(4), 2, "s");
    // Growing from 4 to 6 appends points at the origin. A count of 33 is refused as a whole and
    // leaves 6, unlike the constructor, which cuts down to 32.
    spline.SetPointCount(6);
    EXPECT_EQ(spline.PointCount(), 6);
    EXPECT_VEC_NEAR(spline.GetPoint(5), GeoVec3(0, 0, 0), 0.0);
    spline.SetPointCount(33);
    EXPECT_EQ(spline.PointCount(), 6);
    // Index 6 is one past the last point: the write must not add a point, and reading there gives
    // the undefined point.
    spline.SetPoint(6, GeoVec3(1, 1, 0));
    EXPECT_VEC_NEAR(spline.GetPoint(6), gUndefinedPoint, 0.0);
}

TEST(GSplineDrag, FirstControlPointCarriesTheStartOfAnOpenSpline) {
    for (uint8_t type : kTypes) {
        SCOPED_TRACE(static_cast<int>(type));
        GSpline spline(Wave(5), type, "s");
        spline.SetPickMark(4); // control point 0
        // Wave starts at the origin, so the moved point 0 lands on the move vector itself. The
        // curve's start has to follow it while its end stays on the last control point.
        spline.TransformSelected(MoveRequest(GeoVec3(-1, 2, 0)));
        EXPECT_VEC_NEAR(spline.GetPoint(0), GeoVec3(-1, 2, 0), 1e-12);
        EXPECT_VEC_NEAR(spline.StartPoint(), GeoVec3(-1, 2, 0), 1e-6);
        EXPECT_VEC_NEAR(spline.EndPoint(), Wave(5)[4], 1e-6);
    }
}

TEST(GSplineDrag, FirstControlPointOfAClosedSplineKeepsItClosed) {
    GSpline spline(Ring(), 2, "s");
    ASSERT_TRUE(spline.IsClosed());
    spline.SetPickMark(4);
    // Points 0 and 4 of the ring are both (10, 0, 0). Moving point 0 must carry point 4 along to
    // (12, 0, 0), or the two ends would part and the spline would open.
    spline.TransformSelected(MoveRequest(GeoVec3(2, 0, 0)));
    EXPECT_VEC_NEAR(spline.GetPoint(0), GeoVec3(12, 0, 0), 1e-12);
    EXPECT_VEC_NEAR(spline.GetPoint(4), GeoVec3(12, 0, 0), 1e-12);
    EXPECT_VEC_NEAR(spline.StartPoint(), GeoVec3(12, 0, 0), 1e-6);
    EXPECT_VEC_NEAR(spline.EndPoint(), GeoVec3(12, 0, 0), 1e-6);
}

TEST(GSplineTransform, ReverseSwapsTheEndsAndTheControlPoints) {
    GSpline spline(Wave(5), 2, "s");
    const GeoVec3 start = spline.StartPoint();
    const GeoVec3 end = spline.EndPoint();
    spline.Reverse();
    EXPECT_VEC_NEAR(spline.StartPoint(), end, 1e-9);
    EXPECT_VEC_NEAR(spline.EndPoint(), start, 1e-9);
    EXPECT_VEC_NEAR(spline.GetPoint(0), Wave(5)[4], 0.0);
}

TEST(GSplineTransform, PointsFollowEveryTransform) {
    GSpline spline(Wave(5), 0, "s");
    spline.Rotate(GeoGrd(gOrigin, gUnitZ), 0.5 * 3.141592653589793);
    // A quarter turn about z takes (x, y) to (-y, x), so point 1 with x = 2 ends up with y = 2.
    EXPECT_VEC_NEAR(spline.GetPoint(1), GeoVec3(-Wave(5)[1].y, 2.0, 0), 1e-9);
    // The type 0 curve is expected to run through its control points, so the distance to an inner
    // one shows whether contour and point list were transformed alike.
    EXPECT_LT(spline.GetContour().DistanceTo(spline.GetPoint(2)), 1e-6);
    spline.Scale(gOrigin, 2.0);
    EXPECT_LT(spline.GetContour().DistanceTo(spline.GetPoint(2)), 1e-6);
    spline.Move(GeoVec3(5, 5, 0));
    EXPECT_LT(spline.GetContour().DistanceTo(spline.GetPoint(3)), 1e-6);
}

TEST(GSplineType, ChangingTheTypeKeepsPointsAndEnds) {
    GSpline spline(Wave(6), 0, "s");
    const GeoVec3 start = spline.StartPoint();
    const GeoVec3 end = spline.EndPoint();
    const GeoVec3 middle = spline.GetContour().MidPoint();
    spline.SetType(1);
    EXPECT_EQ(spline.Type(), 1);
    EXPECT_EQ(spline.PointCount(), 6);
    EXPECT_VEC_NEAR(spline.StartPoint(), start, 1e-9);
    EXPECT_VEC_NEAR(spline.EndPoint(), end, 1e-9);
    // Equal ends and an equal count would also hold if just the type number were stored; the
    // shifted middle shows that the curve itself changed.
    EXPECT_GT(GeoVec3Distance(spline.GetContour().MidPoint(), middle), 1e-3);
}

TEST(GSplinePick, ControlPointHitsCarryTheirNumber) {
    const GeoVec3 third = Wave(5)[2];
    for (int language : {0, 1}) {
        UiLanguageScope scope(language);
        GSpline spline(Wave(5), 0, "s");
        PickHit record; // no container: the curve itself offers no snap point
        record.filterMask = 0x10000;
        record.pickOptions = kPickOptionControlPoints;
        // The pick line passes about 0.11 beside the control point, within the reach of 0.5, and
        // the hit point must then be the control point itself. Index 0 has pick mark 4, so index 2
        // has mark 6; the text counts from 0 as well.
        ASSERT_EQ(spline.Pick(GeoGrd(third + GeoVec3(0.1, 0.05, 0), gUnitZ), 0.5, record), &spline);
        EXPECT_EQ(spline.PickMark(), 6);
        EXPECT_EQ(record.infoText, language == 1 ? "2.ctrl" : "2.Punkt");
        EXPECT_VEC_NEAR(record.hitPoint, third, 0.0);
    }
}

TEST(GSplineRecord, ThirtyTwoPointsRoundTripWithTheirEndPoint) {
    // Trimmed at the end, so that the end point is more than the last control point.
    GSpline spline(Wave(32), 2, "s");
    spline.SetFlags(GOF_RIGID, true);
    const GeoVec3 end = spline.GetContour().PointAt(0.8 * spline.GetContour().t1);
    spline.BuildCurve(spline.StartPoint(), end);
    GSpline copy(Wave(3), 0, "c");
    std::string text;
    RecordRoundTrip(spline, copy, GSpline::kRecordKeyword, &text);
    EXPECT_EQ(copy.PointCount(), 32);
    EXPECT_EQ(copy.Type(), 2);
    EXPECT_TRUE(copy.HasFlag(GOF_RIGID));
    EXPECT_VEC_NEAR(copy.EndPoint(), spline.EndPoint(), 1e-8);
    EXPECT_VEC_NEAR(copy.StartPoint(), spline.StartPoint(), 1e-8);
    EXPECT_NE(text.find("     num 32\n      type 2\n     rigid 1\n\txs "), std::string::npos) << text;
}

TEST(GSplineRecord, CountsAboveThirtyTwoOrAboveThePointsReadKeepWhatFits) {
    std::string forty;
    for (const GeoVec3& point : Wave(40))
        forty += "\t x " + std::to_string(point.x) + " y " + std::to_string(point.y) + "\n";
    struct Row {
        const char* name;
        std::string body;
        int version;
        int points;
    };
    // The last column is the number of points left after reading. 4000000000 is beyond a signed
    // 32-bit int and 2000000000 still fits, but neither may size the list: the count falls back to
    // the three points present. Forty points are cut to 32, and a count of -5 gives none.
    const Row rows[] = {
        {"forty points", "num 40 type 2 xs 0 ys 0\n" + forty + "xe 78 ye 0\n", 2, 32},
        {"num above the points read", "num 4000000000 type 2\n\t x 0 y 0\n\t x 5 y 1\n\t x 9 y 0\n", 2, 3},
        {"compact row with a huge count", " 2000000000\t0.0 1 0 0 9 0 0 0 5 1 9 0", 1, 3},
        {"compact row with a negative count", " -5\t0.0 1 0 0 9 0 0 0 5 1 9 0", 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GSpline spline(Wave(3), 0, "s");
        {
            const FileVersionScope version(row.version);
            ReadRecordBody(spline, GSpline::kRecordKeyword, row.body);
        }
        EXPECT_EQ(spline.PointCount(), row.points);
    }
}

TEST(GSplineTransform, ReversingATrimmedSplineSwapsItsTrimmedEnds) {
    // The trimmed segment need not start at parameter 0: the reversal must still run over the
    // same piece of curve.
    GSpline spline(Wave(6), 2, "s");
    const GeoSeg& whole = spline.GetContour();
    // Both ends are taken as values before BuildCurve changes the contour that `whole` may refer
    // to.
    const GeoVec3 from = whole.PointAt(0.3 * whole.t1);
    const GeoVec3 to = whole.PointAt(0.7 * whole.t1);
    spline.BuildCurve(from, to);
    const GeoVec3 middle = spline.GetContour().MidPoint();
    spline.Reverse();
    EXPECT_VEC_NEAR(spline.StartPoint(), to, 1e-6);
    EXPECT_VEC_NEAR(spline.EndPoint(), from, 1e-6);
    EXPECT_VEC_NEAR(spline.GetContour().MidPoint(), middle, 1e-6);
}

TEST(GSplineRegion, ClosedApproximatingSplineGivesACounterClockwiseLoopOfLinesAndArcs) {
    std::vector<GeoVec3> ring = Ring();
    std::reverse(ring.begin(), ring.end()); // clockwise
    GSpline spline(ring, 1, "s");
    ASSERT_TRUE(spline.IsClosed());
    const GeoBer region = spline.GetRegion();
    ASSERT_EQ(region.Count(), 1u);
    // The control points run clockwise, yet the loop must turn counterclockwise about z, so the
    // region cannot simply follow the direction of the spline.
    EXPECT_GT(region.SegmentAt(0).Orientation(gUnitZ), 0);
    for (const GeoSeg& piece : region.SegmentAt(0).Explode())
        EXPECT_TRUE(piece.CurveType() == CURVE_STRAIGHT || piece.CurveType() == CURVE_CIRCLE);
}

namespace {

// A container that records the guide points it is given.
class GuideRecorder : public FakeModelContainer {
public:
    // The label is a view that may not outlive the call, so it is copied into a string.
    void AddGuidePoint(const GeoVec3& point, std::string_view label) override {
        points.push_back(point);
        labels.emplace_back(label);
    }
    std::vector<GeoVec3> points;
    std::vector<std::string> labels;
};

} // namespace

TEST(GSplineGuides, DraggingOneEndOffersTheOtherEndForClosing) {
    UiLanguageScope english(1);
    GSpline spline(Wave(4), 0, "s");
    GuideRecorder container;
    GEditGuideContext context;
    context.container = &container;
    context.object = &spline;
    // The input point sits on the start of the spline, so the guide expected is the far end,
    // control point 3.
    context.inputPoint = Wave(4)[0];
    spline.BuildGuides(context);
    ASSERT_EQ(container.points.size(), 1u);
    EXPECT_VEC_NEAR(container.points[0], Wave(4)[3], 0.0);
    EXPECT_EQ(container.labels[0], ".end");
    EXPECT_EQ(container.guideRequests.size(), 1u);

    // The recorder still holds the point of the first call, so a count that stays at 1 means that
    // an input far from both ends added none.
    context.inputPoint = GeoVec3(100, 100, 0);
    spline.BuildGuides(context);
    EXPECT_EQ(container.points.size(), 1u);
}
