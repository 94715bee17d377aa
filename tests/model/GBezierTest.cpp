// Bezier curve objects: control points, handle drags of trimmed and quadratic curves,
// control-point picks, window bits and the "BEZIER" record.
#include "model/GBezier.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GObjectRecord.h"
#include "tests/model/CurveEditRequests.h"
#include "tests/model/CurveRecordRoundTrip.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"

namespace {

const GeoVec3 kP0(0, 0, 0), kP1(2, 6, 0), kP2(8, 6, 0), kP3(10, 0, 0);

// The cubic through the four points, trimmed at both ends to the points near a tenth and nine
// tenths of its length.
GBezier TrimmedCurve() {
    GeoSeg segment = GeoSegMakeCubicBezier(kP0, kP1, kP2, kP3);
    const GeoVec3 from = segment.PointAt(0.1 * segment.t1);
    const GeoVec3 to = segment.PointAt(0.9 * segment.t1);
    segment.SetEndPoints(from, to);
    return GBezier(segment, "b");
}

} // namespace

TEST(GBezierControlPoints, CubicAndQuadraticCurves) {
    GBezier cubic(kP0, kP1, kP2, kP3, "c");
    EXPECT_EQ(cubic.ControlPointCount(), 4);
    EXPECT_VEC_NEAR(cubic.SecondControlPoint(), kP2, 0.0);
    GBezier quadratic(GeoSegMakeQuadBezier(kP0, GeoVec3(5, 8, 0), kP3), "q");
    EXPECT_EQ(quadratic.ControlPointCount(), 3);
    EXPECT_VEC_NEAR(quadratic.SecondControlPoint(), gUndefinedPoint, 0.0);
    const std::array<GeoVec3, 4> points = quadratic.ControlPoints();
    EXPECT_VEC_NEAR(points[1], GeoVec3(5, 8, 0), 0.0);
    EXPECT_VEC_NEAR(points[2], GeoVec3(5, 8, 0), 0.0);
}

TEST(GBezierDrag, InnerControlPointOfATrimmedCurveKeepsBothTrimPoints) {
    GBezier curve = TrimmedCurve();
    const GeoVec3 start = curve.StartPoint();
    const GeoVec3 end = curve.EndPoint();
    curve.SetPickMark(5); // P1
    curve.TransformSelected(MoveRequest(GeoVec3(-1, 1, 0)));
    EXPECT_VEC_NEAR(curve.FirstControlPoint(), GeoVec3(1, 7, 0), 1e-12);
    // The new curve no longer passes through the old trim points; it is trimmed again at their
    // feet on it, not left whole.
    const GeoSeg whole = GeoSegMakeCubicBezier(kP0, GeoVec3(1, 7, 0), kP2, kP3);
    EXPECT_VEC_NEAR(curve.StartPoint(), whole.NearestPoint(start), 1e-6);
    EXPECT_VEC_NEAR(curve.EndPoint(), whole.NearestPoint(end), 1e-6);
    EXPECT_GT(GeoVec3Distance(curve.StartPoint(), kP0), 0.1);
    EXPECT_GT(GeoVec3Distance(curve.EndPoint(), kP3), 0.1);
}

TEST(GBezierDrag, ControlPointOfAQuadraticGivesACubic) {
    GBezier quadratic(GeoSegMakeQuadBezier(kP0, GeoVec3(5, 8, 0), kP3), "q");
    quadratic.SetPickMark(6); // P2, the same control point a second time
    quadratic.TransformSelected(MoveRequest(GeoVec3(1, 0, 0)));
    EXPECT_EQ(quadratic.GetContour().CurveType(), CURVE_BEZIER3);
    EXPECT_VEC_NEAR(quadratic.FirstControlPoint(), GeoVec3(5, 8, 0), 1e-12);
    EXPECT_VEC_NEAR(quadratic.SecondControlPoint(), GeoVec3(6, 8, 0), 1e-12);
}

TEST(GBezierDrag, AllHandlesOrTheCurveMoveTheWholeCurve) {
    GBezier curve = TrimmedCurve();
    const GeoVec3 start = curve.StartPoint();
    curve.SetPickMark(kPickCurve);
    curve.TransformSelected(MoveRequest(GeoVec3(0, 3, 0)));
    EXPECT_VEC_NEAR(curve.StartPoint(), start + GeoVec3(0, 3, 0), 1e-9);
    EXPECT_VEC_NEAR(curve.LastPoint(), kP3 + GeoVec3(0, 3, 0), 1e-9);
}

TEST(GBezierPick, ControlPointOptionHitsP1FarFromTheCurve) {
    UiLanguageScope english(1);
    GBezier curve(kP0, kP1, kP2, kP3, "b");
    PickHit record; // no container: the curve itself offers no snap point
    record.filterMask = 0x8000;
    const GeoGrd atP1(GeoVec3(2.2, 6.1, 0), gUnitZ);
    EXPECT_EQ(curve.Pick(atP1, 0.5, record), nullptr) << "without the option only the curve counts";
    record.pickOptions = kPickOptionControlPoints;
    ASSERT_EQ(curve.Pick(atP1, 0.5, record), &curve);
    EXPECT_EQ(curve.PickMark(), 5);
    EXPECT_VEC_NEAR(record.hitPoint, kP1, 0.0);
    EXPECT_EQ(record.infoText, "b.align");
}

TEST(GBezierWindow, BothEndsMarkAllSixBitsEvenWithP1Outside) {
    GBezier curve(kP0, kP1, kP2, kP3, "b");
    SelectionBox both = SelectionWindow(-1, 11, -1, 1);
    curve.SelectInRect(both);
    EXPECT_EQ(curve.SelectionMark(), 0x3Fu);
    GBezier other(kP0, kP1, kP2, kP3, "b");
    SelectionBox inner = SelectionWindow(1, 9, 5, 7);
    other.SelectInRect(inner);
    EXPECT_EQ(other.SelectionMark(), 8u | 16u);
}

// A control point on its neighbour (a smooth SVG "S" gives the first one on the start) still
// leaves a curve that bends towards the other control point. It used to read back as the line
// from start to end, which then wrote zeros for its control points.
TEST(GBezierRecord, FirstControlPointOnTheStartReadsBackAsThatCubic) {
    GBezier curve(kP0, kP1, kP2, kP3, "b");
    ReadRecordBody(curve, GBezier::kRecordKeyword, "\txs 0 ys 0\n\tx1 0 y1 0\n\tx2 8 y2 6\n\txe 10 ye 0\n");
    EXPECT_FALSE(curve.GetContour().IsLine());
    const std::array<GeoVec3, 4> expected{GeoVec3{0, 0, 0}, GeoVec3{0, 0, 0}, GeoVec3{8, 6, 0},
                                          GeoVec3{10, 0, 0}};
    const std::array<GeoVec3, 4> read = curve.ControlPoints();
    for (int i = 0; i < 4; ++i)
        EXPECT_VEC_NEAR(read[i], expected[i], 1e-12);
    EXPECT_VEC_NEAR(curve.StartPoint(), expected[0], 1e-12);
    EXPECT_VEC_NEAR(curve.EndPoint(), expected[3], 1e-12);
    // The middle of the cubic, (P0 + 3 P1 + 3 P2 + P3) / 8, lies off the chord.
    EXPECT_LT(curve.GetContour().DistanceTo(GeoVec3{4.25, 2.25, 0}), 1e-6);
}

// A Bezier object that holds a curve of another kind has no control points: it is written as the
// path of that curve, never as a Bezier curve of zero control points.
TEST(GBezierRecord, CurveOfAnotherKindIsWrittenAsItsPath) {
    GBezier curve(GeoSegMakeLine(kP0, kP3), "b");
    TestTextStream stream;
    curve.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    const std::string text = stream.Contents();
    EXPECT_EQ(text.rfind("#PATH", 0), 0u) << text;
    EXPECT_NE(text.find("x2    10.0000000000"), std::string::npos) << text;
}

TEST(GBezierRecord, TrimmedCurveWritesItsTrimPointsAroundTheControlPointsAndReadsBackTrimmed) {
    GBezier curve = TrimmedCurve();
    GBezier copy(kP0, kP0 + gUnitX, kP3 - gUnitX, kP3, "c");
    std::string text;
    RecordRoundTrip(curve, copy, GBezier::kRecordKeyword, &text);
    const size_t trimStart = text.find("\txst ");
    const size_t controls = text.find("\txs ");
    const size_t trimEnd = text.find("\txet ");
    ASSERT_NE(trimStart, std::string::npos) << text;
    ASSERT_NE(trimEnd, std::string::npos) << text;
    EXPECT_LT(trimStart, controls);
    EXPECT_LT(controls, trimEnd);
    EXPECT_VEC_NEAR(copy.StartPoint(), curve.StartPoint(), 1e-8);
    EXPECT_VEC_NEAR(copy.EndPoint(), curve.EndPoint(), 1e-8);
    EXPECT_VEC_NEAR(copy.FirstControlPoint(), kP1, 1e-9);
}

TEST(GBezierRecord, UntrimmedCurveWritesNoTrimLines) {
    GBezier curve(kP0, kP1, kP2, kP3, "b");
    GBezier copy(kP0, kP0 + gUnitX, kP3 - gUnitX, kP3, "c");
    std::string text;
    RecordRoundTrip(curve, copy, GBezier::kRecordKeyword, &text);
    EXPECT_EQ(text.find("xst"), std::string::npos);
    EXPECT_EQ(text.find("xet"), std::string::npos);
    EXPECT_NE(
        text.find("\txs     0.0000000000  ys     0.0000000000\n\tx1     2.0000000000  y1     6.0000000000\n"),
        std::string::npos)
        << text;
}

TEST(GBezierRecord, QuadraticCurveReadsBackWithTheSameShape) {
    // Writing its single control point twice would make a fuller cubic: the midpoint of the
    // quadratic (0,0) (5,8) (10,0) is (5,4), that of the cubic with (5,8) twice is (5,6).
    GBezier quadratic(GeoSegMakeQuadBezier(kP0, GeoVec3(5, 8, 0), kP3), "q");
    GBezier copy(kP0, kP0 + gUnitX, kP3 - gUnitX, kP3, "c");
    RecordRoundTrip(quadratic, copy, GBezier::kRecordKeyword);
    EXPECT_LT(copy.GetContour().DistanceTo(GeoVec3(5, 4, 0)), 1e-6);
    EXPECT_VEC_NEAR(copy.StartPoint(), kP0, 1e-9);
    EXPECT_VEC_NEAR(copy.EndPoint(), kP3, 1e-9);
}
