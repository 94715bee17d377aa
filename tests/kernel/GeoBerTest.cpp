// Tests of the region: construction and copying, point classification, distances and nearest
// elements, corner points, transforms, the box helpers, and the offset of a segment into a
// region.
#include "kernel/GeoBer.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The tests count on a counter-clockwise loop that starts at (x0, y0): inside points then give
// PointSide 1, positive offsets go inward, and ContainsStartPoints judges the loop by that first
// corner.
GeoSeg Square(double x0, double y0, double x1, double y1) {
    return GeoSegMakeRectangle({x0, y0, 0.0}, {x1, y1, 0.0});
}

// Sets gChordTolerance for the scope, so that flattened areas come close to the exact ones.
class ChordToleranceScope {
public:
    // The initialiser list runs before the body, so saved_ holds the old tolerance by the time the
    // global is overwritten.
    explicit ChordToleranceScope(double tolerance) : saved_(gChordTolerance) { gChordTolerance = tolerance; }
    // Runs on every exit from the scope, also when a failed ASSERT returns early, so later tests
    // see the old tolerance again.
    ~ChordToleranceScope() { gChordTolerance = saved_; }

private:
    double saved_;
};

// Every one of 17 points spread over a lies on b within tol.
bool LoopsCoincide(const GeoSeg& a, const GeoSeg& b, double tol) {
    // k includes 16, so both ends of the parameter range are sampled. Only points of a are
    // measured against b, and direction is not compared; callers that care about direction check
    // PointSide or Orientation as well.
    for (int k = 0; k <= 16; ++k) {
        // Equal steps in parameter: a range from 0 to 40, for instance, is sampled at 0, 2.5, 5
        // and so on up to 40.
        const double s = a.t0 + (a.t1 - a.t0) * k / 16.0;
        if (b.DistanceTo(a.PointAt(s)) > tol)
            return false;
    }
    return true;
}

} // namespace

// ---- Construction and copying ----------------------------------------------------------------

TEST(GeoBerConstruct, ConstructorsSetCountAndNormal) {
    const GeoVec3 tilted(0.0, 1.0, 0.0);
    struct Row {
        const char* name;
        GeoBer region;
        unsigned count;
        GeoVec3 normal;
    };
    const Row rows[] = {
        {"default", GeoBer(), 0u, gUnitZ},
        {"normal", GeoBer(tilted), 0u, tilted},
        {"empty slots", GeoBer(3u), 3u, gUnitZ},
        {"one segment", GeoBer(Square(0, 0, 1, 1)), 1u, gUnitZ},
        {"segment and normal", GeoBer(Square(0, 0, 1, 1), tilted), 1u, tilted},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Count gives the number of slots, not of usable loops: three empty slots count as 3.
        EXPECT_EQ(row.region.Count(), row.count);
        EXPECT_EQ(row.region.normal, row.normal);
    }
    // segments is a data member, so binding the loop's range to it keeps the temporary region
    // alive until the loop ends. A function returning a reference into the temporary would not
    // have that effect before C++23.
    for (const GeoSeg& slot : GeoBer(3u).segments)
        EXPECT_FALSE(slot.IsValid());
}

TEST(GeoBerConstruct, SlotsOfTemporaryLinesStayEmpty) {
    // A loop holding a temporary construction line (type 16), alone or inside a compound, is
    // not taken; its slot stays and holds the empty segment.
    const GeoSeg temporary(0.0, 5.0, std::make_unique<GeoTmp>(gOrigin, gUnitX));
    const GeoSeg line = GeoSegMakeLineXY(5, 0, 5, 5);
    // The chain is connected and one of its two members is an ordinary line, so it can be refused
    // only by looking at the members and not just at the outer curve type.
    const GeoSeg chain = GeoSegMakeCompound(std::vector<GeoSeg>{temporary, line});
    const std::vector<GeoSeg> loops = {Square(0, 0, 1, 1), temporary, chain};
    const GeoBer region(loops, gUnitZ, false);
    // Asserted rather than expected, because the lines below index slots 0 to 2. The refused loops
    // keep their places, so indices in the region still match those in the input vector.
    ASSERT_EQ(region.Count(), 3u);
    EXPECT_TRUE(region.segments[0].IsValid());
    EXPECT_FALSE(region.segments[1].IsValid());
    EXPECT_FALSE(region.segments[2].IsValid());
    EXPECT_FALSE(GeoBer::AcceptsSegment(chain));
    EXPECT_TRUE(GeoBer::AcceptsSegment(line));
}

TEST(GeoBerConstruct, CopiesAreDeepAndSelfAssignmentKeepsTheRegion) {
    GeoBer original(Square(0, 0, 10, 10), gUnitZ);
    GeoBer copy = original;
    // If the copy shared its curve with the original, this move would carry both squares to x from
    // 100 to 110, and (5, 5) would then lie outside the original.
    copy.Translate({100.0, 0.0, 0.0});
    EXPECT_EQ(original.PointSide({5.0, 5.0, 0.0}), 1) << "moving the copy left the original";

    GeoBer& alias = original;
    // Both names stand for one object. An assignment that dropped its own loops before reading the
    // right-hand side would have nothing left to copy.
    original = alias;
    ASSERT_EQ(original.Count(), 1u);
    EXPECT_EQ(original.PointSide({5.0, 5.0, 0.0}), 1);

    // A slot whose curve was taken away is copied as an empty curve, never as a null one.
    original.segments[0].curve.reset();
    const GeoBer fromBroken = original;
    ASSERT_NE(fromBroken.segments[0].curve, nullptr);
    EXPECT_EQ(fromBroken.segments[0].CurveType(), CURVE_VOID);
}

TEST(GeoBerConstruct, SegmentAtOutOfRangeGivesAFreshEmptySegment) {
    GeoBer region(Square(0, 0, 1, 1));
    EXPECT_TRUE(region.SegmentAt(0).IsValid());
    // Index 1 is one past the only loop. The result is a writable reference, yet it must not lead
    // into the region, and whatever is stored through it must not show in the next out-of-range
    // call.
    GeoSeg& shared = region.SegmentAt(1);
    EXPECT_FALSE(shared.IsValid());
    shared = Square(0, 0, 5, 5);
    EXPECT_FALSE(region.SegmentAt(1).IsValid()) << "what a caller wrote into it is gone";
    EXPECT_FALSE(region.SegmentAt(99).IsValid());
}

// ---- State -----------------------------------------------------------------------------------

TEST(GeoBerState, ClosedCurveTests) {
    GeoBer mixed(Square(0, 0, 1, 1));
    mixed.segments.push_back(GeoSegMakeLineXY(0, 0, 5, 0));
    const GeoBer openFirst(GeoSegMakeLineXY(0, 0, 5, 0));
    struct Row {
        const char* name;
        // A reference, so the regions have to be named objects that outlive the table; a temporary
        // in a row would be gone before the loop reads it.
        const GeoBer& region;
        bool single;
        bool all;
    };
    const GeoBer square(Square(0, 0, 1, 1));
    const GeoBer empty;
    // Its ends meet, but a corner is cut off by two members each shorter than the tolerance:
    // taken apart, as every offset and toolpath reads a loop, it is open by 1.8 tolerances.
    const double t = gTolerance;
    const std::vector<GeoVec3> cutCorner{
        {0, 0, 0}, {10 - 1.8 * t, 0, 0}, {10 - 0.9 * t, 0.3 * t, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    const GeoBer gapped(GeoSegMakePolyline(cutCorner));
    const Row rows[] = {
        {"square", square, true, true},
        {"square whose pieces leave a gap taken apart", gapped, true, false},
        {"square then open line", mixed, true, false},
        {"open line", openFirst, false, false},
        {"empty", empty, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The single test answers for the first loop: a closed square followed by an open line
        // still passes, and an open first line fails.
        EXPECT_EQ(GeoBerIsSingleClosedCurve(row.region), row.single);
        // Needs at least one loop: the empty region answers false, not the true that a plain loop
        // over no segments would give.
        EXPECT_EQ(GeoBerAllSegmentsClosed(row.region), row.all);
    }
}

TEST(GeoBerState, SimplePiecesAndBox) {
    GeoBer region(Square(0, 0, 10, 4));
    region.segments.push_back(GeoSegMakeCircleXY(20, 0, 3));
    EXPECT_EQ(region.SimplePieceCount(), 5) << "four sides and one circle";
    const GeoBox3 box = region.BoundingBox3();
    // The square sets xmin = 0 and ymax = 4, so those limits are tight. The circle of radius 3
    // about (20, 0) sets ymin = -3 and xmax = 23, and gets the wider margin; its top at y = 3
    // stays below the square's.
    EXPECT_NEAR(box.xmin, 0.0, 1e-9);
    EXPECT_NEAR(box.ymin, -3.0, 0.06) << "the circle's box may be flattened at the chord tolerance";
    EXPECT_NEAR(box.xmax, 23.0, 0.06);
    EXPECT_NEAR(box.ymax, 4.0, 1e-9);
}

// ---- Point classification --------------------------------------------------------------------

TEST(GeoBerPointSide, InsideOutsideAndOnTheBoundary) {
    const GeoBer circle(GeoSegMakeCircleXY(0, 0, 10));
    const GeoBer clockwise = circle.ReversedCopy();
    const GeoBer square(Square(0, 0, 10, 10));
    const GeoBer empty;
    struct Row {
        const char* name;
        const GeoBer& region;
        GeoVec3 point;
        int expected;
    };
    // The sign follows the direction of travel: 1 to the left of the boundary, -1 to the right, 0
    // on it. Hence reversing the circle swaps the first two answers. (3, 4) is 5 from the centre
    // and (6, 8) exactly 10. For (11, 11) the nearest boundary point is the corner itself, shared
    // by two edges, so neither edge alone has a perpendicular foot to decide by.
    const Row rows[] = {
        {"inside the circle", circle, {3, 4, 0}, 1},
        {"inside the reversed circle is its outside", clockwise, {3, 4, 0}, -1},
        {"outside the reversed circle is its inside", clockwise, {30, 4, 0}, 1},
        {"far away", circle, {1e9, 0, 0}, -1},
        {"on the circle", circle, {6, 8, 0}, 0},
        {"within gTolerance of the circle", circle, {0, 10.00005, 0}, 0},
        {"inside the square", square, {5, 5, 0}, 1},
        {"outside the square", square, {5, -1, 0}, -1},
        {"on an edge", square, {10, 5, 0}, 0},
        {"on a corner", square, {10, 10, 0}, 0},
        {"outside beyond a corner", square, {11, 11, 0}, -1},
        {"empty region", empty, {0, 0, 0}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.region.PointSide(row.point), row.expected);
        // Points on the boundary count as contained, so containment is a side of 0 or 1. An empty
        // region contains nothing.
        EXPECT_EQ(row.region.ContainsPoint(row.point), row.expected >= 0);
    }
}

TEST(GeoBerPointSide, NearestLoopDecides) {
    // A square with a clockwise hole: points in the hole lie right of the hole's loop.
    GeoBer ring(Square(0, 0, 10, 10));
    // The negative radius makes the circle run clockwise, which puts the ring on its left and the
    // hole on its right.
    ring.segments.push_back(GeoSegMakeCircleXY(5, 5, -2));
    EXPECT_EQ(ring.PointSide({5, 5, 0}), -1);
    // 0.5 from the hole's circle but 2.5 from the square's top edge, so the hole's loop decides,
    // and the point lies on its left. The next point, (5, 3), is exactly one radius below the
    // centre and so on the boundary.
    EXPECT_EQ(ring.PointSide({5, 7.5, 0}), 1);
    EXPECT_EQ(ring.PointSide({5, 3, 0}), 0);
}

TEST(GeoBerPointSide, EmptySlotsAreNoBoundary) {
    // The square [-10,10]^2 and a loop holding a temporary line, whose slot the constructor
    // leaves empty. The empty curve sits at the origin; it must not act as a boundary point
    // there: (1, 0) lies 9 inside the square, and (0.00005, 0) is no point of the contour.
    const GeoSeg temporary(0.0, 5.0, std::make_unique<GeoTmp>(gOrigin, gUnitX));
    const std::vector<GeoSeg> loops = {Square(-10, -10, 10, 10), temporary};
    const GeoBer region(loops, gUnitZ, false);
    ASSERT_EQ(region.Count(), 2u);
    ASSERT_EQ(region.segments[1].CurveType(), CURVE_VOID);
    for (const GeoVec3& inside : {GeoVec3(1.0, 0.0, 0.0), GeoVec3(0.00005, 0.0, 0.0)}) {
        SCOPED_TRACE(::testing::Message() << "(" << inside.x << ", " << inside.y << ")");
        // The edge x = 10 is the nearest: 9 away from the first point and 9.99995 from the second.
        // Had the empty curve at the origin taken part, the distances would be 1 and 0.00005
        // instead.
        const double toEdge = 10.0 - inside.x;
        EXPECT_EQ(region.PointSide(inside), 1);
        EXPECT_NEAR(GeoBerDistanceTo(region, inside), toEdge, 1e-9);
        EXPECT_NEAR(GeoBerDistanceXY(region, inside), toEdge, 1e-9);
        EXPECT_NEAR(region.SignedDistanceXY(inside), toEdge, 1e-9);
        EXPECT_VEC_NEAR(region.ClosestPoint(inside), {10.0, inside.y, 0.0}, 1e-9);
        const GeoBerNearest nearest = GeoBerNearestSegmentIndex(region, inside);
        EXPECT_EQ(nearest.index, 0);
        EXPECT_NEAR(nearest.distance, toEdge, 1e-9);
    }
    EXPECT_TRUE(GeoBer(Square(-20, -20, 20, 20)).ContainsStartPoints(region))
        << "the empty slot has no start";

    // Only empty slots: nothing to measure, as for a region without loops.
    const GeoBer slotsOnly(2u);
    EXPECT_EQ(slotsOnly.PointSide(gOrigin), -1);
    // Compared exactly, since gInfinite is a marker for nothing measured and not a computed
    // distance.
    EXPECT_EQ(GeoBerDistanceTo(slotsOnly, gOrigin), gInfinite);
    EXPECT_EQ(GeoBerNearestSegmentIndex(slotsOnly, gOrigin).index, -1);
    EXPECT_EQ(slotsOnly.ClosestPoint(gOrigin), gUndefinedPoint);
}

TEST(GeoBerPointSide, ContainmentOfSegmentsAndStartPoints) {
    const GeoBer square(Square(0, 0, 10, 10));
    EXPECT_TRUE(square.ContainsSegment(GeoSegMakeLineXY(0, 0, 10, 10)));
    EXPECT_TRUE(square.ContainsSegment(GeoSegMakeLineXY(0, 0, 10, 0))) << "on the boundary counts";
    // The line leaves the square at x = 10, so a start point inside is not enough.
    EXPECT_FALSE(square.ContainsSegment(GeoSegMakeLineXY(5, 5, 15, 5)));
    // With no loops there is no start point that could fail, so the answer is true.
    EXPECT_TRUE(square.ContainsStartPoints(GeoBer()));
    // Only the start corner (2, 2) is judged; the loop itself runs on to x = 20, outside the
    // square. The next square starts at (12, 2) and fails.
    EXPECT_TRUE(square.ContainsStartPoints(GeoBer(Square(2, 2, 20, 20))));
    EXPECT_FALSE(square.ContainsStartPoints(GeoBer(Square(12, 2, 20, 20))));
}

// ---- Distances and nearest elements ----------------------------------------------------------

TEST(GeoBerDistance, DistancesToTheLoops) {
    GeoBer region(Square(0, 0, 10, 10));
    region.segments.push_back(GeoSegMakeCircleXY(30, 5, 2));
    const GeoVec3 below(5.0, -3.0, 4.0);
    // The point lies 3 from the edge y = 0 in the plane and 4 off it, which gives sqrt(9 + 16) =
    // 5. The XY variant below ignores z and gives 3.
    EXPECT_NEAR(GeoBerDistanceTo(region, below), 5.0, 1e-9) << "3 below the edge, 4 above the plane";
    EXPECT_NEAR(GeoBerDistanceXY(region, below), 3.0, 1e-9);
    // The circle's centre is 4 away and its radius 2, leaving 2, whereas the square's edge x = 10
    // is 16 away. The same point therefore has to give index 1 below.
    EXPECT_NEAR(GeoBerDistanceTo(region, {26.0, 5.0, 0.0}), 2.0, 1e-9);
    EXPECT_NEAR(region.SignedDistanceXY({5.0, 8.0, 0.0}), 2.0, 1e-9) << "inside: positive";
    EXPECT_NEAR(region.SignedDistanceXY({5.0, 12.0, 0.0}), -2.0, 1e-9) << "outside: negative";

    const GeoBerNearest nearest = GeoBerNearestSegmentIndex(region, {26.0, 5.0, 0.0});
    EXPECT_EQ(nearest.index, 1);
    EXPECT_NEAR(nearest.distance, 2.0, 1e-9);
    const GeoBerSegmentHit hit = GeoBerSegmentAtPoint(region, {26.0, 5.0, 0.0});
    EXPECT_EQ(hit.index, 1);
    EXPECT_TRUE(hit.segment.IsCircle());

    // Passed by reference and overwritten. The start value lies on the line y = 20, but the result
    // has y = 10, so what comes back is the point on the region's boundary.
    GeoVec3 onCurve(0.0, 20.0, 0.0);
    const GeoGrd horizontal({0.0, 20.0, 0.0}, gUnitX);
    EXPECT_NEAR(GeoBerDistanceToCurve(region, horizontal, onCurve), 10.0, 1e-7);
    // Only y is checked, because every point of the top edge is equally near to the parallel line
    // and x is therefore not determined.
    EXPECT_NEAR(onCurve.y, 10.0, 1e-7);
}

TEST(GeoBerDistance, EmptyRegionAnswersWithNeutralValues) {
    const GeoBer empty;
    const GeoVec3 point(1.0, 2.0, 0.0);
    EXPECT_EQ(GeoBerDistanceTo(empty, point), gInfinite);
    EXPECT_EQ(GeoBerDistanceXY(empty, point), gInfinite);
    // The sign tells nothing here: PointSide gives -1 for an empty region, yet this value has no
    // minus. Code that reads the sign as inside or outside has to rule out gInfinite first.
    EXPECT_EQ(empty.SignedDistanceXY(point), gInfinite);
    EXPECT_EQ(GeoBerNearestSegmentIndex(empty, point).index, -1);
    EXPECT_EQ(empty.ClosestPoint(point), gUndefinedPoint);
    // A copy, because GeoBerNearestCorner takes its point by non-const reference and writes the
    // corner it finds into it.
    GeoVec3 corner = point;
    EXPECT_EQ(GeoBerNearestCorner(empty, corner), gUndefinedPoint);
    EXPECT_FALSE(GeoBerSegmentAtPoint(empty, point).segment.IsValid());
    EXPECT_FALSE(GeoBerPieceAtPoint(empty, point).IsValid());
}

TEST(GeoBerDistance, ClosestPointIsSearchedWithinTenThousand) {
    const GeoBer region(Square(0, 0, 10, 10));
    // The nearest edge is 20010 - 10 = 20000 away, past the limit. From 9010 it is 9000 away and
    // is found.
    EXPECT_EQ(region.ClosestPoint({20010.0, 5.0, 0.0}), gUndefinedPoint);
    EXPECT_VEC_NEAR(region.ClosestPoint({9010.0, 5.0, 0.0}), {10.0, 5.0, 0.0}, 1e-9);
}

TEST(GeoBerDistance, NearestCornerAndPiece) {
    const GeoBer region(Square(0, 0, 10, 10));
    GeoVec3 point(9.0, 11.0, 0.0);
    EXPECT_VEC_NEAR(GeoBerNearestCorner(region, point), {10.0, 10.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(point, {10.0, 10.0, 0.0}, 1e-9);

    // The point lies 1 above the top edge, so the piece returned must be that one side and not the
    // whole square. Both ends have y = 10, whichever way the side runs.
    const GeoSeg piece = GeoBerPieceAtPoint(region, {5.0, 11.0, 0.0});
    EXPECT_TRUE(piece.IsLine());
    EXPECT_NEAR(piece.StartPoint().y, 10.0, 1e-9);
    EXPECT_NEAR(piece.EndPoint().y, 10.0, 1e-9);
}

TEST(GeoBerDistance, ToolRegionNearestPointAndTangent) {
    // The tool region is global, so it is saved here and put back at the end by hand. Use EXPECT
    // in between: a failed ASSERT would return early and leave the changed region to later tests.
    const GeoBer saved = gToolRegion;
    gToolRegion = GeoBer(GeoSegMakeCircleXY(0, 0, 5));
    // A tangent of a circle in the XY plane can never point along Z, so this start value shows
    // whether the call wrote a tangent or left it alone.
    GeoVec3 tangent = gUnitZ;
    const GeoVec3 nearest = GeoToolRegionNearestPoint({10.0, 0.0, 0.0}, tangent);
    EXPECT_VEC_NEAR(nearest, {5.0, 0.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(tangent, gUnitY, 1e-9) << "counter-clockwise at angle 0";

    gToolRegion = GeoBer();
    tangent = gUnitZ;
    EXPECT_EQ(GeoToolRegionNearestPoint({10.0, 0.0, 0.0}, tangent), gUndefinedPoint);
    EXPECT_EQ(tangent, gUnitZ) << "untouched when nothing is found";
    gToolRegion = saved;
}

// ---- Corner points ---------------------------------------------------------------------------

TEST(GeoBerCornerPoints, JointsThatTurnAndTheClosingCorner) {
    const GeoBer square(Square(0, 0, 10, 10));
    EXPECT_EQ(square.CornerPoints(16).size(), 4u) << "three joints and the start corner";
    EXPECT_EQ(square.CornerPoints(2).size(), 2u) << "never more than the maximum";
    // A circle has no joints, and its end runs smoothly into its start, so the closing point does
    // not count as a corner either.
    EXPECT_TRUE(GeoBer(GeoSegMakeCircleXY(0, 0, 5)).CornerPoints(16).empty());
    // A slot: a line out and back. The turn back at its tip is a cusp, not a corner.
    const GeoVec3 there[] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}};
    const GeoBer cusp(GeoSegMakePolyline(there));
    EXPECT_TRUE(cusp.CornerPoints(16).empty());
}

// ---- Transforms ------------------------------------------------------------------------------

TEST(GeoBerTransform, ReverseTurnsInsideOutAndBackAgain) {
    const GeoBer square(Square(0, 0, 10, 10));
    GeoBer reversed = square.ReversedCopy();
    EXPECT_EQ(reversed.PointSide({5, 5, 0}), -1);
    EXPECT_EQ(reversed.segments[0].Orientation(gUnitZ), -1);
    reversed.ReverseDirection();
    EXPECT_EQ(reversed.PointSide({5, 5, 0}), 1);
    // Compares position only; the PointSide check above is what shows that the direction has been
    // restored too.
    EXPECT_TRUE(LoopsCoincide(reversed.segments[0], square.segments[0], 1e-9));
}

TEST(GeoBerTransform, MovesKeepTheArea) {
    const GeoBer square(Square(0, 0, 10, 10));
    const GeoBer moved = square.TranslatedCopy({20.0, 5.0, 0.0});
    // The moved square covers x from 20 to 30 and y from 5 to 15, so this is its centre, and the
    // old centre (5, 5) is now outside.
    EXPECT_EQ(moved.PointSide({25, 10, 0}), 1);
    EXPECT_EQ(moved.PointSide({5, 5, 0}), -1);
    GeoBer back = moved;
    back.TranslateBack({20.0, 5.0, 0.0});
    EXPECT_TRUE(LoopsCoincide(back.segments[0], square.segments[0], 1e-9));

    // The frame's X axis points along +Y and its Y axis along -X, so local (x, y) lands at (100 -
    // y, x): (5, 5) goes to (95, 5). TransformToFrame below is the inverse and brings the square
    // back.
    const GeoAxes frame = GeoAxesFromAngle({100.0, 0.0, 0.0}, kPi / 2.0);
    const GeoBer placed = square.TransformedCopy(frame);
    EXPECT_EQ(placed.PointSide({95.0, 5.0, 0.0}), 1) << "local (5, 5) turned a quarter and moved";
    GeoBer local = placed;
    local.TransformToFrame(frame);
    EXPECT_TRUE(LoopsCoincide(local.segments[0], square.segments[0], 1e-9));
}

TEST(GeoBerTransform, RotationTurnsTheNormal) {
    GeoBer region(Square(0, 0, 10, 10));
    // A positive quarter turn about X takes +Y to +Z and +Z to -Y. The normal has to turn with the
    // loops, as PointSide needs it to tell left from right in the XZ plane; the old centre (5, 5,
    // 0) is now at (5, 0, 5).
    GeoBerRotateAboutAxis(region, kPi / 2.0, gAxisLineX);
    EXPECT_VEC_NEAR(region.normal, {0.0, -1.0, 0.0}, 1e-12);
    EXPECT_EQ(region.PointSide({5.0, 0.0, 5.0}), 1) << "the square now stands in the XZ plane";
}

TEST(GeoBerTransform, MirrorKeepsLoopsCounterClockwiseAboutTheNewNormal) {
    GeoBer region(Square(0, 0, 10, 10));
    region.segments.push_back(GeoSegMakeCircleXY(5, 5, 2));
    // The loops lie in the mirror plane, so no point moves, but the normal flips to -Z. Seen along
    // the new normal the old loops would run clockwise, so each has to be reversed to keep its
    // inside.
    region.MirrorInPlane(GeoPlane{gOrigin, gUnitZ});
    EXPECT_EQ(region.normal, -gUnitZ);
    for (const GeoSeg& loop : region.segments)
        EXPECT_EQ(loop.Orientation(region.normal), 1);

    GeoBer flipped(Square(0, 0, 10, 10));
    // Here the square does move, to x from -10 to 0. A bare reflection would leave it clockwise
    // about +Z, with its inside counted as outside.
    flipped.MirrorInPlane(GeoPlane{gOrigin, gUnitX});
    EXPECT_EQ(flipped.PointSide({-5.0, 5.0, 0.0}), 1) << "mirrored to the left of the y axis";
}

TEST(GeoBerTransform, ScalingAClosedCircleKeepsAWholePeriod) {
    GeoBer region(GeoSegMakeCircleXY(0, 0, 5));
    region.ScaleAbout(gOrigin, 2.0);
    EXPECT_NEAR(region.segments[0].t0, 0.0, 1e-12);
    // The circle's parameter is arc length, so its range has to grow with the radius: from 2 pi *
    // 5 to 2 pi * 10. With the old end it would cover just half of the larger circle.
    EXPECT_NEAR(region.segments[0].t1, 20.0 * kPi, 1e-9);
    EXPECT_NEAR(region.segments[0].Radius(), 10.0, 1e-12);
}

// ---- Boxes -----------------------------------------------------------------------------------

TEST(GeoBox3, GrowUnionExtendAndOutline) {
    // The limits are sorted axis by axis, as neither point is the lower corner: x runs from 0 to
    // 4, y from 1 to 3 and z from 0 to 2.
    const GeoBox3 box = GeoBox3FromPoints({4, 1, 0}, {0, 3, 2});
    EXPECT_EQ(box.xmin, 0.0);
    EXPECT_EQ(box.xmax, 4.0);
    EXPECT_EQ(box.ymin, 1.0);
    EXPECT_EQ(box.ymax, 3.0);
    EXPECT_NEAR(GeoBox3Diagonal(box), std::sqrt(16.0 + 4.0 + 4.0), 1e-12);
    EXPECT_EQ(GeoBox3Centre(box), GeoVec3(2, 2, 1));

    // Shrinking by 1.5 crosses the y extent of 2: that axis's limits swap, min <= max holds.
    const GeoBox3 shrunk = GeoBox3Grown(box, -1.5);
    EXPECT_EQ(shrunk.xmin, 1.5);
    EXPECT_EQ(shrunk.xmax, 2.5);
    // In y the limits become 1 + 1.5 = 2.5 and 3 - 1.5 = 1.5, and are then swapped. In x, 0 + 1.5
    // and 4 - 1.5 are still in order. These values are exact in binary, so EXPECT_EQ is fine.
    EXPECT_EQ(shrunk.ymin, 1.5);
    EXPECT_EQ(shrunk.ymax, 2.5);

    GeoBox3 grown = GeoBox3FromPoint({1, 1, 1});
    // A box from one point has no extent; taking in (3, 0, 1) stretches x up to 3 and y down to 0
    // and leaves z at 1.
    GeoBox3Extend(grown, {3, 0, 1});
    EXPECT_EQ(grown.xmax, 3.0);
    EXPECT_EQ(grown.ymin, 0.0);
    const GeoBox3 both = GeoBox3Union(grown, box);
    EXPECT_EQ(both.xmax, 4.0);
    EXPECT_EQ(both.zmax, 2.0);
    EXPECT_EQ(GeoBox3Copy(both).ymax, 3.0);

    // The outline is the rectangle of the x and y extents, 4 by 2; the z extent does not enter the
    // area.
    const GeoBer outline = GeoBox3Outline(box);
    ASSERT_EQ(outline.Count(), 1u);
    EXPECT_EQ(outline.segments[0].Orientation(gUnitZ), 1);
    EXPECT_NEAR(outline.AreaProperties().area, 4.0 * 2.0, 1e-12);
}

// ---- Offset of a segment into a region -------------------------------------------------------

TEST(GeoSegOffset, OpenLineGivesItsParallel) {
    const GeoSeg line = GeoSegMakeLineXY(0, 0, 10, 0);
    for (double distance : {3.0, -2.0}) {
        SCOPED_TRACE(distance);
        GeoBer out;
        // The arguments are the region to fill, the normal that settles which side is left, the
        // corner mode (0 round, 1 sharp) and the distance. A single line has no corners, so the
        // mode makes no difference here.
        line.Offset(out, gUnitZ, 0, distance);
        ASSERT_EQ(out.Count(), 1u);
        const GeoSeg& parallel = out.segments[0];
        // Positive distances lie left of the travel along +X, that is at +Y.
        EXPECT_VEC_NEAR(parallel.StartPoint(), {0.0, distance, 0.0}, 1e-9);
        EXPECT_VEC_NEAR(parallel.EndPoint(), {10.0, distance, 0.0}, 1e-9);
        EXPECT_EQ(out.normal, gUnitZ);
    }
}

TEST(GeoSegOffset, CircleShrinksLeftAndVanishesBeyondItsRadius) {
    const GeoSeg circle = GeoSegMakeCircleXY(0, 0, 5);
    GeoBer out;
    // The circle runs counter-clockwise, so left is inward and the radius becomes 5 - 2 = 3.
    circle.Offset(out, gUnitZ, 0, 2.0);
    ASSERT_EQ(out.Count(), 1u);
    EXPECT_NEAR(out.segments[0].Radius(), 3.0, 1e-12);
    EXPECT_TRUE(out.segments[0].IsClosed());

    // Seen along -Z the circle runs clockwise, so -6 still lies inside it: nothing is left.
    GeoBer none(Square(0, 0, 1, 1));
    circle.Offset(none, -gUnitZ, 0, -6.0);
    EXPECT_EQ(none.Count(), 0u);
    // With nothing left the normal is +Z, not the -Z that was passed in.
    EXPECT_EQ(none.normal, gUnitZ);
}

TEST(GeoSegOffset, ClosedCompoundGivesTheRegionOfItsOffsetLoops) {
    // The 10x10 square, counter-clockwise: +1 lies inside (the 8x8 square, area 64); -1 with
    // round corners lies outside: 100 + 4 * 10 * 1 + pi * 1^2. Clockwise, +1 lies outside and
    // the offset loop stays clockwise, so its area counts negative.
    ChordToleranceScope fine(1e-4);
    const GeoSeg square = Square(0, 0, 10, 10);
    struct Row {
        const char* name;
        GeoSeg loop;
        int cornerMode;
        double distance;
        double area;
    };
    // Inward the mode does not matter, since the shifted sides of a convex corner cross and are
    // trimmed. Outward they part: sharp corners extend them to a 12x12 square of area 144, round
    // ones add four quarter circles, together pi, to the 140 of the square and its side strips.
    const Row rows[] = {
        {"inward, sharp", square, 1, 1.0, 64.0},
        {"inward, round", square, 0, 1.0, 64.0},
        {"outward, round", square, 0, -1.0, 140.0 + kPi},
        {"outward, sharp", square, 1, -1.0, 144.0},
        {"clockwise, outward", GeoSegReversed(square), 0, 1.0, -(140.0 + kPi)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoBer out;
        // The normal is the same for every row, so the clockwise loop has its outside on the left
        // and grows at +1.
        row.loop.Offset(out, gUnitZ, row.cornerMode, row.distance);
        ASSERT_EQ(out.Count(), 1u);
        EXPECT_TRUE(out.segments[0].IsClosed());
        EXPECT_NEAR(out.AreaProperties().area, row.area, 1e-3);
    }
}

TEST(GeoSegOffset, OpenCompoundGivesOneTrimmedChain) {
    // An L from (0,0) along +X to (10,0), then up to (10,10); +1 lies inside the turn, where the
    // two offsets meet at (9,1).
    const GeoVec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    GeoBer out;
    // The first side shifts to y = 1 and would run on to (10, 1); the second shifts to x = 9 and
    // would begin at (9, 0). Both are cut back to where they cross, while the free ends of the
    // chain are only shifted.
    GeoSegMakePolyline(corners).Offset(out, gUnitZ, 1, 1.0);
    ASSERT_EQ(out.Count(), 1u);
    const GeoSeg& chain = out.segments[0];
    EXPECT_VEC_NEAR(chain.StartPoint(), {0.0, 1.0, 0.0}, 1e-9);
    EXPECT_VEC_NEAR(chain.EndPoint(), {9.0, 10.0, 0.0}, 1e-9);
    EXPECT_NEAR(chain.DistanceTo({9.0, 1.0, 0.0}), 0.0, 1e-9);
}
