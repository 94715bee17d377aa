// Tests of the closed-form line and circle crossings, the line parameter solve and the
// point-on-curve test.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "kernel/GeoGrd.h"
#include "kernel/GeoIntersect.h"
#include "kernel/GeoKrs.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Distance of a point from the circle as a set: its distance to the plane and to the rim.
double DistanceToRim(const GeoKrs& circle, const GeoVec3& p) {
    // Splits the offset from the centre into a height over the plane and a part within it; this
    // needs a unit normal. The two errors are perpendicular and combine as a hypotenuse: for the
    // centre of a circle of radius 2 the result is hypot(0, 0 - 2) = 2, so points inside the disc
    // do not count as on the rim.
    const double height = GeoVec3Dot(p - circle.center, circle.normal);
    const GeoVec3 inPlane = p - circle.normal * height - circle.center;
    return std::hypot(height, GeoVec3Length(inPlane) - circle.radius);
}

// ---- GeoSolveLineParameter ---------------------------------------------------------------------

TEST(GeoSolveLineParameter, RecoversTheFirstCoefficient) {
    // The function finds s in w = s * u + t * v and returns s alone; t is not reported.
    struct Case {
        const char* name;
        GeoVec3 u;
        GeoVec3 v;
        GeoVec3 w;
        double expected;
    };
    // The rows make u x v point along different axes, so a solver that divides by one fixed
    // component of it would fail in some of them. Without a unique solution, for parallel vectors
    // or a zero v, the expected result is the marker 1e10.
    const Case cases[] = {
        {"xy plane", {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {3.0, 4.0, 0.0}, 3.0},
        // w = 2 u - 1.5 v; u x v has only a y component.
        {"xz plane", {1.0, 0.0, 1.0}, {0.0, 0.0, 1.0}, {2.0, 0.0, 0.5}, 2.0},
        // w = -0.5 u + 3 v; u x v has only an x component.
        {"yz plane", {0.0, 1.0, 0.0}, {0.0, 1.0, 1.0}, {0.0, 2.5, 3.0}, -0.5},
        // w = 1.25 u + 0.5 v in a tilted plane.
        {"tilted", {1.0, 2.0, 3.0}, {-1.0, 0.5, 2.0}, {0.75, 2.75, 4.75}, 1.25},
        {"parallel", {1.0, 2.0, 0.0}, {-2.0, -4.0, 0.0}, {1.0, 1.0, 0.0}, 1e10},
        {"zero v", {1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, 1e10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Near 1e10 neighbouring doubles lie about 2e-6 apart, so this tolerance demands the
        // marker exactly.
        EXPECT_NEAR(GeoSolveLineParameter(row.u, row.v, row.w), row.expected, 1e-12);
    }
}

// ---- Line and circle ---------------------------------------------------------------------------

// Circle of radius 2 about (1, 1, 0) in the XY plane, starting at (3, 1, 0).
GeoKrs TestCircle() {
    // The arguments are centre, normal and start vector, whose length is the radius. The parameter
    // is arc length, so a full turn is 4 pi.
    return GeoKrs({1.0, 1.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
}

TEST(GeoLineCircleIntersect, LineThroughTheCentreGivesTwoPointsInEitherOrder) {
    const GeoKrs circle = TestCircle();
    const GeoGrd line({-5.0, 1.0, 0.0}, gUnitX); // foot of the centre at parameter 6

    // Hits are ordered by circle parameter here. The line passes through the centre, so they lie
    // one radius either side of the foot, at 6 + 2 and 6 - 2, and the larger line parameter comes
    // first.
    const GeoLineCircleHits byCircle = GeoLineCircleIntersect(line, circle);
    ASSERT_EQ(byCircle.count, 2);
    // (3, 1) is the start of the circle (parameter 0), (-1, 1) half-way round (2 pi).
    EXPECT_POINTS_WITHIN(byCircle.points[0], {3.0, 1.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(byCircle.points[1], {-1.0, 1.0, 0.0}, 1e-12);
    EXPECT_NEAR(byCircle.lineParams[0], 8.0, 1e-12);
    EXPECT_NEAR(byCircle.lineParams[1], 4.0, 1e-12);
    EXPECT_NEAR(byCircle.circleParams[0], 0.0, 1e-12);
    EXPECT_NEAR(byCircle.circleParams[1], 2.0 * kPi, 1e-12);

    // The same crossings ordered along the line. Points and both parameter lists must be swapped
    // together, so that one index keeps describing one crossing.
    const GeoLineCircleHits byLine = GeoLineCircleIntersectByLine(line, circle);
    ASSERT_EQ(byLine.count, 2);
    EXPECT_POINTS_WITHIN(byLine.points[0], {-1.0, 1.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(byLine.points[1], {3.0, 1.0, 0.0}, 1e-12);
    EXPECT_NEAR(byLine.lineParams[0], 4.0, 1e-12);
    EXPECT_NEAR(byLine.lineParams[1], 8.0, 1e-12);
    EXPECT_NEAR(byLine.circleParams[0], 2.0 * kPi, 1e-12);
    EXPECT_NEAR(byLine.circleParams[1], 0.0, 1e-12);
}

TEST(GeoLineCircleIntersect, LinesNearTheRim) {
    const GeoKrs circle = TestCircle();
    struct Case {
        const char* name;
        double y;          // the line runs along +X at this y, 2 being the top of the circle
        int expectedCount; // the points all lie at the foot (1, y)
    };
    // Two tolerances are at work. Within the fine one the line counts as tangent and gives one
    // hit; beyond it, but within gTolerance, the foot is reported twice; further out there is
    // none. Callers must therefore expect two equal points.
    const Case cases[] = {
        {"exactly tangent", 3.0, 1},
        {"tangent within the fine tolerance", 3.0 + 0.5e-6, 1},
        {"just outside, within gTolerance", 3.0 + 0.5e-4, 2},
        {"outside by twice gTolerance", 3.0 + 2e-4, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoGrd line({-5.0, row.y, 0.0}, gUnitX);
        const GeoLineCircleHits hits = GeoLineCircleIntersect(line, circle);
        ASSERT_EQ(hits.count, row.expectedCount);
        for (int i = 0; i < hits.count; ++i) {
            // The hit stays on the line and is not pulled onto the rim: in the third row it lies
            // 5e-5 outside the circle.
            EXPECT_POINTS_WITHIN(hits.points[i], {1.0, row.y, 0.0}, 1e-12);
            EXPECT_NEAR(hits.lineParams[i], 6.0, 1e-12);
            EXPECT_NEAR(hits.circleParams[i], kPi, 1e-6); // the top is a quarter round: r pi / 2
        }
    }
}

TEST(GeoLineCircleIntersect, LinesCrossingThePlane) {
    const GeoKrs circle = TestCircle();
    // Perpendicular to the plane through the start point: one point.
    const GeoLineCircleHits through = GeoLineCircleIntersect(GeoGrd({3.0, 1.0, -4.0}, gUnitZ), circle);
    // The line starts 4 below the plane and meets it at the start point of the circle, so the line
    // parameter is 4 and the circle parameter 0.
    ASSERT_EQ(through.count, 1);
    EXPECT_POINTS_WITHIN(through.points[0], {3.0, 1.0, 0.0}, 1e-12);
    EXPECT_NEAR(through.lineParams[0], 4.0, 1e-12);
    EXPECT_NEAR(through.circleParams[0], 0.0, 1e-12);
    // Perpendicular inside the disc: none.
    EXPECT_EQ(GeoLineCircleIntersect(GeoGrd({2.0, 1.0, -4.0}, gUnitZ), circle).count, 0);
    // Oblique through the top point (1, 3, 0).
    const GeoVec3 direction = GeoVec3Normalized({1.0, -1.0, 1.0});
    // The line starts two units before the top point along a unit direction, which makes the
    // expected line parameter 2.
    const GeoLineCircleHits oblique =
        GeoLineCircleIntersect(GeoGrd(GeoVec3{1.0, 3.0, 0.0} - direction * 2.0, direction), circle);
    ASSERT_EQ(oblique.count, 1);
    EXPECT_POINTS_WITHIN(oblique.points[0], {1.0, 3.0, 0.0}, 1e-12);
    EXPECT_NEAR(oblique.lineParams[0], 2.0, 1e-12);
}

TEST(GeoLineCircleIntersect, ParallelLineOffThePlaneMissesTheCircle) {
    const GeoKrs circle = TestCircle();
    // Passing over the centre at height 1: within the radius of the centre, but never on the
    // circle.
    EXPECT_EQ(GeoLineCircleIntersect(GeoGrd({-5.0, 1.0, 1.0}, gUnitX), circle).count, 0);
    // A line parallel to the plane has no single piercing point, so its height over the plane has
    // to be tested on its own. Seen from above these lines cross the circle twice; the height
    // alone decides between 0 and 2 hits.
    EXPECT_EQ(GeoLineCircleIntersect(GeoGrd({-5.0, 1.0, 2.0 * gTolerance}, gUnitX), circle).count, 0);
    // Within gTolerance of the plane it still counts as lying in it.
    EXPECT_EQ(GeoLineCircleIntersect(GeoGrd({-5.0, 1.0, 0.5 * gTolerance}, gUnitX), circle).count, 2);
}

TEST(GeoLineCircleIntersect, CrossingsLieOnBothCurves) {
    const unsigned seed = 107;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
    // The normal is given without unit length, and the start vector is perpendicular to it, as a
    // vector in the circle's plane must be.
    const GeoKrs circle({0.5, -1.0, 2.0}, {1.0, 1.0, 1.0}, {1.0, -1.0, 0.0}); // radius sqrt 2
    // The vectors u and w span the plane of the circle, so points built from them lie in it up to
    // rounding and the lines below take the coplanar path.
    const GeoVec3 u = GeoVec3Normalized(circle.startVector);
    const GeoVec3 w = GeoVec3Cross(circle.normal, u);
    int crossingLines = 0;
    for (int trial = 0; trial < 100; ++trial) {
        // A line through two random points of the circle's plane.
        const GeoVec3 a = circle.center + u * coordinate(random) + w * coordinate(random);
        const GeoVec3 b = circle.center + u * coordinate(random) + w * coordinate(random);
        // Two nearly equal points would give a badly determined direction.
        if (GeoVec3Distance(a, b) < 0.1)
            continue;
        const GeoGrd line = GeoGrd::ThroughPoints(a, b);
        // For a unit direction the length of this cross product is the distance of the centre from
        // the line, which predicts the count without using the function under test.
        const double offset = GeoVec3Length(GeoVec3Cross(circle.center - a, line.direction));
        const GeoLineCircleHits hits = GeoLineCircleIntersect(line, circle);
        const GeoLineCircleHits byLine = GeoLineCircleIntersectByLine(line, circle);
        // The near-tangent cases with one hit or a doubled foot are not allowed for here; they
        // have their own test above, and the fixed seed keeps the sample the same on each run.
        ASSERT_EQ(hits.count, offset < circle.radius ? 2 : 0) << "offset " << offset;
        ASSERT_EQ(byLine.count, hits.count);
        if (hits.count == 0)
            continue;
        ++crossingLines;
        // The two functions promise different orders: the first by circle parameter, the second by
        // line parameter.
        EXPECT_LE(hits.circleParams[0], hits.circleParams[1]);
        EXPECT_LE(byLine.lineParams[0], byLine.lineParams[1]);
        for (int i = 0; i < 2; ++i) {
            // The points are checked against the rim directly, and the parameters by evaluating
            // both curves, so a right point with a wrong parameter is caught as well.
            EXPECT_LT(DistanceToRim(circle, hits.points[i]), 1e-9);
            EXPECT_POINTS_WITHIN(line.PointAt(hits.lineParams[i]), hits.points[i], 1e-9);
            EXPECT_POINTS_WITHIN(circle.PointAt(hits.circleParams[i]), hits.points[i], 1e-9);
            EXPECT_POINTS_WITHIN(line.PointAt(byLine.lineParams[i]), byLine.points[i], 1e-9);
            EXPECT_POINTS_WITHIN(circle.PointAt(byLine.circleParams[i]), byLine.points[i], 1e-9);
        }
    }
    EXPECT_GT(crossingLines, 10); // the sample exercised the two-point case
}

// ---- Circle and circle -------------------------------------------------------------------------

TEST(GeoCircleCircleIntersect, CasesWithoutCrossings) {
    const GeoKrs circle(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    GeoKrs reversed = circle;
    reversed.Reverse();
    struct Case {
        const char* name;
        GeoKrs other;
    };
    // Coinciding circles share infinitely many points but report none, so a count of 0 does not
    // mean that the circles are apart. In the last row the planes meet in the x axis, where the
    // circles reach -2 to 2 and 2.5 to 4.5, without a common point.
    const Case cases[] = {
        {"the same circle", circle},
        {"the same circle reversed", reversed},
        {"concentric, other radius", GeoKrs(gOrigin, gUnitZ, {3.0, 0.0, 0.0})},
        {"apart", GeoKrs({5.0, 0.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0})},
        {"one inside the other", GeoKrs({0.5, 0.0, 0.0}, gUnitZ, {1.0, 0.0, 0.0})},
        {"parallel planes", GeoKrs({1.0, 0.0, 1.0}, gUnitZ, {2.0, 0.0, 0.0})},
        {"crossing planes, not linked", GeoKrs({3.5, 0.0, 0.0}, gUnitY, {1.0, 0.0, 0.0})},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoCircleCircleIntersect(circle, row.other).count, 0);
    }
}

TEST(GeoCircleCircleIntersect, CentresRadiiApartTouchOnTheCentreLine) {
    const GeoKrs c1(gOrigin, gUnitZ, {1.0, 0.0, 0.0});
    const GeoKrs c2({3.0, 0.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
    const GeoCircleCircleHits hits = GeoCircleCircleIntersect(c1, c2);
    // The distance 3 equals 1 + 2, so the circles touch from outside and the point is reported
    // once, unlike the touch from inside tested below.
    ASSERT_EQ(hits.count, 1);
    EXPECT_POINTS_WITHIN(hits.points[0], {1.0, 0.0, 0.0}, 1e-15);
    EXPECT_NEAR(hits.params1[0], 0.0, 1e-12);       // the start of c1
    EXPECT_NEAR(hits.params2[0], 2.0 * kPi, 1e-12); // half-way round c2 (radius 2)
}

TEST(GeoCircleCircleIntersect, CrossingCirclesOrderedOnTheFirst) {
    const GeoKrs c1(gOrigin, gUnitZ, {5.0, 0.0, 0.0});
    const GeoKrs c2({6.0, 0.0, 0.0}, gUnitZ, {5.0, 0.0, 0.0});
    // Both radii 5, centres 6 apart: the crossings (3, 4) and (3, -4), at angles +-acos(0.6).
    const double angle = std::acos(0.6);
    GeoKrs c2Reversed = c2;
    c2Reversed.Reverse();
    // The order follows the first circle, so reversing the second must leave points and params1
    // unchanged; params2 alone depends on its direction.
    for (const GeoKrs& other : {c2, c2Reversed}) {
        SCOPED_TRACE(::testing::Message() << "normal z " << other.normal.z);
        const GeoCircleCircleHits hits = GeoCircleCircleIntersect(c1, other);
        ASSERT_EQ(hits.count, 2);
        EXPECT_POINTS_WITHIN(hits.points[0], {3.0, 4.0, 0.0}, 1e-12);
        EXPECT_POINTS_WITHIN(hits.points[1], {3.0, -4.0, 0.0}, 1e-12);
        EXPECT_NEAR(hits.params1[0], 5.0 * angle, 1e-12);
        // The crossing below the x axis is counted forward round the circle, at 2 pi - acos(0.6),
        // and not as a negative angle. It therefore comes second.
        EXPECT_NEAR(hits.params1[1], 5.0 * (2.0 * kPi - angle), 1e-12);
        for (int i = 0; i < 2; ++i)
            EXPECT_POINTS_WITHIN(other.PointAt(hits.params2[i]), hits.points[i], 1e-9);
    }
}

TEST(GeoCircleCircleIntersect, InternalTouchGivesThePointTwice) {
    const GeoKrs c1(gOrigin, gUnitZ, {3.0, 0.0, 0.0});
    const GeoKrs c2({0.0, -1.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
    const GeoCircleCircleHits hits = GeoCircleCircleIntersect(c1, c2);
    // The distance 1 equals 3 - 2, so the smaller circle touches from inside, and callers get the
    // same point under both indices.
    ASSERT_EQ(hits.count, 2);
    // The tolerance is wider than elsewhere because a touch is sensitive to rounding: an error of
    // 1e-15 in a squared half chord becomes about 3e-8 in its length.
    EXPECT_POINTS_WITHIN(hits.points[0], {0.0, -3.0, 0.0}, 1e-6);
    EXPECT_POINTS_WITHIN(hits.points[1], {0.0, -3.0, 0.0}, 1e-6);
}

TEST(GeoCircleCircleIntersect, CirclesInCrossingPlanes) {
    const GeoKrs flat(gOrigin, gUnitZ, {1.0, 0.0, 0.0}); // meets the x axis at x = -1 and 1
    // Upright circles in the plane y = 0, meeting the x axis at two points each.
    const GeoKrs onePoint({1.0, 0.0, 0.0}, gUnitY, {2.0, 0.0, 0.0}); // x = -1 and 3
    const GeoCircleCircleHits one = GeoCircleCircleIntersect(flat, onePoint);
    // The flat circle meets the common line at -1 and 1, the upright one at -1 and 3; a point
    // counts when both circles have it, which leaves x = -1.
    ASSERT_EQ(one.count, 1);
    EXPECT_POINTS_WITHIN(one.points[0], {-1.0, 0.0, 0.0}, 1e-12);
    EXPECT_NEAR(one.params1[0], kPi, 1e-12);
    EXPECT_POINTS_WITHIN(onePoint.PointAt(one.params2[0]), one.points[0], 1e-12);

    // This circle starts at its top, away from the common line, so its parameters differ from
    // those of the flat circle and have to be worked out separately.
    const GeoKrs twoPoints(gOrigin, gUnitY, {0.0, 0.0, 1.0}); // x = -1 and 1, as the flat one
    const GeoCircleCircleHits two = GeoCircleCircleIntersect(flat, twoPoints);
    ASSERT_EQ(two.count, 2);
    // On the flat circle x = 1 is the start and x = -1 lies half-way round, which fixes the order
    // of the two points.
    EXPECT_LT(two.params1[0], two.params1[1]);
    EXPECT_POINTS_WITHIN(two.points[0], {1.0, 0.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(two.points[1], {-1.0, 0.0, 0.0}, 1e-12);
    for (int i = 0; i < 2; ++i)
        EXPECT_POINTS_WITHIN(twoPoints.PointAt(two.params2[i]), two.points[i], 1e-12);
}

TEST(GeoCircleCircleIntersect, NearMissOfBothCirclesOnTheCommonLineFitsTheResult) {
    // Both circles pass the x axis (the common line of their planes) just outside, within
    // gTolerance, so each reports the foot point twice: four agreeing pairs, of which the
    // result keeps the two it has room for.
    const double gap = 0.5 * gTolerance;
    // The flat circle reaches up to y = -gap and the upright one down to z = gap, so neither
    // touches the x axis, and both have the origin as their foot on it.
    const GeoKrs flat({0.0, -1.0 - gap, 0.0}, gUnitZ, {1.0, 0.0, 0.0});
    const GeoKrs upright({0.0, 0.0, 1.0 + gap}, gUnitY, {1.0, 0.0, 0.0});
    const GeoCircleCircleHits hits = GeoCircleCircleIntersect(flat, upright);
    ASSERT_EQ(hits.count, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_POINTS_WITHIN(hits.points[i], gOrigin, 1e-12);
}

TEST(GeoCircleCircleIntersect, CoplanarCrossingsLieOnBothCircles) {
    const unsigned seed = 2024;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-4.0, 4.0);
    std::uniform_real_distribution<double> size(0.2, 4.0);
    const GeoVec3 normal = GeoVec3Normalized({0.3, -0.4, 1.0});
    // The cross product with the x axis gives a vector in the plane because the normal is not
    // parallel to that axis. Together with w it forms a unit basis for both centres.
    const GeoVec3 u = GeoVec3Normalized(GeoVec3Cross(normal, gUnitX));
    const GeoVec3 w = GeoVec3Cross(normal, u);
    int crossingPairs = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const GeoVec3 centre1 = u * coordinate(random) + w * coordinate(random);
        const GeoVec3 centre2 = u * coordinate(random) + w * coordinate(random);
        const double r1 = size(random);
        const double r2 = size(random);
        const GeoKrs c1(centre1, normal, u * r1);
        // Alternating the normal covers circles of equal and opposite sense, and starting on w
        // rather than u keeps the parameters of the two circles from agreeing by chance.
        const GeoKrs c2(centre2, trial % 2 ? normal : -normal, w * r2);
        const double distance = GeoVec3Distance(centre1, centre2);
        const GeoCircleCircleHits hits = GeoCircleCircleIntersect(c1, c2);
        // Two coplanar circles cross twice when the distance of their centres lies strictly
        // between the difference and the sum of the radii. With radii 3 and 1, for example, that
        // is between 2 and 4.
        const bool crossing = std::fabs(r1 - r2) < distance && distance < r1 + r2;
        ASSERT_EQ(hits.count, crossing ? 2 : 0) << "r1 " << r1 << " r2 " << r2 << " distance " << distance;
        if (!crossing)
            continue;
        ++crossingPairs;
        EXPECT_LT(hits.params1[0], hits.params1[1]);
        for (int i = 0; i < 2; ++i) {
            // A crossing near the start may come out a rounding error below 0 or above a full
            // period, so both ends of the range allow the fine tolerance.
            EXPECT_GE(hits.params1[i], -GeoFineTolerance());
            EXPECT_LE(hits.params1[i], c1.Period() + GeoFineTolerance());
            EXPECT_LT(DistanceToRim(c1, hits.points[i]), 1e-9);
            EXPECT_LT(DistanceToRim(c2, hits.points[i]), 1e-9);
            EXPECT_POINTS_WITHIN(c1.PointAt(hits.params1[i]), hits.points[i], 1e-9);
            EXPECT_POINTS_WITHIN(c2.PointAt(hits.params2[i]), hits.points[i], 1e-9);
        }
    }
    // Guards against a sample in which nearly all pairs miss, which would pass without checking
    // any points.
    EXPECT_GT(crossingPairs, 20); // the sample exercised the two-point case
}

// ---- GeoVec3OnCurve ----------------------------------------------------------------------------

TEST(GeoVec3OnCurve, UsesTheFineTolerance) {
    const GeoGrd line({1.0, 1.0, 0.0}, {1.0, 1.0, 0.0});
    // This direction is perpendicular to the line, so the shifts below are exactly the distances
    // from it. The limit must lie between 0.5e-6 and 2e-6.
    const GeoVec3 across = GeoVec3Normalized({1.0, -1.0, 0.0});
    EXPECT_TRUE(GeoVec3OnCurve({5.0, 5.0, 0.0}, line));
    EXPECT_TRUE(GeoVec3OnCurve(GeoVec3{5.0, 5.0, 0.0} + across * 0.5e-6, line));
    EXPECT_FALSE(GeoVec3OnCurve(GeoVec3{5.0, 5.0, 0.0} + across * 2e-6, line));

    const GeoKrs circle(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    EXPECT_TRUE(GeoVec3OnCurve({0.0, -2.0, 0.0}, circle));
    EXPECT_TRUE(GeoVec3OnCurve({0.0, -2.0 - 0.5e-6, 0.0}, circle));
    EXPECT_FALSE(GeoVec3OnCurve({0.0, -2.0 - 2e-6, 0.0}, circle));
    // Here the distance comes from height alone: the point is right over the rim but off the
    // plane.
    EXPECT_FALSE(GeoVec3OnCurve({0.0, -2.0, 2e-6}, circle));
    // The centre lies in the plane and inside the disc, yet 2 away from the curve itself.
    EXPECT_FALSE(GeoVec3OnCurve(gOrigin, circle));
}

} // namespace

// ---- GeoParameterTowardInterval ------------------------------------------------------------------

TEST(GeoParameterTowardInterval, MovesAParameterOutsideByOnePeriodTowardTheInterval) {
    // A turn is the period in arc length, 2 pi * 2, about 12.57.
    const double turn = 4.0 * kPi; // a circle of radius 2
    struct Row {
        const char* name;
        double t, lo, hi;
        double expected;
    };
    // A parameter above hi moves down by one period and one below lo moves up by one. In the last
    // row 3 becomes about -9.57, which is also outside 0 to 2, and it stays there: the result is
    // not guaranteed to lie in the interval, so callers must still check it.
    const Row rows[] = {
        {"inside stays", 1.0, 0.0, 2.0, 1.0},
        {"a turn on, back to the start", turn, 0.0, 2.0, 0.0},
        {"just below a turn on, to just below the start", turn - 1e-7, -1e-4, 2.0, -1e-7},
        {"at the start, a turn on to the end of the lower half", 0.0, 0.5 * turn, turn, turn},
        {"beyond the end: a turn back passes the interval by", 3.0, 0.0, 2.0, 3.0 - turn},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(GeoParameterTowardInterval(row.t, turn, row.lo, row.hi), row.expected, 1e-12);
    }
}
