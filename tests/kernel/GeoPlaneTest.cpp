// Tests of the plane record: construction, validity, relations, distances, projection and the
// plane-line and plane-plane intersections.
#include "kernel/GeoPlane.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Draws from a cube, not a sphere. The braces fix the evaluation order, so x, y and z take
// consecutive draws and a run can be repeated from its seed.
GeoVec3 RandomVec(std::mt19937& rng, double range) {
    std::uniform_real_distribution<double> coordinate(-range, range);
    return {coordinate(rng), coordinate(rng), coordinate(rng)};
}

// Signed height of a point above a plane with a unit normal, computed independently of the
// plane operations.
double Height(const GeoPlane& plane, const GeoVec3& p) {
    // The result is a true distance only for a unit normal. It is positive on the side the normal
    // points to.
    return GeoVec3Dot(p - plane.point, plane.normal);
}

const GeoPlane kGround = {{0, 0, 0}, {0, 0, 1}}; // z = 0
const GeoPlane kWall = {{0, 0, 0}, {1, 0, 0}};   // x = 0

} // namespace

// ---- Construction and validity -----------------------------------------------------------------

TEST(GeoPlaneConstruction, FromPointNormalNormalisesTheNormal) {
    // The normal (0, -4, 3) has length 5, which gives (0, -0.8, 0.6). The point is stored
    // unchanged.
    const GeoPlane plane = GeoPlaneFromPointNormal({1, 2, 3}, {0, -4, 3});
    EXPECT_EQ(plane.point, GeoVec3(1, 2, 3));
    EXPECT_VEC_NEAR(plane.normal, {0, -0.8, 0.6}, 1e-15);
    EXPECT_TRUE(GeoPlaneIsValid(plane));

    // A normal this short is not divided by its length, so the constructor still returns a plane.
    // The caller has to ask GeoPlaneIsValid to learn that it is unusable.
    const GeoPlane degenerate = GeoPlaneFromPointNormal({1, 2, 3}, {1e-9, 0, 0});
    EXPECT_EQ(degenerate.normal, GeoVec3(1e-9, 0, 0)); // not above the length floor: kept
    EXPECT_FALSE(GeoPlaneIsValid(degenerate));
}

TEST(GeoPlaneConstruction, ThreePointsGiveTheCounterClockwiseNormal) {
    // The edges from the first point are (2, 0, 0) and (0, 3, 0), with cross product (0, 0, 6),
    // hence +Z. Swapping the last two points turns the normal over.
    const GeoPlane plane = GeoPlaneFrom3Points({1, 1, 5}, {3, 1, 5}, {1, 4, 5});
    EXPECT_EQ(plane.point, GeoVec3(1, 1, 5));
    EXPECT_VEC_NEAR(plane.normal, {0, 0, 1}, 1e-15);
    const GeoPlane clockwise = GeoPlaneFrom3Points({1, 1, 5}, {1, 4, 5}, {3, 1, 5});
    EXPECT_VEC_NEAR(clockwise.normal, {0, 0, -1}, 1e-15);
}

// In both calls the cross product of the edges is zero: in the first the edges are parallel, in
// the second one edge has no length.
TEST(GeoPlaneConstruction, CollinearPointsGiveAnInvalidPlane) {
    EXPECT_FALSE(GeoPlaneIsValid(GeoPlaneFrom3Points({0, 0, 0}, {1, 1, 1}, {3, 3, 3})));
    EXPECT_FALSE(GeoPlaneIsValid(GeoPlaneFrom3Points({2, 0, 0}, {2, 0, 0}, {5, 1, 0})));
}

TEST(GeoPlaneConstruction, FromCircleTakesCentreAndNormal) {
    // The circle is given a normal of length 2. The plane must take the circle's stored normal,
    // which is already of unit length, and not the vector passed in.
    const GeoKrs circle({3, 4, 5}, {0, 2, 0}, {1, 0, 0});
    const GeoPlane plane = GeoPlaneFromCircle(circle);
    EXPECT_EQ(plane.point, circle.center);
    EXPECT_EQ(plane.normal, circle.normal);
    EXPECT_VEC_NEAR(plane.normal, {0, 1, 0}, 1e-15);
}

// The point must be defined and within the coordinate range, which 9e7 exceeds. The two short
// normals of 0.5e-6 and 2e-6 lie on either side of the smallest length that counts as non-zero.
TEST(GeoPlaneValidity, NeedsAValidPointAndANonZeroNormal) {
    EXPECT_TRUE(GeoPlaneIsValid(kGround));
    EXPECT_FALSE(GeoPlaneIsValid({gUndefinedPoint, {0, 0, 1}}));
    EXPECT_FALSE(GeoPlaneIsValid({{9e7, 0, 0}, {0, 0, 1}}));
    EXPECT_FALSE(GeoPlaneIsValid({{0, 0, 0}, {0.5e-6, 0, 0}}));
    EXPECT_TRUE(GeoPlaneIsValid({{0, 0, 0}, {2e-6, 0, 0}})); // validity only asks for a non-zero normal
}

TEST(GeoPlaneToGlobal, MapsPointAndNormalAndRenormalises) {
    GeoAxes frame = GeoAxesFromAngle({10, 0, 0}, 0.0);
    GeoAxesAlignZTo(frame, {0, 1, 0}); // local z points along global +Y
    // With axes of length 2, mapping the normal like a free vector would give (0, 2, 0). Adding
    // the frame origin to it, as is right for the point, would also give a wrong direction.
    GeoAxesScaleAxes(frame, 2.0);      // non-unit axes: the normal must come back unit
    const GeoPlane local = {{1, 2, 3}, {0, 0, 1}};
    const GeoPlane global = GeoPlaneToGlobal(local, frame);
    EXPECT_VEC_NEAR(global.point, GeoVec3ToGlobal(local.point, frame), 1e-14);
    EXPECT_VEC_NEAR(global.normal, {0, 1, 0}, 1e-15);
}

// ---- Relations ---------------------------------------------------------------------------------

TEST(GeoPlaneRelations, ParallelPerpendicularAndSame) {
    // Two planes are the same when they are parallel and their distance is within tolerance. The
    // direction of the normal and the position of the point within the plane must not matter, as
    // the flipped row with the point (5, 5, 0) shows.
    struct Row {
        const char* name;
        GeoPlane a, b;
        bool parallel, perpendicular, same;
    };
    const Row rows[] = {
        {"the same plane", kGround, kGround, true, false, true},
        {"flipped normal is the same plane", kGround, {{5, 5, 0}, {0, 0, -1}}, true, false, true},
        {"parallel, 1 apart", kGround, {{0, 0, 1}, {0, 0, 1}}, true, false, false},
        {"0.5e-6 apart counts as the same", kGround, {{3, 0, 0.5e-6}, {0, 0, 1}}, true, false, true},
        {"2e-6 apart is not the same", kGround, {{3, 0, 2e-6}, {0, 0, 1}}, true, false, false},
        {"ground and wall", kGround, kWall, false, true, false},
        {"tilted 45 degrees", kGround, GeoPlaneFromPointNormal({0, 0, 0}, {1, 0, 1}), false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoPlaneIsParallel(row.a, row.b), row.parallel);
        EXPECT_EQ(GeoPlaneIsPerpendicular(row.a, row.b), row.perpendicular);
        EXPECT_EQ(GeoPlaneIsSame(row.a, row.b), row.same);
        // The relation is asked both ways round because it has to be symmetric, even though the
        // two planes store different points and normals.
        EXPECT_EQ(GeoPlaneIsSame(row.b, row.a), row.same);
    }
}

// ---- Distances and projection --------------------------------------------------------------------

TEST(GeoPlaneDistance, IsUnsignedAndUsesTheFineToleranceForContainment) {
    const GeoPlane plane = GeoPlaneFromPointNormal({0, 0, 2}, {0, 3, 4}); // normal (0, 0.6, 0.8)
    const GeoVec3 onPlane{7, 4, -1};                                      // 0.6*4 + 0.8*(-3) = 0
    // Confirms the hand calculation with the independent helper, because the points above and
    // below are built on it.
    ASSERT_NEAR(Height(plane, onPlane), 0.0, 1e-15);
    // The normal has unit length, so 2.5 times the normal is exactly 2.5 away. The same distance
    // on the other side must come out positive too.
    const GeoVec3 above = onPlane + plane.normal * 2.5;
    const GeoVec3 below = onPlane - plane.normal * 2.5;
    EXPECT_NEAR(GeoPlaneDistanceToPoint(plane, above), 2.5, 1e-14);
    EXPECT_NEAR(GeoPlaneDistanceToPoint(plane, below), 2.5, 1e-14);
    // One offset on each side of the tolerance, and on opposite sides of the plane: 0.5e-6 still
    // counts as contained, 2e-6 does not.
    EXPECT_TRUE(GeoPlaneContainsPoint(plane, onPlane + plane.normal * 0.5e-6));
    EXPECT_FALSE(GeoPlaneContainsPoint(plane, onPlane - plane.normal * 2e-6));
}

// Opposite normals still count as parallel, and the result stays positive below the ground plane.
// Planes that are not parallel give 0, the same as coincident ones, so a caller must check
// GeoPlaneIsParallel to tell the two cases apart.
TEST(GeoPlaneDistance, ParallelPlanesOnlyHaveADistance) {
    EXPECT_DOUBLE_EQ(GeoPlaneDistanceParallel(kGround, {{4, 4, 3}, {0, 0, 1}}), 3.0);
    EXPECT_DOUBLE_EQ(GeoPlaneDistanceParallel(kGround, {{4, 4, -3}, {0, 0, -1}}), 3.0);
    EXPECT_EQ(GeoPlaneDistanceParallel(kGround, {{4, 4, 3}, {0, 1, 0}}), 0.0);
}

// Two conditions fix the foot: it has height 0, and the way from it to the point runs along the
// normal, so their cross product vanishes. Either one alone would accept wrong points.
TEST(GeoPlaneProjectPoint, FootLiesInThePlaneStraightBelowThePoint) {
    const unsigned seed = 2718;
    std::mt19937 rng(seed);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoPlane plane = GeoPlaneFromPointNormal(RandomVec(rng, 50.0), RandomVec(rng, 1.0));
        const GeoVec3 p = RandomVec(rng, 50.0);
        const GeoVec3 foot = GeoPlaneProjectPoint(plane, p);
        EXPECT_NEAR(Height(plane, foot), 0.0, 1e-11);
        EXPECT_LT(GeoVec3Length(GeoVec3Cross(p - foot, plane.normal)), 1e-11);
        EXPECT_NEAR(GeoPlaneDistanceToPoint(plane, p), std::fabs(Height(plane, p)), 1e-11);
    }
}

// ---- Intersections -------------------------------------------------------------------------------

TEST(GeoPlaneIntersectLine, SpecialPositions) {
    // A line inside the plane has no single crossing, so its origin stands in for one, while a
    // parallel line at a distance gives the undefined point. In the last row the line must go back
    // by (2, 0, 2) from (0, 0, 2), which ends at (-2, 0, 0).
    struct Row {
        const char* name;
        GeoGrd line;
        GeoVec3 expected;
    };
    const Row rows[] = {
        {"a line lying in the plane gives its origin", GeoGrd({3, 4, 0}, {1, 1, 0}), {3, 4, 0}},
        {"a line parallel at distance 1 gives the undefined point", GeoGrd({3, 4, 1}, {1, 1, 0}),
         gUndefinedPoint},
        {"a vertical line meets the plane below its origin", GeoGrd({3, 4, 7}, {0, 0, -1}), {3, 4, 0}},
        {"the crossing may lie behind the origin", GeoGrd({0, 0, 2}, {1, 0, 1}), {-2, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_VEC_NEAR(GeoPlaneIntersectLine(kGround, row.line), row.expected, 1e-14);
    }
}

TEST(GeoPlaneIntersectLine, TheCrossingLiesOnBothPlaneAndLine) {
    const unsigned seed = 161803;
    std::mt19937 rng(seed);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoPlane plane = GeoPlaneFromPointNormal(RandomVec(rng, 50.0), RandomVec(rng, 1.0));
        const GeoGrd line(RandomVec(rng, 50.0), RandomVec(rng, 1.0));
        // The distance to the crossing grows with the inverse of this dot product, so rounding
        // would outgrow the 1e-9 tolerance as it nears 0.
        if (std::fabs(GeoVec3Dot(plane.normal, line.direction)) < 0.05)
            continue; // nearly parallel: the crossing is far away and badly conditioned
        const GeoVec3 crossing = GeoPlaneIntersectLine(plane, line);
        EXPECT_NEAR(Height(plane, crossing), 0.0, 1e-9);
        // The cross product vanishes exactly when the crossing lies on the line through the origin
        // along its direction, in front of it or behind.
        const GeoVec3 offLine = GeoVec3Cross(crossing - line.origin, line.direction);
        EXPECT_LT(std::sqrt(GeoVec3Dot(offLine, offLine)), 1e-9);
    }
}

// The order of the planes sets the direction: Z x X = Y, and the swapped call gives -Y. Both
// planes pass through the coordinate origin, which is therefore also where the line starts.
TEST(GeoPlaneIntersectPlane, GroundAndWallMeetInTheYAxis) {
    const GeoGrd common = GeoPlaneIntersectPlane(kGround, kWall);
    EXPECT_VEC_NEAR(common.origin, {0, 0, 0}, 1e-15);
    EXPECT_VEC_NEAR(common.direction, {0, 1, 0}, 1e-15); // along n1 x n2 = Z x X
    const GeoGrd reversed = GeoPlaneIntersectPlane(kWall, kGround);
    EXPECT_VEC_NEAR(reversed.direction, {0, -1, 0}, 1e-15);
}

// The undefined origin is the signal for no common line; the direction is still a proper unit
// vector and tells nothing. Identical planes are answered in the same way, although they share
// infinitely many lines.
TEST(GeoPlaneIntersectPlane, ParallelPlanesGiveTheUndefinedLine) {
    const GeoPlane lifted = {{0, 0, 4}, {0, 0, -1}};
    const GeoGrd none = GeoPlaneIntersectPlane(kGround, lifted);
    EXPECT_EQ(none.origin, gUndefinedPoint);
    EXPECT_FALSE(GeoVec3IsValid(none.origin));
    EXPECT_EQ(none.direction, gUnitX);
    EXPECT_FALSE(GeoVec3IsValid(GeoPlaneIntersectPlane(kGround, kGround).origin));
    // For parallel planes the distance remains as the useful answer. It is 4 here in spite of the
    // opposite normals.
    EXPECT_DOUBLE_EQ(GeoPlaneDistanceParallel(kGround, lifted), 4.0);
}

// The common line lies in both planes, runs along n1 x n2 and starts at its point nearest to the
// first plane's point.
TEST(GeoPlaneIntersectPlane, CommonLineOfRandomPlanes) {
    const unsigned seed = 1414;
    std::mt19937 rng(seed);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " sample " << i);
        const GeoPlane a = GeoPlaneFromPointNormal(RandomVec(rng, 50.0), RandomVec(rng, 1.0));
        const GeoPlane b = GeoPlaneFromPointNormal(RandomVec(rng, 50.0), RandomVec(rng, 1.0));
        const GeoVec3 n1xn2 = GeoVec3Cross(a.normal, b.normal);
        // Both normals have unit length, so this is the squared sine of the angle between the
        // planes. The limit 0.01 skips angles below about 5.7 degrees.
        if (GeoVec3Dot(n1xn2, n1xn2) < 0.01)
            continue; // nearly parallel planes: a far, badly conditioned line
        const GeoGrd common = GeoPlaneIntersectPlane(a, b);
        EXPECT_NEAR(Height(a, common.origin), 0.0, 1e-9);
        EXPECT_NEAR(Height(b, common.origin), 0.0, 1e-9);
        // The sign is compared too, so a line running along n2 x n1 would fail.
        EXPECT_VEC_NEAR(common.direction, n1xn2 * (1.0 / std::sqrt(GeoVec3Dot(n1xn2, n1xn2))), 1e-12);
        // The way from the line's origin to the first plane's point is perpendicular to the line.
        // Of all points on the line, that holds for the nearest one alone.
        EXPECT_NEAR(GeoVec3Dot(a.point - common.origin, common.direction), 0.0, 1e-9);
    }
}
