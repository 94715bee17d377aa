// Ellipse objects: handle markers of arcs and full ellipses, window bits, the region of a
// clockwise ellipse and the "ELLIPSE" record.
#include "model/GEllipse.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoEll.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCurveFactory.h"
#include "model/GObjectRecord.h"
#include "tests/model/CurveEditRequests.h"
#include "tests/model/CurveRecordRoundTrip.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Checks an ellipse object from the outside: the handles it draws, the bits a selection window
// sets, the loop it gives as a region and what survives a record. Two builders supply a full turn
// and a part of the same ellipse, so expected points can be read off centre (1, 2) and semi-axes 4
// and 2. Marker tests draw into a recording device and search the points it took down; record
// tests write one object and read it into another.
constexpr double kPi = std::numbers::pi;

// The ellipse about (1, 2) with semi-axes 4 and 2, the first axis along +X.
GeoSeg FullEllipse() {
    return GeoSegMakeEllipseXY(1.0, 2.0, 0.0, 4.0, 2.0);
}

// The part of that ellipse from angle 0 to a bit beyond pi / 2: it reaches the vertex (1, 4)
// but no other.
GeoSeg EllipseArc() {
    // The curve parameter is the angle times this mean, (4 + 2) / 2 = 3. An end of 0.6 * pi * 3 =
    // 5.65 thus stands for 108 degrees: past (1, 4) at 90 and short of (-3, 2) at 180.
    const double m = 3.0; // the mean semi-axis, the parameter scale
    return GeoSegMakeEllipseArcXY(1.0, 2.0, 0.0, 4.0, 2.0, 0.0, 0.0, 0.6 * kPi * m);
}

// Draws the handles into a recorder and keeps the point marks alone, repeats included, so that a
// caller can count them as well as look for one.
std::vector<GeoVec3> Markers(GEllipse& ellipse) {
    RecordingDevice device;
    ellipse.DrawPoints(device);
    std::vector<GeoVec3> points;
    for (const DeviceCall* call : device.Of(CallKind::PointMark))
        points.push_back(call->point);
    return points;
}

bool Contains(const std::vector<GeoVec3>& points, const GeoVec3& wanted) {
    for (const GeoVec3& point : points)
        if (GeoVec3Equal(point, wanted))
            return true;
    return false;
}

} // namespace

TEST(GEllipseMarkers, ArcShowsItsEndsCentreAndOnlyTheVerticesItReaches) {
    GEllipse arc(EllipseArc(), "e");
    const std::vector<GeoVec3> markers = Markers(arc);
    EXPECT_TRUE(Contains(markers, arc.StartPoint()));
    EXPECT_TRUE(Contains(markers, arc.EndPoint()));
    EXPECT_TRUE(Contains(markers, GeoVec3(1, 2, 0)));
    EXPECT_TRUE(Contains(markers, GeoVec3(5, 2, 0))); // the start is a vertex
    EXPECT_TRUE(Contains(markers, GeoVec3(1, 4, 0)));
    EXPECT_FALSE(Contains(markers, GeoVec3(-3, 2, 0)));
    EXPECT_FALSE(Contains(markers, GeoVec3(1, 0, 0)));
}

TEST(GEllipseMarkers, FullEllipseShowsTheCentreAndAllFourVertices) {
    GEllipse ellipse(FullEllipse(), "e");
    const std::vector<GeoVec3> markers = Markers(ellipse);
    // Start and end of the full turn both lie on the vertex (5, 2). Five marks, together with the
    // five distinct points below, mean that none is drawn twice.
    EXPECT_EQ(markers.size(), 5u);
    for (const GeoVec3& vertex :
         {GeoVec3(1, 2, 0), GeoVec3(5, 2, 0), GeoVec3(1, 4, 0), GeoVec3(-3, 2, 0), GeoVec3(1, 0, 0)})
        EXPECT_TRUE(Contains(markers, vertex)) << vertex.x << ", " << vertex.y;
}

TEST(GEllipseWindow, BothEndsOfAnArcMarkBothBits) {
    GEllipse arc(EllipseArc(), "e");
    arc.GetBoxIn(GeoAxesInitIdentity());
    const GeoVec3 end = arc.EndPoint();
    // The window reaches from just left of the end to x = 5.1 and from y = 1.9 to just above the
    // end, so it holds both the start (5, 2) and the end. Bits 0 and 1 together give 3.
    SelectionBox window = SelectionWindow(end.x - 0.1, 5.1, 1.9, end.y + 0.1);
    arc.SelectInRect(window);
    EXPECT_EQ(arc.SelectionMark(), 3u);
    EXPECT_EQ(arc.SelectableMask(), 3u);
}

TEST(GEllipseRegion, ClockwiseEllipseGivesACounterClockwiseLoopOfLinesAndArcs) {
    GeoSeg clockwise = FullEllipse();
    clockwise.Reverse();
    ASSERT_LT(clockwise.Orientation(gUnitZ), 0);
    GEllipse ellipse(clockwise, "e");
    const GeoBer region = ellipse.GetRegion();
    ASSERT_EQ(region.Count(), 1u);
    const GeoSeg& loop = region.SegmentAt(0);
    EXPECT_GT(loop.Orientation(gUnitZ), 0);
    EXPECT_TRUE(loop.IsClosed());
    for (const GeoSeg& piece : loop.Explode())
        EXPECT_TRUE(piece.CurveType() == CURVE_STRAIGHT || piece.CurveType() == CURVE_CIRCLE);
    // Lines and arcs only approximate the ellipse, so the area may be off by 1 percent of 8 * pi,
    // about 0.25.
    EXPECT_NEAR(region.AreaProperties().area, kPi * 4.0 * 2.0, 0.01 * kPi * 4.0 * 2.0);
}

TEST(GEllipseRegion, EveryFittedPieceIsKeptBeyondAThousand) {
    // A fine tolerance on a long, flat ellipse needs more than 1024 lines and arcs; a cut chain
    // would no longer close.
    const double saved = gArcFitTolerance;
    gArcFitTolerance = 1e-6;
    GEllipse ellipse(GeoSegMakeEllipseXY(0, 0, 0, 2000.0, 5.0), "e");
    const GeoBer region = ellipse.GetRegion();
    // The tolerance is global and goes back as soon as the region is built: a failing ASSERT below
    // returns at once and would leave 1e-6 in force for later tests.
    gArcFitTolerance = saved;
    ASSERT_EQ(region.Count(), 1u);
    EXPECT_GT(region.SegmentAt(0).Explode().size(), 1024u);
    EXPECT_TRUE(region.SegmentAt(0).IsClosed());
    EXPECT_NEAR(region.AreaProperties().area, kPi * 2000.0 * 5.0, 0.01 * kPi * 2000.0 * 5.0);
}

TEST(GEllipseRecord, RoundTripsKeepTheCurve) {
    GeoSeg clockwise = EllipseArc();
    clockwise.Reverse();
    GeoSeg turned = GeoSegMakeEllipseArcXY(-3.0, 1.0, 0.7, 5.0, 1.5, 0.0, 2.0, 9.0);
    GeoSeg offset = GeoSegMakeEllipseArcXY(0.0, 0.0, 0.3, 4.0, 2.0, 0.5, 0.0, 30.0);
    struct Row {
        const char* name;
        GeoSeg segment;
        int version;
    };
    const Row rows[] = {
        {"full ellipse", FullEllipse(), 2}, {"counter-clockwise arc", EllipseArc(), 2},
        {"clockwise arc", clockwise, 2},    {"turned arc", turned, 2},
        {"offset curve", offset, 2},        {"offset curve, compact row", offset, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GEllipse original(row.segment, "e");
        // The target starts as a different curve, semi-axes 1 about the origin, so a value the
        // reader fails to set shows up below.
        GEllipse copy(GeoSegMakeEllipseXY(0, 0, 0, 1, 1), "c");
        RecordRoundTrip(original, copy, GEllipse::kRecordKeyword, nullptr, row.version);
        EXPECT_VEC_NEAR(copy.StartPoint(), original.StartPoint(), 1e-8);
        EXPECT_VEC_NEAR(copy.EndPoint(), original.EndPoint(), 1e-8);
        // Start and end coincide on a closed curve, and two different arcs can share their ends;
        // the midpoint tells such curves apart.
        EXPECT_VEC_NEAR(copy.GetContour().MidPoint(), original.GetContour().MidPoint(), 1e-8);
        EXPECT_EQ(copy.IsClosed(), original.IsClosed());
    }
}

TEST(GEllipseRecord, LabelledBodyIsWrittenAsTheFormatGives) {
    GEllipse ellipse(FullEllipse(), "e");
    GEllipse copy(FullEllipse(), "c");
    std::string text;
    RecordRoundTrip(ellipse, copy, GEllipse::kRecordKeyword, &text);
    EXPECT_NE(text.find("# \tcx     1.0000000000 cy     2.0000000000 angle     0.0000000000\n"
                        "\ta      4.0000000000 b      2.0000000000\n\tt1 "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" dir   1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\td "), std::string::npos) << "a plain ellipse has no offset line";
}
