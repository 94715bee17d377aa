// Tests of contour tracing on small drawings of lines and circles: a lone circle, a rectangle
// of overlapping lines, a square cut by its diagonal, a circle cut by a line, an open U, and a
// click that hits nothing.
#include "model/GContourTrace.h"

#include <cmath>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegCompound.h"
#include "tests/model/GroupTestShapes.h"
#include "tests/model/ModelTestObjects.h"

namespace {

// A drawing plane holding the shapes.
struct Drawing {
    TestList plane{"plane", RoleBits(GObjectRole::Plane)};

    GContourTrace TraceAt(const GeoVec3& click, double radius = 20.0) {
        // Runs before each trace, once the shapes are in the plane; the returned box itself is not
        // used.
        plane.GetBoxIn(GeoAxes{});
        return GListTraceContourAt(plane, click, radius);
    }
};

// Checks that the pieces form one closed loop, counter-clockwise with the click inside, and
// returns its area.
double CheckClosedAround(const GContourTrace& trace, const GeoVec3& click) {
    EXPECT_TRUE(trace.closed);
    // Starting at 1 keeps i - 1 in range and makes an empty trace skip the loop; the joint from
    // the last piece back to the first is checked separately below.
    for (size_t i = 1; i < trace.pieces.size(); ++i)
        EXPECT_TRUE(GeoVec3Equal(trace.pieces[i - 1].EndPoint(), trace.pieces[i].StartPoint()))
            << "piece " << i;
    // A failed EXPECT does not leave the function, so this return keeps back() and front() off an
    // empty vector. The area 0 then fails the caller's area check as well.
    if (trace.pieces.empty())
        return 0.0;
    EXPECT_TRUE(GeoVec3Equal(trace.pieces.back().EndPoint(), trace.pieces.front().StartPoint()));
    const GeoSeg loop = GeoSegMakeCompound(trace.pieces);
    EXPECT_EQ(loop.Orientation(gUnitZ), 1) << "counter-clockwise around the click";
    const GeoBer region(loop);
    EXPECT_EQ(region.PointSide(click), 1) << "the click lies inside";
    return region.AreaProperties().area;
}

TEST(GContourTrace, ClickInsideALoneCircleGivesTheCircle) {
    Drawing drawing;
    AddCircle(drawing.plane, {0, 0, 0}, 5.0);
    const GContourTrace trace = drawing.TraceAt({1, 1, 0});
    // ASSERT rather than EXPECT, since the next lines index pieces[0].
    ASSERT_EQ(trace.pieces.size(), 1u);
    EXPECT_TRUE(trace.pieces[0].IsClosed());
    EXPECT_NEAR(trace.pieces[0].Length(), 2.0 * M_PI * 5.0, 1e-6);
    CheckClosedAround(trace, {1, 1, 0});
}

TEST(GContourTrace, RectangleOfOverlappingLinesGivesItsFourTrimmedSides) {
    Drawing drawing;
    AddLine(drawing.plane, {-1, 0, 0}, {11, 0, 0});
    AddLine(drawing.plane, {10, -1, 0}, {10, 6, 0}); // reaching past the corners by 1
    AddLine(drawing.plane, {11, 6, 0}, {-1, 6, 0});
    AddLine(drawing.plane, {0, 7, 0}, {0, -1, 0});
    const GContourTrace trace = drawing.TraceAt({5, 3, 0});
    ASSERT_EQ(trace.pieces.size(), 4u);
    double perimeter = 0.0;
    for (const GeoSeg& piece : trace.pieces)
        perimeter += piece.Length();
    // The trimmed sides add up to 10 + 6 + 10 + 6 = 32; the lines as drawn, with their overhang,
    // would give 12 + 7 + 12 + 8 = 39.
    EXPECT_NEAR(perimeter, 32.0, 1e-6) << "the pieces end at the corners";
    EXPECT_NEAR(CheckClosedAround(trace, {5, 3, 0}), 60.0, 1e-6);
}

TEST(GContourTrace, DiagonalSplitsTheSquareIntoTheTriangleAroundTheClick) {
    // One click lies below the diagonal and one above it, so both triangles are traced, each with
    // half of the square's area of 100.
    for (const GeoVec3& click : {GeoVec3{7, 2, 0}, GeoVec3{2, 7, 0}}) {
        SCOPED_TRACE(click.x);
        Drawing drawing;
        AddLine(drawing.plane, {0, 0, 0}, {10, 0, 0});
        AddLine(drawing.plane, {10, 0, 0}, {10, 10, 0});
        AddLine(drawing.plane, {10, 10, 0}, {0, 10, 0});
        AddLine(drawing.plane, {0, 10, 0}, {0, 0, 0});
        // The diagonal overshoots the square and crosses it exactly at two corners, where two
        // sides end at the same point.
        AddLine(drawing.plane, {-2, -2, 0}, {12, 12, 0});
        const GContourTrace trace = drawing.TraceAt(click);
        ASSERT_EQ(trace.pieces.size(), 3u);
        EXPECT_NEAR(CheckClosedAround(trace, click), 50.0, 1e-6) << "the triangle, not the square";
    }
}

TEST(GContourTrace, LineThroughACircleGivesAnArcAndAChord) {
    Drawing drawing;
    AddCircle(drawing.plane, {0, 0, 0}, 5.0);
    AddLine(drawing.plane, {-10, 3, 0}, {10, 3, 0});
    const GeoVec3 click{0, -1, 0};
    const GContourTrace trace = drawing.TraceAt(click);
    ASSERT_EQ(trace.pieces.size(), 2u);
    int arcs = 0;
    for (const GeoSeg& piece : trace.pieces)
        arcs += piece.IsCircle() ? 1 : 0;
    // One arc among two pieces leaves the other as the straight chord.
    EXPECT_EQ(arcs, 1);
    // The larger segment of the disc below the chord at height 3: r^2 (pi - acos(3/5)) + 3 * 4.
    const double expected = 25.0 * (M_PI - std::acos(0.6)) + 12.0;
    EXPECT_NEAR(CheckClosedAround(trace, click), expected, 0.5) << "areas are measured on flattened loops";
}

TEST(GContourTrace, OpenUGivesItsThreeLinesInChainOrder) {
    Drawing drawing;
    // The lines go in as right, left, bottom, and both the right and the bottom one end at (10,
    // 0). The trace must therefore reorder them and turn at least one round for ends to meet
    // starts.
    AddLine(drawing.plane, {10, 10, 0}, {10, 0, 0});
    AddLine(drawing.plane, {0, 10, 0}, {0, 0, 0});
    AddLine(drawing.plane, {0, 0, 0}, {10, 0, 0});
    const GContourTrace trace = drawing.TraceAt({5, 1, 0});
    EXPECT_FALSE(trace.closed);
    ASSERT_EQ(trace.pieces.size(), 3u);
    for (size_t i = 1; i < trace.pieces.size(); ++i)
        EXPECT_TRUE(GeoVec3Equal(trace.pieces[i - 1].EndPoint(), trace.pieces[i].StartPoint()));
    // The free ends (0, 10) and (10, 10) stay apart, which is what keeps the contour open.
    EXPECT_FALSE(GeoVec3Equal(trace.pieces.back().EndPoint(), trace.pieces.front().StartPoint()));
}

TEST(GContourTrace, NothingWithinTheRadiusGivesNoContour) {
    Drawing drawing;
    AddCircle(drawing.plane, {0, 0, 0}, 5.0);
    // The click is 15 away from the circle, beyond the radius of 2 but within TraceAt's default of
    // 20.
    EXPECT_TRUE(drawing.TraceAt({20, 0, 0}, 2.0).pieces.empty());
    TestLeaf notACurve;
    EXPECT_TRUE(GListTraceContourFrom(drawing.plane, &notACurve, {0, 0, 0}).pieces.empty());
}

TEST(GContourTrace, HiddenObjectsAndObjectsInsidePathsNeverCross) {
    Drawing drawing;
    AddCircle(drawing.plane, {0, 0, 0}, 5.0);
    // Were this line seen, it would cut the circle into an arc and a chord, as in the test with
    // two pieces above.
    AddLine(drawing.plane, {-10, 3, 0}, {10, 3, 0})->SetOn(false);
    // The plane takes ownership of the path and hands back a plain pointer, through which the path
    // gets its line after insertion.
    auto* path = static_cast<TestList*>(
        drawing.plane.InsertOwnedAfter(std::make_unique<TestList>("path", RoleBits(GObjectRole::Path))));
    AddLine(*path, {-10, -3, 0}, {10, -3, 0});
    const GContourTrace trace = drawing.TraceAt({0, 1, 0});
    // One closed piece means that neither the hidden line at y = 3 nor the path's line at y = -3
    // has cut the circle.
    ASSERT_EQ(trace.pieces.size(), 1u);
    EXPECT_TRUE(trace.pieces[0].IsClosed());
}

} // namespace
